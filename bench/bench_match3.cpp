// Match-3 board costs per frame: filling a board from empty, the match search over a
// settled board, the search for a legal move (the hint, after every change), a reshuffle
// of a stuck board, and one frame of a settled game with its clock running.
#include "match3/LinkGameManager.h"
#include "match3/Match3Install.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace {

using json = nlohmann::json;

struct Board {
    std::unique_ptr<hs::Engine> engine;
    std::unique_ptr<hs::HeadlessApp> app;
    hs::LinkGameManager* board = nullptr;

    Board() {
        hs::Log::SetConsole(false);
        hs::EngineOptions o;
        o.dataPath = (std::filesystem::temp_directory_path() / "hs_bench_match3").string();
        o.seed = 99u;
        engine = std::make_unique<hs::Engine>(o);
        hs::InstallMatch3(*engine);
        app = std::make_unique<hs::HeadlessApp>(*engine);
        // The shipped templates, so the cost includes their looks and abilities.
        json comp = {{"type", "LinkGameManager"}, {"xColumn", 9}, {"yRow", 9}, {"fillTime", 0.1},
                     {"sweetPrefabs", json::array({
                         {{"type", "EMPTY"}, {"prefab", "Assets/Res/Prefabs/match3/EmptySweet.json"}},
                         {{"type", "NORMAL"}, {"prefab", "Assets/Res/Prefabs/match3/NormalSweet.json"}}})}};
        hs::Scene& scene = engine->world.CreateScene("LinkGameScene");
        board = engine->world.Instantiate(json{{"name", "Board"}, {"components", {comp}}}, nullptr, &scene)
                    ->GetComponent<hs::LinkGameManager>();
    }
    void Settle() { app->StepSeconds(8); }
};

// One fill step on an empty 9 x 9 board, until it is full (every step of a new game).
void BM_FillFromEmpty(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.board->SetUpGrid();
        while (b.board->Fill()) {}
        state.PauseTiming();
        b.app->Step(1);  // destroyed holes leave at the end of the frame
        b.board->clearStage();
        b.app->Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillFromEmpty)->Unit(benchmark::kMicrosecond);

// The search the fill routine runs once the board stops moving.
void BM_MatchSearchSettledBoard(benchmark::State& state) {
    Board b;
    b.board->StartUtil();
    b.Settle();
    for (auto _ : state) benchmark::DoNotOptimize(b.board->ClearAllMatchedSweet());
}
BENCHMARK(BM_MatchSearchSettledBoard)->Unit(benchmark::kMicrosecond);

// The look for a legal move that the hint runs once the board settles after a change.
void BM_FindLegalSwapSettledBoard(benchmark::State& state) {
    Board b;
    b.board->StartUtil();
    b.Settle();
    for (auto _ : state) benchmark::DoNotOptimize(b.board->FindLegalSwap());
}
BENCHMARK(BM_FindLegalSwapSettledBoard)->Unit(benchmark::kMicrosecond);

// Dealing a stuck board anew until it has a move and nothing matches yet.
void BM_ReshuffleSettledBoard(benchmark::State& state) {
    Board b;
    b.board->StartUtil();
    b.Settle();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.board->Reshuffle());
        state.PauseTiming();
        b.app->Step(1);  // the old looks leave at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReshuffleSettledBoard)->Unit(benchmark::kMicrosecond);

// A whole engine frame of a settled game with the clock running.
void BM_FrameOfASettledGame(benchmark::State& state) {
    Board b;
    b.board->StartUtil();
    b.Settle();
    for (auto _ : state) {
        b.app->Step(1);
        b.board->UpdateUtil();
        if (b.board->gameOver) {
            state.PauseTiming();
            b.board->StartUtil();
            b.Settle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameOfASettledGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
