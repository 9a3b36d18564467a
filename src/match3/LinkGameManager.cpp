/*
 * Runs the match-3 board: a grid of sweet handles that do not own, a countdown and a score.
 * StartUtil fills the grid with EMPTY sweets and starts a fill, which drops sweets a row per step
 * and clears matches until neither changes anything. A swap from the pointer handlers changes the
 * grid at once, clears what matches and starts another fill. A new or emptied board raises m_game,
 * which makes older fill coroutines stop. Once the board has settled, UpdateHelp looks for a legal
 * swap, deals the colours anew if there is none, and outlines the swap for an idle player.
 */
#include "match3/LinkGameManager.h"

#include "match3/ClearedSweet.h"
#include "match3/LinkGameUILogic.h"
#include "match3/Match3Sound.h"
#include "shell/UISoundId.h"
#include "match3/Templates.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/label.h"
#include "shell/GameEvents.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace hs {

namespace {
constexpr const char* ReshuffleNotice = "没有可以交换的糖果了，重新洗牌！";
}

void LinkGameManager::Load(const nlohmann::json& j) {
    // A missing key or a refused value leaves the field as it was. The range is tested as long
    // long before narrowing to int, so 4294967304 is refused and does not turn into 8.
    auto readInt = [&](const char* key, int& out, int min) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer() && it->get<long long>() >= min && it->get<long long>() <= 64) out = it->get<int>();
        else Log::Error("LinkGameManager: {0} must be a whole number from {1} to 64.", key, min);
    };
    readInt("xColumn", xColumn, 1);
    readInt("yRow", yRow, 1);
    // The two match sizes may be 0, which turns that special sweet off in MakeSpecial.
    readInt("lineClearMatchSize", lineClearMatchSize, 0);
    readInt("rainbowMatchSize", rainbowMatchSize, 0);
    if (auto it = j.find("fillTime"); it != j.end()) {
        if (it->is_number() && it->get<float>() >= 0 && it->get<float>() <= 10) fillTime = it->get<float>();
        else Log::Error("LinkGameManager: fillTime must be a number of seconds from 0 to 10.");
    }
    if (auto it = j.find("hintDelay"); it != j.end()) {
        if (it->is_number() && it->get<float>() > 0 && it->get<float>() <= 600) hintDelay = it->get<float>();
        else Log::Error("LinkGameManager: hintDelay must be a number of seconds above 0.");
    }
    if (auto it = j.find("hintMark"); it != j.end() && it->is_string()) hintMarkName = it->get<std::string>();
    if (auto it = j.find("sweetPrefabs"); it != j.end()) {
        if (!it->is_array()) {
            Log::Error("LinkGameManager: sweetPrefabs must be a list.");
        } else {
            for (const auto& e : *it) {
                auto t = e.is_object() && e.contains("type") ? ParseSweetsType(e["type"]) : std::nullopt;
                if (!t) { Log::Error("LinkGameManager: a sweetPrefabs entry has no valid type."); continue; }
                nlohmann::json node = ResolveTemplate(engine(), e.value("prefab", nlohmann::json()),
                                                      std::string("LinkGameManager prefab ") + ToString(*t));
                if (node.is_null()) continue;
                sweetPrefabs.push_back({*t, std::move(node)});
            }
        }
    }
    // The first template of a kind counts; the map points into the finished list.
    m_prefabMap.clear();
    for (const auto& p : sweetPrefabs) m_prefabMap.emplace(p.type, &p.prefab);
}

const nlohmann::json* LinkGameManager::PrefabOf(SweetsType type) const {
    auto it = m_prefabMap.find(type);
    return it == m_prefabMap.end() ? nullptr : it->second;
}

// A cell is one unit wide, and a higher row number means a lower world y. With 8 columns and the
// board at x 0, column 0 lands at -4 and column 7 at 3. Row -1 lies one unit above row 0, which is
// where new sweets start.
Vec2 LinkGameManager::CorrectPositon(int x, int y) const {
    const Vec2 b = gameObject().Position();
    return {b.x - xColumn * 0.5f + x, b.y + yRow * 0.5f - y};
}

