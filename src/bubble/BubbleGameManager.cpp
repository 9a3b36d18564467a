/*
 * Runs the bubble shooter on a grid of nodes that hold the cell colours, with StageBubble objects
 * showing them. A collision picks a free cell and writes its colour, then
 * OnFindNodeSuccAfterCollide spawns the bubble, wipes, and either deals the next bubble, starts a
 * move-down or ends the level. Touching bubbles of one colour form groups, kept both in the nodes'
 * ParentNode and in _parentRecords, so the two must change together. Awake has to run before the
 * grid is used, and StartGame builds the real stage. A level result ends the game through the
 * clock: it sets gameTime to zero and the next running UpdateGame fires the event.
 */
#include "bubble/BubbleGameManager.h"

#include "bubble/BubbTypeUtil.h"
#include "bubble/BubbleSound.h"
#include "bubble/FlyBubble.h"
#include "bubble/StageBubble.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/services/resource_loader.h"
#include "shell/GameEvents.h"

#ifdef __ANDROID__
#include <SDL.h>
#endif

#include <cmath>

namespace hs::bubble {

namespace {
// SpriteOf returns a reference, so its "no picture" answer needs a string that outlives the call.
const std::string kNoSprite;
// Squared distance saves the root; a limit compared with it must be squared too.
float DistSq(Vec2 a, Vec2 b) { const Vec2 d = a - b; return d.x * d.x + d.y * d.y; }
} // namespace

// Accepts an inline template or the name of an asset that holds one. Failures are logged and give
// a null JSON value, which the spawning code later detects with is_object().
nlohmann::json BubbleGameManager::ReadTemplate(const nlohmann::json& field, const char* name) {
    if (field.is_object()) return field;
    if (!field.is_string()) {
        Log::Error("BubbleGameManager setting '{0}' is neither a template nor an asset name.", name);
        return nullptr;
    }
    EngineServices* e = EngineServices::Current();
    std::string text, error;
    if (!e || !e->resources->ReadNow(field.get<std::string>(), text, error)) {
        Log::Error("BubbleGameManager setting '{0}': can not read '{1}': {2}", name, field.get<std::string>(), error);
        return nullptr;
    }
    // With exceptions turned off by the last argument, bad text comes back as a discarded value
    // instead of throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("BubbleGameManager setting '{0}': '{1}' is not a template.", name, field.get<std::string>());
        return nullptr;
    }
    return j;
}

// A missing key keeps its default. A template that can not be read replaces the setting with null,
// while a count out of range leaves the old number standing.
void BubbleGameManager::Load(const nlohmann::json& j) {
    if (auto it = j.find("stageBubbParent"); it != j.end() && it->is_string()) stageBubbParentPath = it->get<std::string>();
    if (auto it = j.find("stageBubblePrefab"); it != j.end()) m_StageBubblePrefab = ReadTemplate(*it, "stageBubblePrefab");
    if (auto it = j.find("flyBubblePrefab"); it != j.end()) _lazyFlyBubblePrefab = ReadTemplate(*it, "flyBubblePrefab");
    if (auto it = j.find("bubbSprites"); it != j.end()) {
        BubbSprites.clear();
        // An entry that is no string still takes a place as an empty name, so the later pictures
        // keep their BubbType index.
        if (it->is_array())
            for (const auto& s : *it) BubbSprites.push_back(s.is_string() ? s.get<std::string>() : std::string());
        else Log::Error("BubbleGameManager setting 'bubbSprites' is not a list.");
    }
    // The value is compared as long long before it is narrowed, so a number too large for 32 bits
    // is refused rather than wrapped into the range.
    auto readCount = [&](const char* key, std::int32_t& out, int min, int max) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer() && it->get<long long>() >= min && it->get<long long>() <= max) out = it->get<std::int32_t>();
        else Log::Error("BubbleGameManager setting '{0}' must be a whole number from {1} to {2}.", key, min, max);
    };
    readCount("initRowCount", initRowCount, 1, GameConstant::StageRowCount - 2);
    // The lower limit of 1 matters: the landing code takes FlyCount modulo this number, and zero
    // would divide by zero.
    readCount("moveDownFlyTimes", moveDownFlyTimes, 1, 1000);
    readCount("moveDownRowNum", moveDownRowNum, 1, GameConstant::StageRowCount - 2);
}

