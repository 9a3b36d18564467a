// Game logic of one frame in the main scene's story, no rendering: the opening story's
// dialogue revealing its text with portraits and background in (the busiest story frame:
// reveal, typing sound, pointer check, form updates). Budget for all game logic of a
// frame: 0.17 ms.
#include "game/Game.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UIExtension.h"
#include "story/StoryUILogic.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_StoryDialogueFrame(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "hs-bench-story";
    fs::remove_all(dir);
    fs::create_directories(dir);
    hs::Log::SetConsole(false);
    hs::GameOptions o;
    o.dataPath = dir.string();
    o.audio = false;
    auto engine = hs::CreateGame(o);
    hs::HeadlessApp app(*engine);
    auto dialogue = [&] {
        return dynamic_cast<hs::StoryUILogic*>(hs::UIExtension::GetUIForm(hs::GameEntry::UI(), hs::UIFormId::StoryUI));
    };
    app.UpdateUntil(600, [&] { return hs::GameEntry::UI() && hs::GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"); });
    hs::GameEntry::Event().Fire<hs::ArchiveChoiceEvent>(nullptr, std::string("bench"));
    if (!app.UpdateUntil(600, [&] { return dialogue() != nullptr; })) {
        state.SkipWithError("the opening story did not start");
        return;
    }
    hs::StoryUILogic* d = dialogue();
    const int line = d->CurrentDialogId();
    app.StepSeconds(1);  // pictures in
    for (auto _ : state) {
        if (d->RevealedCharacters() > static_cast<float>(hs::Utf16Length(d->Content()))) {
            state.PauseTiming();
            d->nextSegment(line);  // keep revealing
            state.ResumeTiming();
        }
        engine->Frame(1.0f / 60.0f);
    }
    engine.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_StoryDialogueFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