GameSweet* LinkGameManager::GetSweet(int x, int y) const {
    if (!OnBoard(x, y) || m_sweets.empty()) return nullptr;
    // Cells are stored column by column: with 8 rows, cell (2, 3) is entry 2 * 8 + 3 = 19. SetCell
    // must use the same formula.
    return m_sweets[static_cast<std::size_t>(x) * yRow + y].get();
}

void LinkGameManager::SetCell(int x, int y, GameSweet* sweet) {
    if (!OnBoard(x, y) || m_sweets.empty()) return;
    m_sweets[static_cast<std::size_t>(x) * yRow + y] = SweetRef(sweet);
}

GameSweet* LinkGameManager::MakeSweet(int x, int y, SweetsType type) {
    World& w = gameObject().world();
    GameObject* obj = nullptr;
    if (const nlohmann::json* node = PrefabOf(type)) {
        obj = w.Instantiate(*node, CorrectPositon(x, y), &gameObject());
    } else {
        // Keeps every cell holding a sweet: a bare sweet has no abilities, like a hole.
        if (m_missingLogged.insert(type).second) Log::Error("LinkGameManager: no sweet template for {0}.", ToString(type));
        obj = w.CreateObject(ToString(type), &gameObject());
        obj->SetPosition(CorrectPositon(x, y));
    }
    if (!obj) return nullptr;
    auto* s = obj->GetComponent<GameSweet>();
    if (!s) s = obj->AddComponent<GameSweet>();
    s->gameManager = this;
    // Written straight to the fields, since SetX and SetY ignore a sweet without a MovedSweet,
    // such as a bare one.
    s->x = x;
    s->y = y;
    s->type = type;
    return s;
}

// Overwrites the cell without destroying the sweet it held. Callers destroy a hole themselves,
// while a cleared sweet has to live on to play its animation.
GameSweet* LinkGameManager::CreateNewSweet(int x, int y, SweetsType type) {
    GameSweet* s = MakeSweet(x, y, type);
    SetCell(x, y, s);
    return s;
}

// ---- the game ----

void LinkGameManager::StartUtil() {
    currentScore = 0;
    playerScore = 0;
    gameTime = GameSeconds;
    gameOver = false;
    m_Pause = false;
    HideHint();
    m_idle = 0;
    // SetUpGrid raises m_game, so it must run before StartFill hands that number to the coroutine.
    SetUpGrid();
    StartFill();
}

void LinkGameManager::SetUpGrid() {
    ++m_game;
    m_movesDirty = true;
    m_hint.reset();
    m_sweets.assign(static_cast<std::size_t>(xColumn) * yRow, SweetRef());
    for (int x = 0; x < xColumn; ++x)
        for (int y = 0; y < yRow; ++y) CreateNewSweet(x, y, SweetsType::EMPTY);
}

void LinkGameManager::UpdateUtil() {
    if (m_Pause || gameOver) return;
    const float dt = engine().time.DeltaTime();
    gameTime -= dt;
    if (gameTime <= 0) {
        // Pinned to 0 so that ShowTime below gets no value under it. gameOver is set before the
        // event goes out, so pointer input is already refused while listeners run.
        gameTime = 0;
        gameOver = true;
        engine().events.Fire<LinkGameOverEvent>(this, playerScore);
        clearStage();
    }
    ShowTime();
    if (!gameOver) UpdateHelp(dt);
    // The shown score walks towards the real one a point at a time. With frames of 0.02 seconds
    // the timer reaches 0.02, 0.04 and 0.06, and the fourth frame takes the step. Once the two are
    // equal the timer stays above the limit, so the next change shows without delay.
    if (addScoreTime <= 0.05f) {
        addScoreTime += dt;
        return;
    }
    if (currentScore != static_cast<float>(playerScore)) {
        currentScore += currentScore < static_cast<float>(playerScore) ? 1.0f : -1.0f;
        ShowScore();
        addScoreTime = 0;
    }
}