// Makes an empty grid so that the accessors, which dereference these pointers unchecked, work
// before the first game. The anchors come first because the grid is built on them.
void BubbleGameManager::Awake() {
    m_anchorData = std::make_unique<StageAnchorData>(StageType::EvenStage);
    m_nodeData = std::make_unique<StageNodeData>(*m_anchorData);
    m_nodeData->Rows.resize(GameConstant::StageRowCount);
    _bubbsCache.reserve(128);
    _nodesNoWipeCache.reserve(128);
    _nodesPathCache.reserve(128);
    m_wipeNodes.reserve(128);
#ifdef __ANDROID__
    // Asked once; nothing waits for or depends on the answer.
    SDL_AndroidRequestPermission("android.permission.READ_EXTERNAL_STORAGE");
    SDL_AndroidRequestPermission("android.permission.WRITE_EXTERNAL_STORAGE");
#endif
}

// The records hold raw node pointers and own nothing; they go before the grid does.
void BubbleGameManager::OnDestroy() {
    _parentRecords.clear();
}

const std::string& BubbleGameManager::SpriteOf(BubbType type) const {
    const auto i = static_cast<std::size_t>(type);
    if (i >= BubbSprites.size()) return kNoSprite;
    return BubbSprites[i];
}

// Looks in the kept handle, below this object, then in the whole world, and creates the parent
// only when all three fail. Once the handle reads null the search runs again.
GameObject* BubbleGameManager::StageBubbParent() {
    if (GameObject* kept = _stageBubbParent.get()) return kept;
    GameObject* p = gameObject().Find(stageBubbParentPath);
    if (!p) p = gameObject().world().Find(stageBubbParentPath);
    if (!p) p = gameObject().world().CreateObject(stageBubbParentPath, &gameObject());
    _stageBubbParent = p;
    return p;
}

std::vector<StageBubble*> BubbleGameManager::StageBubbles() {
    std::vector<StageBubble*> v;
    StageBubbParent()->GetComponentsInChildren<StageBubble>(v);
    return v;
}

// Counts objects, not filled cells. A wiped cell is empty at once, but its bubble stays in this
// count while it fades.
std::size_t BubbleGameManager::StageBubbleObjectCount() { return StageBubbParent()->ChildCount(); }

// Keeps the link the same on both sides. The old screen is released only if it still points here,
// so one already bound to another game keeps that binding.
void BubbleGameManager::SetUILogic(Handle<BubbleScreen> uiLogic) {
    if (BubbleScreen* old = m_bubbleGameUILogic.get(); old && old->m_game == this) old->m_game.reset();
    m_bubbleGameUILogic = std::move(uiLogic);
    if (BubbleScreen* ui = m_bubbleGameUILogic.get()) ui->m_game = this;
}

BubbleScreen* BubbleGameManager::UILogic() const { return m_bubbleGameUILogic.get(); }

// ---- game flow ----

void BubbleGameManager::StartGame() {
    // playerScore is the real score; currentScore is the shown one, which UpdateGame moves towards
    // it.
    gameOver = false;
    m_Pause = false;
    gameTime = GameConstant::GameSeconds;
    playerScore = 0;
    currentScore = 0;
    addScoreTime = 0;
    m_endResult.reset();
    LastLandingRow = LastLandingCol = -1;
    // This also stops the routines of the last game, so a result still pending there can not zero
    // the clock just set.
    InitLevelData(1);
}

void BubbleGameManager::StopLevelRoutines() {
    // A move-down or result of the last game must not land on the new stage.
    for (RoutineId id : m_levelRoutines) engine().routines.Stop(id);
    m_levelRoutines.clear();
}

// Finished routines leave their ids in the list until the next stage, so a non-empty list proves
// nothing and the ids have to be asked one by one.
bool BubbleGameManager::LevelRoutineRunning() const {
    for (RoutineId id : m_levelRoutines)
        if (engine().routines.IsRunning(id)) return true;
    return false;
}

