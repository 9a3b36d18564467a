#include "platform/app/sdl_app.h"

#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>

namespace hs {
namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;

// Window pixels to design-canvas pixels through the letterbox.
Vec2 ToCanvas(SDL_Window* w, SDL_Renderer* r, float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    const float s = std::min(ww / kCanvasW, wh / kCanvasH);
    const float ox = (ww - kCanvasW * s) / 2, oy = (wh - kCanvasH * s) / 2;
    return {(x - ox) / s, (y - oy) / s};
}
} // namespace

SdlApp::SdlApp(Engine& engine, SdlAppOptions options) : m_engine(engine) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Can not start video: {0}", SDL_GetError());
        return;
    }
    m_win = engine.Get<SdlWindow>();
    if (!m_win) m_win = engine.Add<SdlWindow>();
    m_win->window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_win->window) {
        Log::Error("Can not open the window: {0}", SDL_GetError());
        return;
    }
    m_win->renderer = SDL_CreateRenderer(m_win->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_win->renderer) m_win->renderer = SDL_CreateRenderer(m_win->window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_win->renderer) {
        Log::Error("Can not create a renderer: {0}", SDL_GetError());
        return;
    }
    SDL_GetRendererOutputSize(m_win->renderer, &m_win->drawableW, &m_win->drawableH);
    // Text input (and a phone's keyboard) only while an input field has the focus.
    SDL_StopTextInput();
    m_ok = true;
}

SdlApp::~SdlApp() {
    if (m_win) {
        if (m_win->renderer) SDL_DestroyRenderer(m_win->renderer);
        if (m_win->window) SDL_DestroyWindow(m_win->window);
        m_win->renderer = nullptr;
        m_win->window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Away when the window lost the focus or cannot be seen (a hidden tab, a minimised
// window) or the phone put the app in the background.
void SdlApp::UpdateBackground() { m_engine.SetInBackground(!m_focused || m_hidden || m_appAway); }

void SdlApp::PumpEvents() {
    InputQueue* in = m_engine.Get<InputQueue>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: m_appAway = true; UpdateBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: m_appAway = false; UpdateBackground(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                m_focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                if (in) in->Push({m_focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
                UpdateBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                m_hidden = e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                UpdateBackground();
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                SDL_GetRendererOutputSize(m_win->renderer, &m_win->drawableW, &m_win->drawableH);
                m_win->dirty = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (in && e.button.button == SDL_BUTTON_LEFT) {
                InputEvent ie{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp};
                ie.position = ToCanvas(m_win->window, m_win->renderer, float(e.button.x), float(e.button.y));
                in->Push(ie);
            }
            break;
        case SDL_MOUSEMOTION:
            if (in) {
                InputEvent ie{InputEvent::Kind::PointerMove};
                ie.position = ToCanvas(m_win->window, m_win->renderer, float(e.motion.x), float(e.motion.y));
                in->Push(ie);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (in) {
                InputEvent ie{e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                              : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove};
                int ww = 0, wh = 0;
                SDL_GetWindowSize(m_win->window, &ww, &wh);
                ie.position = ToCanvas(m_win->window, m_win->renderer, e.tfinger.x * ww, e.tfinger.y * wh);
                ie.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
                in->Push(ie);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (in && e.wheel.y != 0) {
                InputEvent ie{InputEvent::Kind::Wheel};
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                ie.position = ToCanvas(m_win->window, m_win->renderer, float(mx), float(my));
                const float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
                ie.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
                in->Push(ie);
            }
            break;
        case SDL_TEXTINPUT:
            if (in) { InputEvent ie{InputEvent::Kind::TextInput}; ie.text = e.text.text; in->Push(ie); }
            break;
        case SDL_TEXTEDITING:
            if (in) { InputEvent ie{InputEvent::Kind::TextEditing}; ie.text = e.edit.text; in->Push(ie); }
            break;
        case SDL_KEYDOWN:
            if (in) { InputEvent ie{InputEvent::Kind::KeyDown}; ie.key = e.key.keysym.sym; in->Push(ie); }
            break;
        default: break;
        }
    }
}

int SdlApp::Run() {
    if (!m_ok) return 1;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!m_quit && !m_engine.ShutdownRequested()) {
        PumpEvents();
        if (m_quit) break;
        if (m_engine.Sleeping()) {
            // Away: nothing moves and nothing needs drawing until the player is back.
            SDL_WaitEventTimeout(nullptr, 500);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>((now - last) / freq);
        last = now;
        m_engine.Frame(dt);
        // Pace to ~60 Hz without spinning; vsync (when present) paces the renderer too.
        // After half a second of an unchanged screen, 30 Hz is enough: input still
        // wakes the loop at once, and clocks count the real time that passed.
        const Renderer* r = m_engine.Get<Renderer>();
        const double budget = (r && r->UnchangedFrames() > 30) ? 1.0 / 30.0 : 1.0 / 60.0;
        const double spent = (SDL_GetPerformanceCounter() - now) / freq;
        const double wait = budget - spent;
        if (wait > 0.001) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
    }
    m_engine.Shutdown();
    return 0;
}

} // namespace hs