void LinkGameManager::clearStage() {
    World& w = gameObject().world();
    for (auto& ch : gameObject().Children()) w.Destroy(ch.get());
    // The grid keeps its size but its handles read null from here, so GetSweet finds nothing until
    // SetUpGrid runs again.
    for (auto& ref : m_sweets)
        if (GameSweet* s = ref.get()) w.Destroy(&s->gameObject());
    // Fill routines still running belong to the emptied board.
    ++m_game;
    HideHint();
    m_hint.reset();
}

bool LinkGameManager::InitUI(LinkGameUILogic* ui) {
    if (!ui) return false;
    m_ui = ui;
    return true;
}

LinkGameUILogic* LinkGameManager::UI() const { return m_ui.get(); }

void LinkGameManager::ShowTime() {
    // Whole seconds, rounded to the nearest: 59.6 shows as 60, the last frame as 0.
    LinkGameUILogic* ui = UI();
    if (ui && ui->TimeText) ui->TimeText->SetText(std::to_string(std::lround(gameTime)));
}

void LinkGameManager::ShowScore() {
    LinkGameUILogic* ui = UI();
    if (ui && ui->PlayerScoreText) ui->PlayerScoreText->SetText(std::to_string(static_cast<long>(currentScore)));
}

// ---- filling ----

void LinkGameManager::StartFill() {
    // A count and not a flag, because a swap made during a fill starts a second one.
    ++m_fillsRunning;  // the routine's guard gives it back however the routine ends
    engine().routines.Start(gameObject().Life(), AllFill(m_game));
}

// Alternates falling and clearing: one Fill step per fillTime until nothing moves, then one
// clearing pass, and back to falling if that cleared anything. It ends when both find nothing to
// do.
Routine LinkGameManager::AllFill(std::uint64_t game) {
    // Counted while it lives, however it ends (a stopped routine is destroyed too).
    // (StartFill counted it already, so the board is never taken as settled before
    // the routine's first step.)
    struct Running {
        Handle<LinkGameManager> m;
        ~Running() { if (LinkGameManager* p = m.get()) --p->m_fillsRunning; }
    } running{this};
    m_movesDirty = true;
    co_await WaitSeconds{fillTime};
    for (;;) {
        // Tested after each wait and before the grid is touched, because clearStage or SetUpGrid
        // may have run meanwhile and this coroutine must not fill the board they left.
        if (game != m_game) co_return;
        if (Fill()) {
            co_await WaitSeconds{fillTime};
            continue;
        }
        if (!ClearAllMatchedSweet()) co_return;
        co_await WaitSeconds{fillTime};
    }
}