// Clears the old stage before building the new one: pending routines first, then the shot in
// flight, then the bubble objects. The level number is ignored.
void BubbleGameManager::InitLevelData(int /*lvl*/) {
    StopLevelRoutines();
    if (FlyBubble* fly = m_flyBubble.get()) fly->Land();
    // Restarts the rhythm of the move-downs, which depends on the shots fired since the stage
    // began.
    FlyCount = 0;
    GameObject* parent = StageBubbParent();
    for (auto& child : parent->Children()) gameObject().world().Destroy(child.get());
    InitLevelStage();
}

// Colours the whole grid first and spawns bubbles in a second pass, because spawning reads the
// colours of neighbouring cells to form groups.
void BubbleGameManager::InitLevelStage() {
    _parentRecords.clear();
    // The old grid (and its anchors) may still be read by fading bubbles this frame:
    // their nodes forget it when it goes.
    auto anchors = std::make_unique<StageAnchorData>(StageType::EvenStage);
    auto grid = std::make_unique<StageNodeData>(*anchors);
    grid->Rows.resize(GameConstant::StageRowCount);
    for (int r = 0; r < GameConstant::StageRowCount; ++r) {
        const int count = anchors->GetRowAnchorsCount(r);
        for (int c = 0; c < count; ++c) {
            auto n = std::make_shared<StageNode>();
            n->Row = r;
            n->Col = c;
            n->AnchorPos = (*anchors)(r, c);
            // With initRowCount 1 only row 0 gets colours; the rows from index 1 on start empty.
            n->BubbType = r < initRowCount ? BubbTypeUtil::GetRandomStageType(engine().random) : BubbType::Empty;
            grid->Append(r, std::move(n));
        }
    }
    // The old grid is replaced before the anchors it was built on. Moving a unique_ptr leaves its
    // object at the same address, so the new grid's reference to the new anchors stays good.
    m_nodeData = std::move(grid);
    m_anchorData = std::move(anchors);
    for (auto& row : m_nodeData->Rows)
        for (auto& n : row) SpawnStageBubble(n.get());
    if (BubbleScreen* ui = UILogic()) ui->Reset();
}

// Expects the caller to have written the final colour into the node. Afterwards the turn goes one
// of three ways: a deal, a move-down that deals when it is done, or a level result.
void BubbleGameManager::OnFindNodeSuccAfterCollide(StageNode* stageNode) {
    if (!stageNode) return;
    // Copied now because a move-down rewrites the node's Row.
    LastLandingRow = stageNode->Row;
    LastLandingCol = stageNode->Col;
    ++LandingCount;
    SpawnStageBubble(stageNode);
    // Counts the matched group and the bubbles that lost their hold, one point each: a match of
    // three that cuts two loose gives 5.
    const std::int32_t n = WipeBubbleAfterCollide(stageNode);
    if (n >= 1) {
        playerScore += n;
        // Bubbles still fading from an earlier wipe are counted too, so the stage is
        // only cleared when nothing else stands or fades there.
        if (StageBubbleObjectCount() == static_cast<std::size_t>(n)) {
            StartLevelResult(LevelResult::Pass);
            return;
        }
    }
    // FlyCount went up when the shot was fired. With 5 shots between move-downs, shots 1 to 4 stop
    // here and the fifth goes on, since 5 % 5 is 0.
    if (FlyCount % moveDownFlyTimes != 0) {
        if (BubbleScreen* ui = UILogic()) ui->SpawnWaitBubble();
        return;
    }
    if (CanMoveDown()) {
        const std::size_t children = StageBubbleObjectCount();
        // What should remain once the wiped bubbles have faded: 12 objects with 5 wiped gives 7.
        // The test keeps the unsigned subtraction from wrapping below zero.
        const std::size_t left = children > static_cast<std::size_t>(n) ? children - n : 0;
        const RoutineId id = engine().routines.Start(gameObject().Life(), MoveDownWait(left));
        if (id) m_levelRoutines.push_back(id);
    } else {
        StartLevelResult(LevelResult::FailToMoveDown);
    }
}

