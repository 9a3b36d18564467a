// Start-up and idle, the parts of the game a player waits for or pays for while waiting.
//
//  BM_FirstFrame        a new game to its first drawn frame (the splash), offscreen (aim: within 50 ms of exec)
//  BM_TimeToLogin       a new game to the login screen drawn, offscreen (aim: within 80 ms of exec)
//  BM_IdleWakeups       the window loop at the still login screen: frames run per second
//                       (SDL's offscreen video driver; aim: near 0, the music's timers only)
//
// Whole-process figures (exec, dynamic linking, the display) come from
// `../shared/peers/run build/bin/heartspell`; these measure our own part of them.
#include "game/Game.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/ui_form_manager.h"
#include "shell/Procedures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
constexpr const char* kLogin = "Assets/Res/UI/UIForms/LoginUI.json";

std::string FreshDataFolder() {
    const fs::path p = fs::temp_directory_path() / "hs_bench_startup";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void BM_FirstFrame(benchmark::State& state) {
    hs::Log::SetConsole(false);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        hs::GameOptions o;
        o.dataPath = FreshDataFolder();
        auto engine = hs::CreateGame(o);
        hs::HeadlessApp app(*engine);
        app.Step();
        engine->Get<hs::Renderer>()->DrawNow();
        benchmark::DoNotOptimize(engine->Get<hs::Renderer>()->DrawnFrames());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TimeToLogin(benchmark::State& state) {
    hs::Log::SetConsole(false);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    int frames = 0;
    for (auto _ : state) {
        hs::GameOptions o;
        o.dataPath = FreshDataFolder();
        auto engine = hs::CreateGame(o);
        hs::HeadlessApp app(*engine);
        const hs::UIFormManager* ui = engine->Get<hs::UIFormManager>();
        frames = 0;
        while (!ui->HasUIForm(kLogin) && frames < 600) {
            app.Step();
            ++frames;
        }
        engine->Get<hs::Renderer>()->DrawNow();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TimeToLogin)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleWakeups(benchmark::State& state) {
    hs::Log::SetConsole(false);
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    double perSecond = 0;
    for (auto _ : state) {
        hs::GameOptions o;
        o.dataPath = FreshDataFolder();
        o.headless = false;
        auto engine = hs::CreateGame(o);
        {
            hs::SdlApp app(*engine);
            if (!app.Ok()) {
                state.SkipWithError("no window");
                break;
            }
            using Clock = std::chrono::steady_clock;
            // As Run() does: a frame, then the wait the plan allows; 3 s to settle, 5 s counted.
            auto run = [&](double seconds) {
                const auto end = Clock::now() + std::chrono::duration<double>(seconds);
                std::uint64_t start = app.Frames();
                while (Clock::now() < end && app.Step()) {
                    app.Wait(std::max(0.0, std::chrono::duration<double>(end - Clock::now()).count()));
                }
                return app.Frames() - start;
            };
            run(3.0);
            perSecond = static_cast<double>(run(5.0)) / 5.0;
            app.Finish();
        }
        engine.reset();
        SDL_Quit();
    }
    state.counters["wakeups_per_s"] = perSecond;
}
BENCHMARK(BM_IdleWakeups)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