// Moves a sweet down by one row at most and returns true if anything moved or was made. Rows go
// from the bottom up: with 8 rows the pass starts at row 6, and the hole left there is already in
// place when row 5 is visited, so a whole column drops together.
bool LinkGameManager::Fill() {
    if (m_sweets.empty()) return false;
    World& w = gameObject().world();
    bool filled = false;
    auto fallInto = [&](GameSweet* s, int fromX, int fromY, int toX, int toY, GameSweet* hole) {
        // The old hole is destroyed while its pointer is at hand, the sweet takes its cell, and a
        // new hole covers the cell it left. Without that last step the sweet would stand in two
        // cells.
        w.Destroy(&hole->gameObject());
        s->MovedComponent()->Move(toX, toY, fillTime);
        SetCell(toX, toY, s);
        CreateNewSweet(fromX, fromY, SweetsType::EMPTY);
        filled = true;
    };
    for (int y = yRow - 2; y >= 0; --y) {
        for (int x = 0; x < xColumn; ++x) {
            GameSweet* s = GetSweet(x, y);
            if (!s || !s->CanMove()) continue;
            GameSweet* below = GetSweet(x, y + 1);
            if (below && below->Type() == SweetsType::EMPTY) {
                fallInto(s, x, y, x, y + 1, below);
                continue;
            }
            // The left side is tried first. One sideways fall ends the search, since x and y no
            // longer name the sweet's cell after it.
            for (int c : {x - 1, x + 1}) {
                if (c < 0 || c >= xColumn) continue;
                GameSweet* hole = GetSweet(c, y + 1);
                if (!hole || hole->Type() != SweetsType::EMPTY) continue;
                // Only a hole shaded by a blocker is filled from the side; anything
                // movable above it, or an open top, fills it straight down.
                bool shaded = false;
                // Looks up from the cell just above the hole. For a hole at (3, 5), a sweet at (3,
                // 4) that cannot move and is not EMPTY shades it; EMPTY cells are passed over and
                // the search goes on towards row 0.
                for (int up = y; up >= 0; --up) {
                    GameSweet* a = GetSweet(c, up);
                    if (!a) break;
                    if (a->CanMove()) break;
                    if (a->Type() != SweetsType::EMPTY) { shaded = true; break; }
                }
                if (shaded) {
                    fallInto(s, x, y, c, y + 1, hole);
                    break;
                }
            }
        }
    }
    for (int x = 0; x < xColumn; ++x) {
        GameSweet* top = GetSweet(x, 0);
        if (!top || top->Type() != SweetsType::EMPTY) continue;
        // Made one row above the board so that it slides in. MakeSweet is used because row -1 has
        // no cell to store it in.
        GameSweet* s = MakeSweet(x, -1, SweetsType::NORMAL);
        w.Destroy(&top->gameObject());
        SetCell(x, 0, s);
        if (!s) continue;
        if (s->CanMove()) s->MovedComponent()->Move(x, 0, fillTime);
        // The number drawn becomes the ColorType value itself, not a place in the look list: six
        // entries give the values 0 to 5.
        if (ColorSweet* cs = s->ColoredComponent())
            cs->SetColor(static_cast<ColorType>(engine().random.Range(0, cs->NumColors())));
        filled = true;
    }
    return filled;
}

// ---- pointer input and the swap ----

void LinkGameManager::PressSweet(GameSweet* sweet) {
    if (!gameOver) pressedSweet = sweet;
}

void LinkGameManager::EnterSweet(GameSweet* sweet) {
    if (!gameOver) enteredSweet = sweet;
}

void LinkGameManager::ReleaseSweet() {
    if (gameOver) return;
    GameSweet* a = pressedSweet.get();
    GameSweet* b = enteredSweet.get();
    // Pressing and releasing on the same sweet does nothing, because IsFriend asks for a distance
    // of 1 and here it is 0.
    if (a && b && IsFriend(a, b)) ExchangeSweets(a, b);
}

bool LinkGameManager::IsFriend(const GameSweet* a, const GameSweet* b) const {
    if (!a || !b) return false;
    return (a->X() == b->X() && std::abs(a->Y() - b->Y()) == 1) ||
           (a->Y() == b->Y() && std::abs(a->X() - b->X()) == 1);
}