// Looks at the first of the rows that MoveBubbDown takes off the bottom, where a bubble would have
// no cell left after the shift. With 12 rows and 2 to move, that is row 10.
bool BubbleGameManager::CanMoveDown() const {
    const int row = GameConstant::StageRowCount - moveDownRowNum;
    if (row >= m_nodeData->RowCount()) return true;
    for (auto& n : m_nodeData->Rows[row])
        if (!n->IsEmpty()) return false;
    return true;
}

// Holds the shift back until the wiped bubbles are gone, and deals only after the rows have moved.
// A failed shift deals nothing.
Routine BubbleGameManager::MoveDownWait(std::size_t leftBubbCount) {
    co_await WaitWhile{[this, leftBubbCount] { return StageBubbleObjectCount() > leftBubbCount; }};
    if (!MoveBubbDown()) co_return;
    if (BubbleScreen* ui = UILogic()) ui->SpawnWaitBubble();
}

// Takes the last k rows off the bottom and puts them on top as the new ones: with k = 2, rows A B
// C D become C D A B. The nodes themselves survive, so groups and bubbles that point to them stay
// valid.
bool BubbleGameManager::MoveBubbDown() {
    auto& rows = m_nodeData->Rows;
    const int k = moveDownRowNum;
    if (k < 1 || static_cast<int>(rows.size()) < k) return false;
    // The rows are moved out before the erase, which then destroys only emptied vectors and not
    // the nodes.
    std::vector<std::vector<std::shared_ptr<StageNode>>> moved(std::make_move_iterator(rows.end() - k),
                                                               std::make_move_iterator(rows.end()));
    rows.erase(rows.end() - k, rows.end());
    rows.insert(rows.begin(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    // An odd number of rows turns every row's parity: the stage's type turns with it,
    // so each row keeps the anchor count it has.
    if (k % 2 == 1)
        m_anchorData->RebuildStage(m_anchorData->CurrStageType == StageType::EvenStage ? StageType::OddStage
                                                                                        : StageType::EvenStage);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const int count = m_anchorData->GetRowAnchorsCount(r);
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (c >= count || r >= GameConstant::StageRowCount) {
                Log::Error("越界{0} {1}", r, c);
                return false;
            }
            StageNode& n = *rows[r][c];
            // Row has to follow the shift, since the link test looks for row 0 and
            // CombineParentSet compares rows.
            n.Row = r;
            n.Col = c;
            n.AnchorPos = (*m_anchorData)(r, c);
        }
    }
    // The standing bubbles follow their nodes to the new anchors. This comes before the new rows
    // are spawned, whose bubbles start at the right place.
    for (StageBubble* b : StageBubbles())
        if (b->StageNode) b->gameObject().SetPosition(b->StageNode->AnchorPos);
    // Goes from the lowest new row upward, so new bubbles join groups with the old stage below and
    // with new cells already coloured.
    for (int r = k - 1; r >= 0; --r)
        for (auto& n : rows[r]) {
            n->BubbType = BubbTypeUtil::GetRandomStageType(engine().random);
            SpawnStageBubble(n.get());
        }
    return true;
}

// Keeps the routine's id so that a new stage can cancel a result not yet delivered.
void BubbleGameManager::StartLevelResult(LevelResult result) {
    const RoutineId id = engine().routines.Start(gameObject().Life(), SetLevelResult(result));
    if (id) m_levelRoutines.push_back(id);
}

Routine BubbleGameManager::SetLevelResult(LevelResult result) {
    co_await NextFrame{};
    Log::Info("{0}", LevelResultMessage(result));
    // The first result stands if several arrive. It is left empty when the clock simply runs out,
    // which is how the screen tells the two endings apart.
    if (!m_endResult) m_endResult = result;
    gameTime = 0;
}

