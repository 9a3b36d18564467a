// 心之魔法: the game executable.
//   heartspell                   plays
//   heartspell --memory-report   starts, waits at the login screen for a second, prints
//                                where the memory went (by part) and ends
#include "game/Game.h"
#include "platform/app/memory_report.h"
#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Runs the start to the login screen, then a second of it, measuring what the tables
// took on the way (the heap's growth across the frame their loads complete in).
int ReportMemoryAtLogin(hs::Engine& engine, hs::SdlApp& app) {
    std::size_t tables = 0, before = 0;
    bool inPreload = false;
    int settle = -1;
    const hs::UIFormManager* ui = engine.Get<hs::UIFormManager>();
    for (int i = 0; i < 5000; ++i) {
        const hs::ProcedureBase* p = engine.procedures.Current();
        const bool preload = p && std::string_view(p->Name()) == "ProcedurePreload";
        if (preload) before = hs::HeapInUse();
        if (!app.Step()) break;
        const hs::ProcedureBase* q = engine.procedures.Current();
        if (preload && q != p && !inPreload) {
            tables = hs::HeapInUse() - std::min(before, hs::HeapInUse());
            inPreload = true;
        }
        if (settle < 0 && ui && ui->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json")) settle = 60;
        if (settle > 0 && --settle == 0) break;
        app.Wait(1.0 / 60.0);
    }
    const std::string report = hs::FormatMemoryReport(hs::ReportMemory(engine, tables), "at the login screen");
    std::fputs(report.c_str(), stdout);
    app.Finish();
    return settle == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    bool memoryReport = false;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--memory-report") memoryReport = true;
    hs::GameOptions options;
    options.dataPath = hs::DefaultDataPath();
    options.headless = false;
    int rc = 1;
    {
        auto engine = hs::CreateGame(options);
        {
            hs::SdlAppOptions window;
            window.title = hs::GameTitle;
            hs::SdlApp app(*engine, window);
            if (app.Ok()) rc = memoryReport ? ReportMemoryAtLogin(*engine, app) : app.Run();
        }
        // The window goes before the engine whose services it used.
        engine.reset();
    }
    SDL_Quit();
    hs::Log::Info("Bye.");
    return rc;
}
