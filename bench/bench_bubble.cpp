// The bubble shooter's hot paths: one frame with a bubble in flight (physics at the
// fine step, contacts, landing), a landing that wipes a group and drops the stage, and
// the aim guide's trace that runs on every drag move.
#include "bubble/AimGuide.h"
#include "bubble/BubbTypeUtil.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleInstall.h"
#include "bubble/FlyBubble.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resource_loader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace hs;
using namespace hs::bubble;

namespace {

// A world ready to play, built from nothing for each benchmark: engine, component types, the
// scene's objects, then a started game. Members are destroyed in reverse order, so the app goes
// before the engine it refers to. The manager is a component inside that engine's world, so the
// pointer is borrowed and must not outlive it.
struct Game {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    BubbleGameManager* manager = nullptr;
    Game() {
        EngineOptions o;
        o.dataPath = (std::filesystem::temp_directory_path() / "hs-bench-bubble").string();
        o.seed = 99;
        engine = std::make_unique<Engine>(o);
        InstallBubble(*engine);
        // Component types are looked up by name when a node is instantiated, so both must be
        // registered before the scene loop below.
        engine->world.Registry().Register<SpriteRenderer>("SpriteRenderer");
        engine->world.Registry().Register<LineRenderer>("LineRenderer");
        app = std::make_unique<HeadlessApp>(*engine);
        std::string text, error;
        // Without the scene there is nothing to measure, so a failed read ends the whole process
        // with code 1.
        if (!engine->resources->ReadNow("Assets/Scenes/BubbleGameScene.json", text, error)) {
            std::fprintf(stderr, "no bubble scene: %s\n", error.c_str());
            std::exit(1);
        }
        Scene& s = engine->world.CreateScene("BubbleGameScene");
        const auto scene = nlohmann::json::parse(text);
        for (auto& node : scene["objects"]) engine->world.Instantiate(node, nullptr, &s);
        manager = engine->world.FindWithTag("BubbleGameManager")->GetComponent<BubbleGameManager>();
        manager->StartGame();
    }
};

void BM_FrameWithBubbleInFlight(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        // Covers both a missing bubble and one that has stopped flying. The restart is untimed,
        // but this check is part of the timed frame.
        if (!g.manager->GetFlyBubble() || !g.manager->GetFlyBubble()->Flying()) {
            state.PauseTiming();
            g.manager->StartGame();
            // Normalising makes (0.6, 1) a unit direction, about (0.51, 0.86).
            g.manager->SpawnFlyBubble(BubbType::Red, Vec2{0.6f, 1}.Normalized(), {0.2f, -8});
            state.ResumeTiming();
        }
        g.app->Step();
    }
}
BENCHMARK(BM_FrameWithBubbleInFlight);

// A full stage of two colours in stripes; the landing wipes a column group and drops
// everything hanging below it.
void BM_LandingThatWipesAndDrops(benchmark::State& state) {
    Game g;
    BubbleGameManager& m = *g.manager;
    for (auto _ : state) {
        // The landing uses up the stage, so it is rebuilt for every iteration with the clock
        // stopped.
        state.PauseTiming();
        m.StartGame();
        // Types and parent links are wiped before the striping, so nothing of the layout StartGame
        // made remains in the nodes.
        for (auto& row : m.NodeData().Rows)
            for (auto& n : row) { n->BubbType = BubbType::Empty; n->ParentNode = nullptr; }
        m._parentRecords.clear();
        for (int r = 0; r < 7; ++r)
            for (auto& n : m.NodeData().Rows[r]) n->BubbType = (n->Col % 2) ? BubbType::Blue : BubbType::Orange;
        // Must follow the striping, which it overwrites. Red ends up at column 6 of row 0, at (1,
        // 5) and, once the target is set, at (1, 6): a group of three.
        for (auto& n : m.NodeData().Rows[0]) n->BubbType = n->Col == 6 ? BubbType::Red : BubbType::Green;
        m.Node(1, 5)->BubbType = BubbType::Red;
        for (auto& row : m.NodeData().Rows)
            for (auto& n : row) m.SpawnStageBubble(n.get());
        StageNode* target = m.Node(1, 6);
        target->BubbType = BubbType::Red;
        state.ResumeTiming();
        // The only call inside the timed stretch.
        m.OnFindNodeSuccAfterCollide(target);
        state.PauseTiming();
        g.app->Step();  // let the destroyed objects go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LandingThatWipesAndDrops);

// The guide on a busy stage: the bubble's width swept off a wall into the stage, and
// the landing cell picked, for a fan of aims.
void BM_AimTraceOnAFullStage(benchmark::State& state) {
    Game g;
    BubbleGameManager& m = *g.manager;
    m.StartGame();
    for (int r = 0; r < 6; ++r)
        for (auto& n : m.NodeData().Rows[r])
            if (n->IsEmpty()) {
                n->BubbType = BubbTypeUtil::GetRandomStageType(g.engine->random);
                m.SpawnStageBubble(n.get());
            }
    g.app->Step();
    PhysicsWorld& physics = *g.engine->Get<PhysicsWorld>();
    int i = 0;
    for (auto _ : state) {
        const float deg = 20.0f + static_cast<float>(i++ % 141);
        const Vec2 dir{std::cos(deg * 0.0174533f), std::sin(deg * 0.0174533f)};
        benchmark::DoNotOptimize(TraceAim(physics, m, {0.2f, -8}, dir).cell);
    }
}
BENCHMARK(BM_AimTraceOnAFullStage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