// Does nothing while paused or after the end, so both the clock and the shown score stand still
// then.
void BubbleGameManager::UpdateGame() {
    if (m_Pause || gameOver) return;
    const float dt = engine().time.DeltaTime();
    gameTime -= dt;
    if (gameTime <= 0) {
        gameTime = 0;
        // Set before the event is fired: listeners see the game as over, and one that starts a new
        // game does not have its reset overwritten.
        gameOver = true;
        engine().events.Fire<BubbleGameOverEvent>(this, playerScore);
    }
    BubbleScreen* ui = UILogic();
    if (ui) ui->SetTimeText(std::to_string(std::lround(gameTime)));
    // Spaces the steps of the shown score. At 0.02 s a frame the timer reaches 0.06 in three calls
    // and the fourth moves the score by one point. While the scores are equal the timer stays
    // full, so a new point shows without delay.
    if (addScoreTime <= 0.05f) {
        addScoreTime += dt;
        return;
    }
    if (currentScore < playerScore) ++currentScore;
    else if (currentScore > playerScore) --currentScore;
    else return;
    if (ui) ui->SetPlayerScoreText(std::to_string(currentScore));
    addScoreTime = 0;
}

// ---- groups, wiping, dropping ----

void BubbleGameManager::SpawnStageBubble(StageNode* node) {
    // A wild bubble must have been given an ordinary colour by the landing code; an unresolved one
    // gets no group and no object.
    if (!node || node->BubbType == BubbType::Empty || node->BubbType == BubbType::Colorful) return;
    for (StageNode* nb : node->Neighbours()) {
        if (!nb || nb->BubbType != node->BubbType) continue;
        // Both roots are read anew for each neighbour, because the previous one may have changed
        // them. A bubble landing between two groups of its colour joins the first, then finds a
        // different root at the second and merges them. Equal roots need no work.
        StageNode* p1 = nb->ParentNode;
        StageNode* p2 = node->ParentNode;
        if (p1 && !p2) {
            node->ParentNode = p1;
            _parentRecords[p1].insert(node);
        } else if (p1 && p2 && p1 != p2) {
            CombineParentSet(p1, p2);
        } else if (!p1 && p2) {
            nb->ParentNode = p2;
            _parentRecords[p2].insert(nb);
        } else if (!p1 && !p2) {
            node->ParentNode = node;
            nb->ParentNode = node;
            _parentRecords[node] = {node, nb};
        }
    }
    // Without a matching neighbour the node is the root of a group of one, so later neighbours
    // find a root to join.
    if (!node->ParentNode) {
        node->ParentNode = node;
        _parentRecords[node] = {node};
    }
    if (!m_StageBubblePrefab.is_object()) {
        Log::Error("BubbleGameManager has no stage bubble template.");
        return;
    }
    GameObject* obj = gameObject().world().Instantiate(m_StageBubblePrefab, node->AnchorPos, StageBubbParent());
    if (!obj) return;
    if (auto* sb = obj->GetComponent<StageBubble>()) {
        sb->m_manager = this;
        // The bubble shares ownership of the node, so a fading bubble can still read it after the
        // grid is replaced. This needs nodes made by make_shared, as InitLevelStage does.
        sb->Respawn(node->shared_from_this());
    }
    else Log::Error("The stage bubble template has no StageBubble.");
}

// Merges two groups under the root in the higher row, which is the smaller index: roots in rows 3
// and 1 leave the one in row 1. In the same row parent1 stays.
void BubbleGameManager::CombineParentSet(StageNode* parent1, StageNode* parent2) {
    if (!parent1 || !parent2 || parent1 == parent2) return;
    StageNode* survivor = parent2->Row < parent1->Row ? parent2 : parent1;
    StageNode* other = survivor == parent1 ? parent2 : parent1;
    auto it = _parentRecords.find(other);
    if (it == _parentRecords.end()) {
        other->ParentNode = survivor;
        _parentRecords[survivor].insert(other);
        return;
    }
    // The members are taken out and the record erased before the survivor's record is looked up,
    // since operator[] may insert, rehash and invalidate the iterator.
    NodeSet moved = std::move(it->second);
    _parentRecords.erase(it);
    NodeSet& into = _parentRecords[survivor];
    for (StageNode* n : moved) {
        // The old root is a member too, so it is redirected along with the rest and no node keeps
        // naming the erased record.
        n->ParentNode = survivor;
        into.insert(n);
    }
}