void LinkGameManager::ExchangeSweets(GameSweet* s1, GameSweet* s2) {
    if (!s1 || !s2 || !s1->CanMove() || !s2->CanMove()) return;
    // A sweet still playing its clear animation is no longer in the grid; swapping it
    // back in would orphan whatever holds its old cell.
    if (GetSweet(s1->X(), s1->Y()) != s1 || GetSweet(s2->X(), s2->Y()) != s2) return;
    // Read before Move, which changes both sweets' cells at once.
    const int x1 = s1->X(), y1 = s1->Y(), x2 = s2->X(), y2 = s2->Y();
    // The grid is swapped before the test, because MatchSweets reads the neighbours from it. The
    // sweets themselves still carry their old cells, so the new ones are passed in.
    SetCell(x1, y1, s2);
    SetCell(x2, y2, s1);
    PlayMatch3Sound(UISoundId::LinkWipe);
    const bool clears = !MatchSweets(s1, x2, y2).empty() || !MatchSweets(s2, x1, y1).empty() ||
                        s1->Type() == SweetsType::RAINBOWCANDY || s2->Type() == SweetsType::RAINBOWCANDY;
    s1->MovedComponent()->Move(x2, y2, fillTime);
    s2->MovedComponent()->Move(x1, y1, fillTime);
    // A move: the player is not stuck, and the board must be looked at again.
    m_idle = 0;
    m_movesDirty = true;
    HideHint();
    // A swap that clears nothing stays on the board, and it needs no fill because it made no hole.
    if (!clears) return;
    auto rainbow = [&](GameSweet* candy, GameSweet* other) {
        if (candy->Type() != SweetsType::RAINBOWCANDY || !candy->CanClear() || !other->CanClear()) return;
        // The colour is set before ClearSweet, because ClearColorSweet reads it inside Clear. A
        // partner without a colour leaves the candy's own clearColor in force.
        if (auto* cc = dynamic_cast<ClearColorSweet*>(candy->ClearedComponent()))
            if (other->CanColor()) cc->SetClearColor(other->ColoredComponent()->Color());
        ClearSweet(candy->X(), candy->Y());
    };
    rainbow(s1, s2);
    rainbow(s2, s1);
    ClearAllMatchedSweet();
    StartFill();
    pressedSweet = {};
    enteredSweet = {};
}

// ---- matching ----

void LinkGameManager::Scan(int x, int y, int dx, int dy, ColorType c, std::vector<GameSweet*>& out) const {
    const int length = dx != 0 ? xColumn : yRow;
    for (int d = 1; d < length; ++d) {
        const int cx = x + dx * d, cy = y + dy * d;
        if (!OnBoard(cx, cy)) break;
        GameSweet* s = GetSweet(cx, cy);
        if (!s || !s->CanColor() || s->ColoredComponent()->Color() != c) break;
        out.push_back(s);
    }
}

// Returns the sweet first, then its run, then at most one branch; empty when no run reaches three.
// With one colour at (2, 5), (3, 5), (4, 5) and also at (4, 4), (4, 3), the row run has three and
// the branch from column 4 adds two, so the match has five.
std::vector<GameSweet*> LinkGameManager::MatchSweets(GameSweet* sweet, int newX, int newY) const {
    if (!sweet || !sweet->CanColor()) return {};
    const ColorType c = sweet->ColoredComponent()->Color();
    // Row run first; a branch of two or more from any member makes an L or T.
    std::vector<GameSweet*> run{sweet};
    Scan(newX, newY, -1, 0, c, run);
    Scan(newX, newY, 1, 0, c, run);
    if (run.size() >= 3) {
        std::vector<GameSweet*> match = run;
        for (std::size_t i = 0; i < run.size(); ++i) {
            // Entry 0 is the tested sweet, whose X may still be the column it had before the swap.
            const int column = i == 0 ? newX : run[i]->X();
            std::vector<GameSweet*> branch;
            Scan(column, newY, 0, -1, c, branch);
            Scan(column, newY, 0, 1, c, branch);
            if (branch.size() >= 2) {
                match.insert(match.end(), branch.begin(), branch.end());
                break;
            }
        }
        return match;
    }
    // The same with the axes exchanged, for a sweet whose own row is too short. At the top of a
    // column (2, 2) to (2, 4) with (3, 4) and (4, 4) beside its foot, the row run is 1, yet the
    // branch from row 4 still makes five.
    run.assign(1, sweet);
    Scan(newX, newY, 0, -1, c, run);
    Scan(newX, newY, 0, 1, c, run);
    if (run.size() >= 3) {
        std::vector<GameSweet*> match = run;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const int row = i == 0 ? newY : run[i]->Y();
            std::vector<GameSweet*> branch;
            Scan(newX, row, -1, 0, c, branch);
            Scan(newX, row, 1, 0, c, branch);
            if (branch.size() >= 2) {
                match.insert(match.end(), branch.begin(), branch.end());
                break;
            }
        }
        return match;
    }
    return {};
}

