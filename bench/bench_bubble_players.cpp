// Whole bubble games played by two players through the shipped scene, screen and
// physics, with real drags on the waiting bubble:
//  - the aiming player reads the aim guide's marked cell for many aims, takes the one
//    that joins the largest group of its colour (tapping the preview to swap when the
//    next bubble fits better), and never shoots where the guide marks no cell;
//  - the careless player pulls at a random angle and lets go.
// It prints, per player, the share of shots that came to rest in the marked cell, the
// median seconds survived and score, and how the games ended.
//
// Both take their time as people do: the aiming player looks for about a second before
// each pull, the careless one a third of that; a pull takes a few frames either way.
//
// Games per player: HS_BUBBLE_GAMES (default 1000). HS_BUBBLE_PACE="rows,shots,rowsPerMove"
// tries another pace than the shipped scene's (for tuning); HS_BUBBLE_MISSES=1 prints
// every shot that did not rest in its marked cell. Run from the repository root.
#include "bubble/AimGuide.h"
#include "bubble/BubbleControls.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleGameUILogic.h"
#include "bubble/FlyBubble.h"
#include "bubble/ProcedureBubbleGameScene.h"
#include "bubble/StageBubble.h"
#include "bubble/StageNode.h"
#include "platform/physics/rigidbody_2d.h"
#include "game/Game.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unordered_set>
#include <vector>

using namespace hs;
using namespace hs::bubble;
namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

struct Session {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;

    explicit Session(std::uint32_t seed) {
        const fs::path dir = fs::temp_directory_path() / ("hs-bench-bubble-players-" + std::to_string(seed));
        fs::remove_all(dir);
        GameOptions o;
        o.dataPath = dir.string();
        o.seed = seed;
        o.audio = false;
        engine = CreateGame(o);
        app = std::make_unique<HeadlessApp>(*engine);
        if (!app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<ProcedureLogin>(); })) Fail("no login");
        GameEntry::Archive()->LoadPlayerInfo("泡泡练习");
        engine->procedures.SetData("NextSceneId", 4);
        engine->procedures.ChangeState<ProcedureChangeScene>();
        if (!app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<ProcedureBubbleGameScene>() && Proc()->m_isReady; }))
            Fail("the bubble game did not start");
        app->UpdateUntil(300, [&] { return engine->world.Find("LoadingUI") == nullptr; });
    }
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "bench_bubble_players: %s (run from the repository root)\n", why);
        std::exit(1);
    }
    ProcedureBubbleGameScene* Proc() const { return engine->procedures.Get<ProcedureBubbleGameScene>(); }
    BubbleGameManager* Manager() const { return Proc()->m_BubbleGameManeger.get(); }
    BubbleGameUILogic* Screen() const { return Proc()->m_bubbleGameUILogic.get(); }
    Vec2 PivotUi(GameObject& o) const { return o.GetComponent<RectTransform>()->PivotUi(); }
    // Queues pointer input for the next frame.
    void Push(InputEvent::Kind k, Vec2 screen) { engine->Get<InputQueue>()->Push({k, screen}); }
};

struct GameResult {
    float seconds = 0;
    int score = 0;
    int shots = 0, marked = 0, markedHit = 0, swaps = 0;
    std::optional<LevelResult> end;
};

// How much the aiming player likes a bubble of `type` resting on `cell`.
float Value(const BubbleGameManager& m, const StageNode& cell, BubbType type) {
    std::unordered_set<const StageNode*> roots;
    std::size_t joined = 1;
    for (StageNode* nb : cell.Neighbours()) {
        if (!nb || nb->BubbType != type || !nb->ParentNode || !roots.insert(nb->ParentNode).second) continue;
        auto it = m._parentRecords.find(nb->ParentNode);
        if (it != m._parentRecords.end()) joined += it->second.size();
    }
    float v = joined >= static_cast<std::size_t>(GameConstant::BubbWipeThreshold) ? 100.0f + 10.0f * joined
                                                                                   : 8.0f * (joined - 1);
    // Keep the stage high: low cells bring the bottom line nearer.
    v -= 3.0f * cell.Row;
    if (cell.Row >= GameConstant::StageRowCount - 2 && joined < 3) v -= 60;
    return v;
}

struct Choice {
    Vec2 dir{};
    bool swap = false;
    bool found = false;
};

