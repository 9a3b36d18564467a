/*
 * Opens the window and its renderer, feeds SDL events to the engine and paces its frames. The
 * constructor settles on a renderer with ChooseRenderer and builds it in MakeRenderer; if either
 * video or renderer fails, m_ok is not set and Step refuses to run. Step pumps events, measures
 * the time passed and runs one engine frame. Between frames, Wait blocks or Due polls by the
 * engine's wake plan, and both note in m_waited how long the pause was on purpose, which the next
 * frame uses up.
 */
#include "platform/app/sdl_app.h"

#include "platform/app/engine.h"
#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace hs {
namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;

// Window pixels to design-canvas pixels through the letterbox.
Vec2 ToCanvas(SDL_Window* w, SDL_Renderer* r, float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // A window without area would give a scale of 0 and a division by it below.
    if (ww <= 0 || wh <= 0) return {x, y};
    // The smaller ratio keeps the whole canvas visible and the spare room is split into two equal
    // bars. In a 1080 x 2400 window s is 1 and oy is 240, so window y 240 becomes canvas y 0, and
    // a point in the upper bar comes out negative.
    const float s = std::min(ww / kCanvasW, wh / kCanvasH);
    const float ox = (ww - kCanvasW * s) / 2, oy = (wh - kCanvasH * s) / 2;
    return {(x - ox) / s, (y - oy) / s};
}

constexpr double kFrameSeconds = 1.0 / 60.0;
// While away the loop still looks for the player's return now and then.
constexpr double kAwaySeconds = 0.5;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Env(const char* name) {
    const char* v = SDL_getenv(name);
    return v ? v : "";
}

#if defined(__linux__) && !defined(__ANDROID__)
// A device node a GPU driver would open: Mesa's DRI nodes, NVIDIA's own.
bool HasGpuDevice() {
    namespace fs = std::filesystem;
    // With an error code a missing directory ends the loop at once instead of throwing.
    std::error_code ec;
    for (const char* dir : {"/dev/dri"})
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (n.rfind("renderD", 0) == 0 || n.rfind("card", 0) == 0) return true;
        }
    return fs::exists("/dev/nvidia0", ec);
}
#endif

// The OpenGL driver's own name for itself, when the renderer runs on OpenGL.
std::string GlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // The prefix also accepts "opengles2". Another backend gives an empty name, which
    // IsSoftwareGlRenderer does not match, so a probed renderer of that kind is kept.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so the program needs no OpenGL library of its own to link
    // with.
    auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = fn ? fn(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
} // namespace

bool IsSoftwareGlRenderer(const std::string& glRenderer) {
    const std::string n = Lower(glRenderer);
    // Searched for anywhere in the lowercased name, since drivers add details such as versions
    // around it.
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr ", "lavapipe"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

// The first rule that matches wins: the forced word, then a missing display, then
// SDL_RENDER_DRIVER, and on Linux the Mesa variables and the device check. The reason travels with
// the choice and ends up in the log. Only Probe has the driver's name checked afterwards; Gpu is
// taken as it is.
RendererChoice ChooseRenderer(const std::string& forced, const std::string& videoDriver) {
    using K = RendererChoice::Kind;
    const std::string word = Lower(forced);
    if (word == "software") return {K::Software, "asked for"};
    if (word == "gpu") return {K::Gpu, "asked for"};
    if (word == "probe") return {K::Probe, "asked to check the driver"};
    if (!word.empty() && word != "auto") Log::Warning("Renderer '{0}' is not software, gpu, probe or auto; choosing by the machine.", forced);
    const std::string video = Lower(videoDriver);
    if (video == "offscreen" || video == "dummy") return {K::Software, "no display"};
    const std::string sdlDriver = Lower(Env("SDL_RENDER_DRIVER"));
    if (sdlDriver == "software") return {K::Software, "SDL_RENDER_DRIVER=software"};
    if (!sdlDriver.empty()) return {K::Gpu, "SDL_RENDER_DRIVER=" + sdlDriver};
#if defined(__linux__) && !defined(__ANDROID__)
    const std::string always = Env("LIBGL_ALWAYS_SOFTWARE");
    // "0" and "false" count as not set.
    if (!always.empty() && always != "0" && Lower(always) != "false") return {K::Software, "LIBGL_ALWAYS_SOFTWARE set"};
    const std::string gallium = Lower(Env("GALLIUM_DRIVER"));
    if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr") return {K::Software, "GALLIUM_DRIVER=" + gallium};
    // Without a GPU device Mesa can only rasterise in software (llvmpipe): asking it by
    // name would load it, which costs more than the whole game.
    if (!HasGpuDevice()) return {K::Software, "no GPU device, so OpenGL would be a software rasteriser"};
    // A device node does not prove that OpenGL will run on it, so MakeRenderer still asks the
    // created renderer for its name.
    return {K::Probe, "GPU device found"};
#else
    return {K::Gpu, "phones and desktops have a GPU"};
#endif
}

SdlApp::SdlApp(Engine& engine, SdlAppOptions options) : m_engine(engine) {
    // SDL would otherwise make mouse events out of touches and touches out of mouse events.
    // PumpEvents queues both kinds, so one tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Can not start video: {0}", SDL_GetError());
        return;
    }
    // The engine owns this service and the app keeps a plain pointer to it, so the engine must
    // outlive the app.
    m_win = engine.Get<SdlWindow>();
    if (!m_win) m_win = engine.Add<SdlWindow>();
    // The caller's option comes first, then the environment, then the saved setting. If all are
    // empty, ChooseRenderer decides by the machine.
    std::string forced = options.renderer, by = "the caller";
    if (forced.empty()) { forced = Env("HS_RENDERER"); by = "HS_RENDERER"; }
    if (forced.empty())
        if (SettingStore* st = engine.Get<SettingStore>(); st && st->Helper()) { forced = st->GetString("Renderer", ""); by = "the setting"; }
    const char* video = SDL_GetCurrentVideoDriver();
    RendererChoice choice = ChooseRenderer(forced, video ? video : "");
    // Only the bare "asked for" is completed, giving for example "asked for by HS_RENDERER"; the
    // other reasons already stand alone.
    if (choice.why == "asked for") choice.why += " by " + by;
    if (!MakeRenderer(choice, options)) return;
    SDL_GetRendererOutputSize(m_win->renderer, &m_win->drawableW, &m_win->drawableH);
    // Text input (and a phone's keyboard) only while an input field has the focus.
    SDL_StopTextInput();
    m_ok = true;
}