// ---- clearing ----

bool LinkGameManager::ClearSweet(int x, int y) {
    GameSweet* s = GetSweet(x, y);
    // Off the board, not clearable or already clearing: false tells the caller that nothing was
    // done.
    if (!s || !s->CanClear() || s->ClearedComponent()->IsClearing()) return false;
    if (s->CanColor()) {
        const ColorType c = s->ColoredComponent()->Color();
        // Red adds a point and blue takes one, but not below 0. This holds for sweets swept away
        // by a line or colour clear as well as for matched ones.
        if (c == ColorType::RED) ++playerScore;
        else if (c == ColorType::BLUE && playerScore > 0) --playerScore;
    }
    // Runs while the sweet is still in its cell. A line or colour sweet clears further cells in
    // here through this same method, so one special can set off another; the IsClearing test above
    // ends such a chain.
    s->ClearedComponent()->Clear();
    CreateNewSweet(x, y, SweetsType::EMPTY);
    ClearBarrier(x, y);
    return true;
}

// Takes the barriers beside a cleared cell, not the diagonal ones; GetSweet gives null off the
// board. It does not call itself for a barrier's cell, so of several barriers in a line just the
// nearest goes.
void LinkGameManager::ClearBarrier(int x, int y) {
    const int cells[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& c : cells) {
        GameSweet* s = GetSweet(c[0], c[1]);
        if (!s || s->Type() != SweetsType::BARRIER || !s->CanClear()) continue;
        s->ClearedComponent()->Clear();
        CreateNewSweet(c[0], c[1], SweetsType::EMPTY);
    }
}

void LinkGameManager::ClearRow(int row) {
    for (int x = 0; x < xColumn; ++x) ClearSweet(x, row);
}

void LinkGameManager::ClearColumn(int column) {
    for (int y = 0; y < yRow; ++y) ClearSweet(column, y);
}

void LinkGameManager::ClearColor(ColorType color) {
    for (int x = 0; x < xColumn; ++x)
        for (int y = 0; y < yRow; ++y) {
            // Read afresh for each cell, because an earlier ClearSweet may have emptied cells
            // further on. Sweets without a colour are passed over even for ANY.
            GameSweet* s = GetSweet(x, y);
            if (s && s->CanColor() && (color == ColorType::ANY || s->ColoredComponent()->Color() == color))
                ClearSweet(x, y);
        }
}

bool LinkGameManager::ClearAllMatchedSweet() {
    bool cleared = false;
    // Matches are cleared as they are found, so later cells are tested against a grid with those
    // sweets already gone.
    for (int y = 0; y < yRow; ++y) {
        for (int x = 0; x < xColumn; ++x) {
            GameSweet* s = GetSweet(x, y);
            if (!s || !s->CanClear()) continue;
            std::vector<GameSweet*> match = MatchSweets(s, x, y);
            if (match.empty()) continue;
            // The match is read before clearing: its sweets leave the grid one by one.
            std::vector<std::pair<int, int>> cells;
            for (GameSweet* m : match) cells.emplace_back(m->X(), m->Y());
            // The first entry is the tested sweet and the second belongs to its main run, so equal
            // rows mean a row run even when a branch follows.
            const bool rowRun = cells.size() >= 2 && cells[0].second == cells[1].second;
            for (const auto& [cx, cy] : cells)
                if (ClearSweet(cx, cy)) cleared = true;
            const auto picked = cells[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(cells.size())))];
            MakeSpecial(match, picked.first, picked.second, rowRun);
        }
    }
    return cleared;
}

