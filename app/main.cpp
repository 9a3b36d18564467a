// 心之魔法: the game executable.
#include "game/Game.h"
#include "platform/app/sdl_app.h"

#include <SDL.h>

int main(int, char**) {
    hs::GameOptions options;
    options.dataPath = hs::DefaultDataPath();
    options.headless = false;
    auto engine = hs::CreateGame(options);
    int rc = 1;
    {
        hs::SdlApp app(*engine);
        rc = app.Run();
    }
    engine.reset();
    SDL_Quit();
    return rc;
}