// Tries an accelerated renderer unless software was chosen, and falls back to SDL's software one
// when that fails or the probe finds a software OpenGL. It returns false only if the window or the
// last fallback cannot be made; a window already open is then left to the destructor.
bool SdlApp::MakeRenderer(const RendererChoice& choice, const SdlAppOptions& options) {
    using K = RendererChoice::Kind;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string why = choice.why;
    if (choice.kind == K::Software) {
        // Straight to the window through X11/Wayland shared memory; SDL would otherwise
        // present the software frame through an OpenGL texture (and load the GL driver).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
#if !defined(_WIN32) && !defined(__APPLE__)
        // Made for OpenGL from the start, so SDL need not destroy and make it again.
        const std::string drv = Lower(Env("SDL_RENDER_DRIVER"));
        // Left out when SDL_RENDER_DRIVER names a backend other than OpenGL, which has no use for
        // an OpenGL window.
        if (drv.empty() || drv.rfind("opengl", 0) == 0) flags |= SDL_WINDOW_OPENGL;
#endif
    }
    m_win->window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (!m_win->window) {
        Log::Error("Can not open the window: {0}", SDL_GetError());
        return false;
    }
    if (choice.kind != K::Software) {
        m_win->renderer = SDL_CreateRenderer(m_win->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (m_win->renderer) {
            const std::string gl = GlRendererName(m_win->renderer);
            if (choice.kind == K::Probe && IsSoftwareGlRenderer(gl)) {
                // A window holds one renderer at a time, so this one must go before the software
                // one is created below.
                SDL_DestroyRenderer(m_win->renderer);
                m_win->renderer = nullptr;
                // Keeps the name up to its first space: "llvmpipe (LLVM)" is logged as "llvmpipe
                // detected".
                why = gl.substr(0, gl.find(' ')) + " detected";
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            } else {
                SDL_RendererInfo info{};
                SDL_GetRendererInfo(m_win->renderer, &info);
                m_kind = "gpu";
                Log::Info("renderer: gpu ({0}{1}{2}; {3})", info.name ? info.name : "?", gl.empty() ? "" : ": ", gl, why);
            }
        } else {
            // The error text is copied at once, because a later SDL call may replace it.
            why = std::string("no GPU renderer: ") + SDL_GetError();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    // Reached without a renderer when software was chosen, when the probe turned the driver down,
    // or when creation failed; why says which.
    if (!m_win->renderer) {
        m_win->renderer = SDL_CreateRenderer(m_win->window, -1, SDL_RENDERER_SOFTWARE);
        if (m_win->renderer) {
            m_kind = "software";
            Log::Info("renderer: software ({0})", why);
        }
    }
    if (!m_win->renderer) {
        Log::Error("Can not create a renderer: {0}", SDL_GetError());
        return false;
    }
    return true;
}

// The renderer goes before the window it draws to. The pointers are cleared because the SdlWindow
// service lives on in the engine.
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

// Empties SDL's queue in one go. Without an InputQueue the player's input is dropped, but
// quitting, focus and size changes are still handled.
void SdlApp::PumpEvents() {
    InputQueue* in = m_engine.Get<InputQueue>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        // Focus, visibility and the phone's state are kept in separate flags because one cause can
        // end while another lasts: a window shown again without the focus still counts as away.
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
                // SDL reports fingers as fractions of the window, so they are scaled to window
                // pixels first: 0.5 in a window 1080 wide is 540.
                ie.position = ToCanvas(m_win->window, m_win->renderer, e.tfinger.x * ww, e.tfinger.y * wh);
                // The added one turns finger 0 into 1 and leaves pointer 0 to the mouse.
                ie.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
                in->Push(ie);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (in && e.wheel.y != 0) {
                InputEvent ie{InputEvent::Kind::Wheel};
                int mx = 0, my = 0;
                // The position is taken from the mouse state, so that the scroll goes to whatever
                // lies under the pointer.
                SDL_GetMouseState(&mx, &my);
                ie.position = ToCanvas(m_win->window, m_win->renderer, float(mx), float(my));
                // The precise value keeps fractions of a notch; the whole count stands in when it
                // is 0.
                const float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
                // With "natural" scrolling SDL marks the direction as flipped; undoing the sign
                // keeps positive values pointing away from the player.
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

// Returns false once the run is over. A true result does not mean that a frame ran, since a
// sleeping engine only has its events pumped.
bool SdlApp::Step() {
    if (!m_ok || m_quit || m_engine.ShutdownRequested()) return false;
    // Read before PumpEvents, which may bring the player back. Away before and not away after
    // marks the first frame back, and its dt is 0.
    const bool wasAway = m_engine.InBackground();
    PumpEvents();
    if (m_quit) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (m_engine.Sleeping()) {
        // Away: nothing moves and nothing needs drawing until the player is back.
        m_last = now;
        m_waited = 0;
        return true;
    }
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame back starts from where we left, however long the wait for it was.
    const double dt = m_last && !(wasAway && !m_engine.InBackground()) ? static_cast<double>(now - m_last) / freq : 0.0;
    m_last = now;
    // Taken before the frame, so that WaitBefore and Due count the frame's own work as time
    // already spent.
    m_frameStart = now;
    // Time spent waiting on purpose (nothing was due) counts in full: the clocks keep real time.
    m_engine.Frame(static_cast<float>(dt), m_waited > GameTime::MaxFrameSeconds);
    // Good for one frame only. A value left over would let the next real stall pass as a wait on
    // purpose and escape the engine's limit.
    m_waited = 0;
    ++m_frames;
    return !m_quit && !m_engine.ShutdownRequested();
}

// Seconds to hold off the next Step, with the time since the last frame's start already taken off.
double SdlApp::WaitBefore() const {
    if (m_engine.Sleeping()) return kAwaySeconds;
    const Engine::WakePlan plan = m_engine.NextWake();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // A frame that took 4 ms leaves about 12.7 ms of the 16.7; one that overran leaves 0.
    const double pace = std::max(0.0, kFrameSeconds - spent);
    switch (plan.wake) {
    case Engine::Wake::Now: return 0;
    case Engine::Wake::NextFrame: return pace;
    // Never sooner than the normal pace: something due in 5 ms still waits for the 16.7 ms mark.
    case Engine::Wake::Later: return std::max(pace, plan.seconds - spent);
    // Infinity tells Wait to block until an event comes, unless its limit is shorter.
    case Engine::Wake::Input: return std::numeric_limits<double>::infinity();
    }
    return pace;
}

// The polling counterpart of Wait: it says whether Step should run now and does not block. It
// answers true before the first frame, and while sleeping too, because Step has to pump the events
// that end the absence.
bool SdlApp::Due() {
    if (!m_frameStart || m_engine.Sleeping()) return true;
    // Gathers events without taking them off the queue, so PumpEvents still finds them in the next
    // Step.
    SDL_PumpEvents();
    const InputQueue* input = m_engine.Get<InputQueue>();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || (input && !input->Empty())) return true;
    const Engine::WakePlan plan = m_engine.NextWake();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // Now and NextFrame both stay due. There is no 1/60 s pacing here, so the rate is that of the
    // caller's polling.
    bool due = true;
    if (plan.wake == Engine::Wake::Later) due = spent >= plan.seconds;
    else if (plan.wake == Engine::Wake::Input) due = false;
    // Each refusal overwrites this with the whole time since the last frame. After two seconds of
    // refusals the next frame therefore counts the two seconds in full.
    if (!due) m_waited = spent;
    return due;
}

void SdlApp::Finish() { m_engine.Shutdown(); }

void SdlApp::Wait(double limit) {
    const double wait = std::min(WaitBefore(), limit);
    // The wait is rounded up to whole milliseconds below, so 0.3 ms would become a full 1 ms; so
    // short a rest is skipped.
    if (wait < 0.0005) return;
    // Any event (input, the window shown again, quit) ends the wait at once.
    if (wait == std::numeric_limits<double>::infinity()) SDL_WaitEvent(nullptr);
    else SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    // The planned length is noted even if an event cut the wait short; Step only compares it with
    // MaxFrameSeconds, and the frame's dt is measured separately.
    m_waited = m_engine.Sleeping() ? 0 : wait;
}

// The result serves as an exit code: 1 when start-up failed, 0 after a normal run.
int SdlApp::Run() {
    if (!m_ok) return 1;
    while (Step()) Wait();
    // Closing the window only sets m_quit, so the active procedure still has to be left here,
    // while the window exists. If the engine itself asked to stop, this call does nothing more.
    Finish();
    return 0;
}

} // namespace hs
