#pragma once
// The real window: SDL video, a renderer, input and frame pacing.
#include "platform/app/engine.h"

#include <functional>

struct SDL_Window;
struct SDL_Renderer;

namespace hs {

// Window pieces the renderer needs; registered in the engine as a service.
class SdlWindow : public Service {
public:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int drawableW = 0, drawableH = 0;
    bool dirty = true;  // something asked for a redraw
};

struct SdlAppOptions {
    const char* title = "心之魔法";
    int width = 540, height = 960;
};

class SdlApp {
public:
    SdlApp(Engine& engine, SdlAppOptions options = {});
    ~SdlApp();
    bool Ok() const { return m_ok; }
    // Runs frames until the window closes or the game shuts down.
    int Run();
    // Turns the pending SDL events into input (and into the engine's background state).
    // The browser's frame callback calls this and then Engine::Frame itself.
    void PumpEvents();
    bool QuitRequested() const { return m_quit; }

private:
    void UpdateBackground();
    Engine& m_engine;
    SdlWindow* m_win = nullptr;
    bool m_ok = false;
    bool m_quit = false;
    bool m_focused = true, m_hidden = false, m_appAway = false;
};

} // namespace hs