void LinkGameManager::MakeSpecial(const std::vector<GameSweet*>& match, int x, int y, bool rowRun) {
    const int n = static_cast<int>(match.size());
    SweetsType kind = SweetsType::EMPTY;
    // The larger prize is tested first. With sizes 4 and 5, a match of five makes a rainbow candy
    // and a match of four a line sweet along its run; an L of five counts as five.
    if (rainbowMatchSize > 0 && n >= rainbowMatchSize) kind = SweetsType::RAINBOWCANDY;
    else if (lineClearMatchSize > 0 && n >= lineClearMatchSize) kind = rowRun ? SweetsType::ROW_CLEAR : SweetsType::COLUMN_CLEAR;
    if (kind == SweetsType::EMPTY || !PrefabOf(kind)) return;
    GameSweet* hole = GetSweet(x, y);
    // Only where the clear really left a hole (a cascade may have refilled nothing else).
    if (!hole || hole->Type() != SweetsType::EMPTY) return;
    const ColorType color = match.front()->CanColor() ? match.front()->ColoredComponent()->Color() : ColorType::ANY;
    // Destroyed here, because CreateNewSweet would just drop the hole from the grid.
    gameObject().world().Destroy(&hole->gameObject());
    GameSweet* s = CreateNewSweet(x, y, kind);
    if (s && s->CanColor()) s->ColoredComponent()->SetColor(color);
}

// ---- help for a stuck player ----

std::optional<SweetSwap> LinkGameManager::FindLegalSwap() {
    if (m_sweets.empty()) return std::nullopt;
    auto clears = [&](int x1, int y1, int x2, int y2) {
        GameSweet* a = GetSweet(x1, y1);
        GameSweet* b = GetSweet(x2, y2);
        if (!a || !b || !a->CanMove() || !b->CanMove()) return false;
        // A rainbow candy clears by being swapped, so no match is needed; ExchangeSweets treats it
        // the same way.
        if (a->Type() == SweetsType::RAINBOWCANDY || b->Type() == SweetsType::RAINBOWCANDY) return true;
        // Tried in the grid as the swap would leave it, then put back.
        SetCell(x1, y1, b);
        SetCell(x2, y2, a);
        const bool found = !MatchSweets(a, x2, y2).empty() || !MatchSweets(b, x1, y1).empty();
        SetCell(x1, y1, a);
        SetCell(x2, y2, b);
        return found;
    };
    // Looking right and down from each cell tries every neighbouring pair once. The first hit is
    // returned, so the hint favours the upper rows.
    for (int y = 0; y < yRow; ++y)
        for (int x = 0; x < xColumn; ++x) {
            if (x + 1 < xColumn && clears(x, y, x + 1, y)) return SweetSwap{x, y, x + 1, y};
            if (y + 1 < yRow && clears(x, y, x, y + 1)) return SweetSwap{x, y, x, y + 1};
        }
    return std::nullopt;
}

