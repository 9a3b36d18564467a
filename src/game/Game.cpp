/*
 * Assembles an engine from the options and hands its ownership to the caller. Row types, rendering
 * and UI go in before the forms, the player and the game parts that are installed on top of them.
 * The launch procedure starts last, once the procedures and components it may lead to are in
 * place; without `start` the engine comes back fully installed but idle.
 */
#include "game/Game.h"

#include "bubble/BubbleInstall.h"
#include "data/DataTables.h"
#include "match3/Match3Install.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "player/Install.h"
#include "shell/FormsInstall.h"
#include "shell/Procedures.h"
#include "shell/SaveNoticeDialogs.h"
#include "story/Install.h"
#include "ui/GuideMask.h"
#include "ui/InstallScreensMain.h"
#include "ui/InstallScreensMeta.h"

#include <SDL.h>

namespace hs {

std::unique_ptr<Engine> CreateGame(const GameOptions& options) {
    EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    eo.dataPath = options.dataPath;
    eo.seed = options.seed;
    eo.headless = options.headless;
    auto engine = std::make_unique<Engine>(std::move(eo));
    // With an empty data path no log file is opened here.
    if (!options.dataPath.empty()) Log::OpenFile(options.dataPath);
    Engine& e = *engine;

    // Platform services first, then the game's own components, as the game expects.
    RegisterDataRowTypes(*e.dataTables);
    InstallRender(e);
    InstallUI(e);
    e.Add<SceneLoader>(e);
    e.Add<EntityManager>();
    InstallForms(e, options.audio);
    InstallPlayer(e);
    InstallSaveNotices(e);

    InstallShellProcedures(e.procedures);
    InstallStory(e);
    InstallMatch3(e);
    InstallBubble(e);
    InstallScreensMain(e);
    InstallScreensMeta(e);
    RegisterGuideMask(e);

    if (options.start) e.procedures.Start<ProcedureLaunch>();
    return engine;
}

std::string DefaultDataPath() {
    char* p = SDL_GetPrefPath("HeartSpell", "HeartSpell");
    if (!p) return "./save";
    std::string s = p;
    // SDL allocated the path, so it is released with SDL_free, after the copy into `s`.
    SDL_free(p);
    return s;
}

} // namespace hs