// Depth-first search for row 0 through filled cells. The path doubles as the visited set, which
// ends cycles. The wipe test stands before the row test, so a matched bubble in the top row holds
// nothing up.
bool BubbleGameManager::IsBubbLinkToTop(StageNode* node, NodeSet& path) {
    if (!path.insert(node).second) return false;
    if (m_wipeNodes.count(node)) return false;
    if (node->Row == 0) return true;
    for (StageNode* nb : node->Neighbours())
        if (nb && !nb->IsEmpty() && IsBubbLinkToTop(nb, path)) return true;
    return false;
}

// Settles a whole path at once: the cells reached from a hanging bubble hang too, and those
// reached in a failed search fall together. Wiped cells met on the way are in the path as well,
// but stay in m_wipeNodes either way.
void BubbleGameManager::GenLinkDataByBubb(StageNode* node) {
    if (node->IsEmpty() || _nodesNoWipeCache.count(node) || m_wipeNodes.count(node)) return;
    if (IsBubbLinkToTop(node, _nodesPathCache)) _nodesNoWipeCache.insert(_nodesPathCache.begin(), _nodesPathCache.end());
    else m_wipeNodes.insert(_nodesPathCache.begin(), _nodesPathCache.end());
    // Must be empty for the next node; a leftover entry would count as visited and end that search
    // as not linked.
    _nodesPathCache.clear();
}

// Removes the landed bubble's group if it is large enough, plus what then hangs free, and returns
// how many cells were emptied. Zero means the group was too small or had no record.
std::int32_t BubbleGameManager::WipeBubbleAfterCollide(StageNode* stageNode) {
    if (!stageNode || !stageNode->ParentNode) return 0;
    auto rec = _parentRecords.find(stageNode->ParentNode);
    if (rec == _parentRecords.end() || rec->second.size() < static_cast<std::size_t>(GameConstant::BubbWipeThreshold))
        return 0;
    m_wipeNodes = rec->second;  // a working copy: the drop test adds to it
    for (auto& row : m_nodeData->Rows)
        for (auto& n : row) GenLinkDataByBubb(n.get());
    // These verdicts hold only for this wipe; the next one may cut the same bubbles loose.
    _nodesNoWipeCache.clear();
    for (StageNode* n : m_wipeNodes) {
        if (n->ParentNode == n) _parentRecords.erase(n);
        // The cell is free for a landing from now on, while its bubble object is still fading.
        n->BubbType = BubbType::Empty;
        n->ParentNode = nullptr;
    }
    _bubbsCache.clear();
    StageBubbParent()->GetComponentsInChildren<StageBubble>(_bubbsCache);
    // The objects are matched through their nodes, so m_wipeNodes may only be cleared after this
    // loop.
    for (StageBubble* b : _bubbsCache)
        if (b->StageNode && m_wipeNodes.count(b->StageNode.get())) b->PlayWipeAnim();
    _bubbsCache.clear();
    const auto count = static_cast<std::int32_t>(m_wipeNodes.size());
    m_wipeNodes.clear();
    return count;
}

// ---- shooting and landing ----

FlyBubble* BubbleGameManager::EnsureFlyBubble() {
    // One flying bubble serves all shots; it is made at the first and made again if it has gone.
    if (FlyBubble* fly = m_flyBubble.get()) return fly;
    m_flyBubble.reset();
    if (!_lazyFlyBubblePrefab.is_object()) {
        Log::Error("BubbleGameManager has no flying bubble template.");
        return nullptr;
    }
    GameObject* obj = gameObject().world().Instantiate(_lazyFlyBubblePrefab, &gameObject());
    if (!obj) return nullptr;
    auto* fly = obj->GetComponent<FlyBubble>();
    if (!fly) {
        Log::Error("The flying bubble template has no FlyBubble.");
        return nullptr;
    }
    fly->m_manager = this;
    m_flyBubble = fly;
    return fly;
}