Choice AimCarefully(Session& s) {
    BubbleGameManager& m = *s.Manager();
    PhysicsWorld& physics = *s.engine->Get<PhysicsWorld>();
    WaitingBubble& w = *s.Screen()->m_waitingBubble;
    const BubbType held = w.BubbType, next = s.Screen()->m_randomBubble->BubbType;
    const Vec2 from = w.LaunchPoint();
    Choice best;
    float bestValue = -1e9f;
    for (float deg = 14; deg <= 166.01f; deg += 0.5f) {
        const Vec2 dir{std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)};
        const AimTrace t = TraceAim(physics, m, from, dir);
        if (!t.accepted || !t.cell) continue;  // the guide would say "no cell"
        const float keep = Value(m, *t.cell, held);
        // Swapping costs a tap: only when the next bubble fits clearly better.
        const float swap = Value(m, *t.cell, next) - 5;
        const float v = std::max(keep, swap);
        if (v > bestValue) {
            bestValue = v;
            best = {dir, swap > keep, true};
        }
    }
    return best;
}

struct Pace {
    int initRows = 0, shots = 0, rows = 0;  // 0: the scene's own
};

GameResult PlayOne(Session& s, bool aiming, std::mt19937& rng) {
    GameResult r;
    BubbleGameManager& m = *s.Manager();
    const int thinkFrames = aiming ? 60 : 20;
    BubbleGameUILogic& ui = *s.Screen();
    WaitingBubble& w = *ui.m_waitingBubble;
    // Seconds survived: the clock's reading just before the game ended (an early end
    // sets it to 0, the frame after its cause).
    float lastTime = m.gameTime;
    auto frame = [&] {
        s.app->Step();
        if (!m.gameOver && m.gameTime > 0) lastTime = m.gameTime;
    };
    auto step = [&](int maxFrames, const std::function<bool()>& done) {
        for (int i = 0; i < maxFrames && !done(); ++i) frame();
    };
    auto tap = [&](GameObject& o) {
        const Vec2 p = UiToScreen(s.PivotUi(o));
        s.Push(InputEvent::Kind::PointerDown, p);
        frame();
        s.Push(InputEvent::Kind::PointerUp, p);
        frame();
    };
    std::uniform_real_distribution<float> angle(20, 160);
    while (!m.gameOver) {
        step(600, [&] { return w.InHand() || m.gameOver; });
        int thought = 0;
        step(thinkFrames, [&] { return ++thought > thinkFrames || m.gameOver; });
        if (m.gameOver) break;
        Choice c;
        if (aiming) c = AimCarefully(s);
        if (!c.found) {
            const float deg = angle(rng);
            c.dir = {std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)};
        }
        if (c.swap) {
            tap(ui.m_randomBubble->gameObject());
            ++r.swaps;
        }
        // A pull of 300 pixels opposite the aim.
        const Vec2 b = s.PivotUi(w.gameObject());
        const Vec2 pull = UiToScreen(b - c.dir * 300.0f);
        s.Push(InputEvent::Kind::PointerDown, UiToScreen(b));
        frame();
        for (float f : {0.15f, 0.4f, 0.7f, 1.0f}) {
            s.Push(InputEvent::Kind::PointerMove, UiToScreen(b - c.dir * (300.0f * f)));
            frame();
        }
        StageNode* marked = w.MarkedCell();
        const int markedRow = marked ? marked->Row : -1, markedCol = marked ? marked->Col : -1;
        const std::int32_t landingsBefore = m.LandingCount;
        const AimTrace before = TraceAim(*s.engine->Get<PhysicsWorld>(), m, w.LaunchPoint(), w.FlyDirection);
        const std::size_t standingBefore = m.StageBubbles().size();
        std::string near;
        if (std::getenv("HS_BUBBLE_MISSES") && before.centres.size() > 1)
            for (StageBubble* b : m.StageBubbles()) {
                const Vec2 p = b->gameObject().Position();
                if (Vec2::Distance(p, before.centres.back()) < 1.05f) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, " [(%d,%d) at (%.3f,%.3f) wiping %d sim %d]", b->StageNode->Row,
                                  b->StageNode->Col, p.x, p.y, b->Wiping() ? 1 : 0,
                                  b->gameObject().GetComponent<Rigidbody2D>()->Simulated() ? 1 : 0);
                    near += buf;
                }
            }
        s.Push(InputEvent::Kind::PointerUp, pull);
        frame();
        if (w.InHand()) continue;  // no guide in this drag: the bubble stayed
        ++r.shots;
        step(600, [&] { return !m.GetFlyBubble()->Flying() || m.gameOver; });
        if (m.LandingCount != landingsBefore && marked) {
            ++r.marked;
            if (m.LastLandingRow == markedRow && m.LastLandingCol == markedCol) ++r.markedHit;
            else if (std::getenv("HS_BUBBLE_MISSES"))
                std::printf("miss: aim (%.4f, %.4f) marked (%d,%d) landed (%d,%d) guide end (%.3f, %.3f) rest (%.3f, %.3f) "
                            "bubbles %zu -> %zu fly %d\n",
                            c.dir.x, c.dir.y, markedRow, markedCol, m.LastLandingRow, m.LastLandingCol, before.centres.back().x,
                            before.centres.back().y, m.GetFlyBubble()->gameObject().Position().x,
                            m.GetFlyBubble()->gameObject().Position().y, standingBefore, m.StageBubbles().size(), m.FlyCount);
            if (m.LastLandingRow != markedRow || m.LastLandingCol != markedCol)
                if (std::getenv("HS_BUBBLE_MISSES")) std::printf("   near:%s\n", near.c_str());
        }
    }
    r.seconds = m.EndResult() ? GameConstant::GameSeconds - lastTime : GameConstant::GameSeconds;
    r.score = m.playerScore;
    r.end = m.EndResult();
    s.app->UpdateUntil(120, [&] { return ui.GameOverPanelObject->ActiveSelf(); });
    tap(ui.m_gameOverPanel->m_againBtn->gameObject());
    s.app->Step(2);
    return r;
}

