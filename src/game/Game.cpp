#include "game/Game.h"

#include "platform/core/log.h"

#include <SDL.h>

namespace hs {

std::unique_ptr<Engine> CreateGame(const GameOptions& options) {
    EngineOptions eo;
    eo.contentRoot = options.contentRoot;
    eo.dataPath = options.dataPath;
    eo.seed = options.seed;
    eo.headless = options.headless;
    auto engine = std::make_unique<Engine>(std::move(eo));
    if (!options.dataPath.empty()) Log::OpenFile(options.dataPath);
    return engine;
}

std::string DefaultDataPath() {
    char* p = SDL_GetPrefPath("HeartSpell", "HeartSpell");
    if (!p) return "./save";
    std::string s = p;
    SDL_free(p);
    return s;
}

} // namespace hs