// Counts the shot when it is fired, not when it lands. The length test is written as a negation so
// that NaN fails it too; the isfinite tests catch infinity.
void BubbleGameManager::SpawnFlyBubble(BubbType type, Vec2 flyDir, Vec2 position) {
    ++FlyCount;
    // No accepted aim yet: a still bubble would hang in the air, so shoot straight up.
    if (!(flyDir.Length() > 0.00001f) || !std::isfinite(flyDir.x) || !std::isfinite(flyDir.y)) flyDir = {0, 1};
    if (FlyBubble* fly = EnsureFlyBubble()) fly->Respawn(type, flyDir, position);
}

void BubbleGameManager::OnCollideStageBubble(const Collision2D& collision, FlyBubble& fly) {
    PlayUISound(Sounds::LinkWipe);
    StageBubble* struck = collision.gameObject ? collision.gameObject->GetComponent<StageBubble>() : nullptr;
    if (!struck || !struck->StageNode) {
        Log::Error("The flying bubble struck a kinematic body that is no stage bubble.");
        StartLevelResult(LevelResult::FailToFindNode);
        return;
    }
    // Without a contact point the flying bubble's own centre stands in for it.
    const Vec2 c = collision.contacts.empty() ? fly.gameObject().Position() : collision.contacts[0].point;
    StageNode* kept = PickLandingNode(*struck->StageNode, fly.gameObject().Position(), c);
    if (!kept) {
        StartLevelResult(LevelResult::FailToFindNode);
        return;
    }
    // A wild bubble takes the colour of the bubble it struck, so it always joins a group and can
    // complete a match: striking a pair makes three.
    kept->BubbType = fly.BubbType == BubbType::Colorful ? struck->StageNode->BubbType : fly.BubbType;
    OnFindNodeSuccAfterCollide(kept);
}

// Two points play different parts: the bubble's centre f decides which free neighbours are within
// reach, the contact point c which of them is nearest. On a tie the first one found stays.
StageNode* BubbleGameManager::PickLandingNode(const StageNode& struck, Vec2 f, Vec2 c) const {
    auto pick = [&](float limit) {
        StageNode* kept = nullptr;
        float best = 0;
        for (StageNode* nb : struck.Neighbours()) {
            if (!nb || !nb->IsEmpty() || DistSq(nb->AnchorPos, f) > limit * limit) continue;
            const float d = DistSq(nb->AnchorPos, c);
            if (!kept || d < best) { kept = nb; best = d; }
        }
        return kept;
    };
    // The narrow radius goes first. A cell 0.52 away passes only the second search, since 0.2704
    // is below 0.6 squared, 0.36.
    StageNode* kept = pick(GameConstant::BubbRadius);
    // A bubble that strikes dead centre sits about 0.52 from the two cells beside it,
    // just outside the radius: take the nearer of those instead of ending the game.
    return kept ? kept : pick(LandingSlack);
}

// Has no distance limit, unlike PickLandingNode: while row 0 has a free cell, one is found.
StageNode* BubbleGameManager::PickTopEdgeNode(Vec2 c) const {
    StageNode* kept = nullptr;
    float best = 0;
    if (m_nodeData->RowCount() > 0)
        for (auto& n : m_nodeData->Rows[0]) {
            if (!n->IsEmpty()) continue;
            const float d = DistSq(n->AnchorPos, c);
            if (!kept || d < best) { kept = n.get(); best = d; }
        }
    return kept;
}

// Handles a shot that reached the top without striking a bubble. A full top row leaves it no cell
// and ends the level.
void BubbleGameManager::OnCollideStageTopEdge(const Collision2D& collision, FlyBubble& fly) {
    const Vec2 c = collision.contacts.empty() ? fly.gameObject().Position() : collision.contacts[0].point;
    StageNode* kept = PickTopEdgeNode(c);
    if (!kept) {
        StartLevelResult(LevelResult::FailToFindNode);
        return;
    }
    // A wild bubble at the top has no neighbour to copy: it becomes an ordinary colour.
    kept->BubbType = fly.BubbType == BubbType::Colorful ? BubbTypeUtil::GetRandomStageType(engine().random) : fly.BubbType;
    OnFindNodeSuccAfterCollide(kept);
}

} // namespace hs::bubble
