// Form manager speed (no rendering).
//
//  BM_FormsFrame        one engine frame with the given number of open forms updating (aim: a small part of 0.17 ms)
//  BM_ReopenFromPool    close a form, let it go back to the pool, open it again (the hot path of screens)
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class BenchLogic : public hs::UIFormLogic {
public:
    const char* TypeName() const override { return "BenchLogic"; }
    // One addition per call, so a form's own logic adds next to nothing to the frame being timed.
    void OnUpdate(float dt, float) override { t += dt; }
    float t = 0;
};

// `app` is declared after `engine` and so is destroyed first, while the engine it was built on
// still exists.
struct Rig {
    fs::path root = fs::temp_directory_path() / "hs_bench_forms";
    std::unique_ptr<hs::Engine> engine;
    hs::UIFormManager* ui = nullptr;
    std::unique_ptr<hs::HeadlessApp> app;

    Rig() {
        hs::Log::SetConsole(false);
        fs::create_directories(root / "Assets/Res/UI/UIForms");
        // Writes F0 to F15, enough for the largest run of 16 forms; a larger Arg needs more files
        // here. Each temporary stream closes at the end of its statement, so the files are
        // complete before the engine starts.
        for (int i = 0; i < 16; ++i)
            std::ofstream(root / "Assets/Res/UI/UIForms" / ("F" + std::to_string(i) + ".json"))
                << R"({"name":"F)" << i << R"(","components":[{"type":"BenchLogic"}],"children":[{"name":"A"},{"name":"B"}]})";
        hs::EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<hs::Engine>(o);
        // The name must equal the "type" written in the JSON above.
        engine->world.Registry().Register<BenchLogic>("BenchLogic");
        ui = engine->Add<hs::UIFormManager>(*engine);
        ui->AddUIGroup("Default", 0);
        ui->AddUIGroup("Popup", 1);
        app = std::make_unique<hs::HeadlessApp>(*engine);
    }
    static std::string Asset(int i) { return "Assets/Res/UI/UIForms/F" + std::to_string(i) + ".json"; }
};

void BM_FormsFrame(benchmark::State& state) {
    Rig rig;
    // With 6 forms, 0, 2 and 4 go to Default and 1, 3 and 5 to Popup; only form 2 passes true
    // last, so the one-form run has none.
    for (int i = 0; i < state.range(0); ++i) rig.ui->OpenUIForm(Rig::Asset(i), i % 2 ? "Popup" : "Default", 50, i == 2);
    rig.app->Step(2);
    for (auto _ : state) rig.app->Step();
}
BENCHMARK(BM_FormsFrame)->Arg(1)->Arg(6)->Arg(16);

void BM_ReopenFromPool(benchmark::State& state) {
    Rig rig;
    rig.ui->OpenUIForm(Rig::Asset(0), "Default");
    rig.app->Step();
    for (auto _ : state) {
        // Looked up anew each round, because the previous round ended by opening the form again.
        rig.ui->CloseUIForm(rig.ui->GetUIForm(Rig::Asset(0)));
        // This frame between close and open is part of the measured time.
        rig.app->Step();
        benchmark::DoNotOptimize(rig.ui->OpenUIForm(Rig::Asset(0), "Default"));
    }
}
BENCHMARK(BM_ReopenFromPool);

} // namespace

BENCHMARK_MAIN();