template <typename T>
double Median(std::vector<T> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? static_cast<double>(v[n / 2]) : (static_cast<double>(v[n / 2 - 1]) + v[n / 2]) / 2.0;
}

void Report(benchmark::State& state, const char* who, const std::vector<GameResult>& games) {
    std::vector<float> seconds;
    std::vector<int> scores;
    long shots = 0, marked = 0, hit = 0, swaps = 0, full = 0, noCell = 0, noMove = 0, passed = 0;
    for (const GameResult& g : games) {
        seconds.push_back(g.seconds);
        scores.push_back(g.score);
        shots += g.shots;
        marked += g.marked;
        hit += g.markedHit;
        swaps += g.swaps;
        if (!g.end) ++full;
        else if (*g.end == LevelResult::FailToFindNode) ++noCell;
        else if (*g.end == LevelResult::FailToMoveDown) ++noMove;
        else ++passed;
    }
    const double share = marked ? 100.0 * hit / marked : 0;
    std::printf("%-9s games %zu  shots %ld (swaps %ld)  in the marked cell %.2f %% of %ld\n", who, games.size(), shots,
                swaps, share, marked);
    std::printf("%-9s median seconds %.1f  median score %.0f  full minute %ld  cleared %ld  bottom line %ld  no cell %ld\n",
                who, Median(seconds), Median(scores), full, passed, noMove, noCell);
    const std::string p = who;
    state.counters[p + "_marked_pct"] = share;
    state.counters[p + "_median_s"] = Median(seconds);
    state.counters[p + "_median_score"] = Median(scores);
    state.counters[p + "_full_minute"] = static_cast<double>(full);
    state.counters[p + "_no_cell"] = static_cast<double>(noCell);
}

void BM_AimingAndCarelessPlayers(benchmark::State& state) {
    int games = 1000;
    if (const char* e = std::getenv("HS_BUBBLE_GAMES")) games = std::max(1, std::atoi(e));
    Pace pace;
    if (const char* e = std::getenv("HS_BUBBLE_PACE")) std::sscanf(e, "%d,%d,%d", &pace.initRows, &pace.shots, &pace.rows);
    Log::SetConsole(false);
    for (auto _ : state) {
        Session s(20270103u);
        BubbleGameManager& m = *s.Manager();
        if (pace.initRows > 0) m.initRowCount = pace.initRows;
        if (pace.shots > 0) m.moveDownFlyTimes = pace.shots;
        if (pace.rows > 0) m.moveDownRowNum = pace.rows;
        m.StartGame();  // the first stage with this pace
        s.app->Step(2);
        std::printf("pace: %d rows at the start, %d rows every %d shots\n", m.initRowCount, m.moveDownRowNum,
                    m.moveDownFlyTimes);
        std::mt19937 rng(7);
        std::vector<GameResult> aiming, careless;
        for (int i = 0; i < games; ++i) aiming.push_back(PlayOne(s, true, rng));
        for (int i = 0; i < games; ++i) careless.push_back(PlayOne(s, false, rng));
        Report(state, "aiming", aiming);
        Report(state, "careless", careless);
    }
}
BENCHMARK(BM_AimingAndCarelessPlayers)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