bool LinkGameManager::Reshuffle() {
    // Plain sweets alone are dealt. Coloured specials keep their colour and still count in the
    // match tests.
    std::vector<ColorSweet*> coloured;
    for (int x = 0; x < xColumn; ++x)
        for (int y = 0; y < yRow; ++y)
            if (GameSweet* s = GetSweet(x, y); s && s->Type() == SweetsType::NORMAL && s->CanColor())
                coloured.push_back(s->ColoredComponent());
    if (coloured.empty()) return false;  // nothing to deal: not a stuck board, an empty one
    std::vector<ColorType> colours;
    for (ColorSweet* c : coloured) colours.push_back(c->Color());
    auto& random = engine().random;
    auto noMatchYet = [&] {
        for (int y = 0; y < yRow; ++y)
            for (int x = 0; x < xColumn; ++x)
                if (GameSweet* s = GetSweet(x, y); s && s->CanClear() && !MatchSweets(s, x, y).empty()) return false;
        return true;
    };
    bool ok = false;
    for (int attempt = 0; attempt < 200 && !ok; ++attempt) {
        // Shuffling keeps the board's mix of colours; when that mix cannot work
        // (too few of each), later attempts draw fresh colours.
        if (attempt < 100) {
            // Going from the last place down, each is swapped with a random one at or below it, so
            // the number of sweets per colour stays the same.
            for (std::size_t i = colours.size(); i > 1; --i)
                std::swap(colours[i - 1], colours[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
        } else {
            for (std::size_t i = 0; i < colours.size(); ++i)
                colours[i] = static_cast<ColorType>(random.Range(0, coloured[i]->NumColors()));
        }
        // The field is written directly, because SetColor would destroy and rebuild the pictures
        // on each of up to 200 attempts.
        for (std::size_t i = 0; i < coloured.size(); ++i) coloured[i]->color = colours[i];
        // A good deal has no match lying ready and at least one swap that clears; the cheaper test
        // goes first.
        ok = noMatchYet() && FindLegalSwap().has_value();
    }
    // The looks follow the final colours only, one change per sweet.
    for (std::size_t i = 0; i < coloured.size(); ++i) coloured[i]->SetColor(coloured[i]->Color());
    ++m_reshuffles;
    m_movesDirty = true;
    m_idle = 0;
    HideHint();
    // A board too small or too plain to deal well may match by itself now: let the
    // fill clear and refill it, and the next look starts from there.
    if (!ok && !noMatchYet()) StartFill();
    return ok;
}

void LinkGameManager::UpdateHelp(float dt) {
    if (!Settled()) {
        HideHint();
        return;
    }
    if (m_movesDirty) {
        m_movesDirty = false;
        m_hint = FindLegalSwap();
        if (!m_hint) {
            // Waiting for a swap that cannot clear helps nobody: deal the board anew.
            const int before = m_reshuffles;
            Reshuffle();
            if (m_reshuffles != before)
                if (LinkGameUILogic* ui = UI()) ui->ShowNotice(ReshuffleNotice);
            m_movesDirty = false;
            m_hint = FindLegalSwap();
        }
    }
    // Time counts on a settled board alone, and a move, a new deal or a new game sets it back to
    // 0.
    m_idle += dt;
    if (!m_hint || m_idle < hintDelay) return;
    // The pulse starts afresh each time the mark appears. Its alpha swings between 0.2 and 0.9,
    // once in about 1.6 seconds.
    if (!m_hintShown) m_hintClock = 0;
    m_hintShown = true;
    m_hintClock += dt;
    // A slow breath, never fully gone: a nudge, not an alarm.
    DrawHint(0.55f + 0.35f * std::sin(m_hintClock * 4.0f));
}

LineRenderer* LinkGameManager::HintMark() {
    // Kept by handle after the first find. If the object is gone, or was not there yet, the search
    // by name runs again on the next call.
    if (LineRenderer* mark = m_hintMark.get()) return mark;
    m_hintMark.reset();
    if (hintMarkName.empty()) return nullptr;
    if (GameObject* o = gameObject().world().Find(hintMarkName)) m_hintMark = o->GetComponent<LineRenderer>();
    return m_hintMark.get();
}

void LinkGameManager::HideHint() {
    // m_hint is kept, so the same swap can be shown again later; the mark is emptied by taking its
    // points away.
    m_hintShown = false;
    if (LineRenderer* mark = HintMark()) mark->SetPositionCount(0);
}

void LinkGameManager::DrawHint(float alpha) {
    LineRenderer* mark = HintMark();
    if (!mark || !m_hint) return;
    // One outline round both cells.
    const Vec2 a = CorrectPositon(m_hint->x1, m_hint->y1), b = CorrectPositon(m_hint->x2, m_hint->y2);
    // Half a cell, from the centre to the edge. Two cells side by side give a box 2 wide and 1
    // high, and the first corner is repeated at the end to close it.
    const float h = 0.5f;
    const float l = std::min(a.x, b.x) - h, r = std::max(a.x, b.x) + h;
    const float bottom = std::min(a.y, b.y) - h, top = std::max(a.y, b.y) + h;
    mark->points = {{l, bottom}, {r, bottom}, {r, top}, {l, top}, {l, bottom}};
    mark->color.a = alpha;
}

} // namespace hs
