// 心之魔法: the game executable.
#include "game/Game.h"
#include "platform/app/sdl_app.h"
#include "platform/core/log.h"

#include <SDL.h>

int main(int, char**) {
    hs::GameOptions options;
    options.dataPath = hs::DefaultDataPath();
    options.headless = false;
    int rc = 1;
    {
        auto engine = hs::CreateGame(options);
        {
            hs::SdlApp app(*engine);
            if (app.Ok()) rc = app.Run();
        }
        // The window goes before the engine whose services it used.
        engine.reset();
    }
    SDL_Quit();
    hs::Log::Info("Bye.");
    return rc;
}
