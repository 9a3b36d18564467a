#pragma once
// The real window: SDL video, a renderer, input and frame pacing.
//
// Renderer: the GPU where there is a real one, our software path where OpenGL would
// itself be a software rasteriser (no GPU device, llvmpipe and the like) or there is no
// display. HS_RENDERER=software|gpu|probe|auto (environment) or the setting "Renderer"
// (same words) force a choice; the choice is logged as "renderer: ...". The window is
// made once, with what the chosen renderer needs.
//
// Loop: each Step() runs one frame; between frames the loop waits only as long as
// nothing is due (Engine::NextWake): not at all while starting, the display's pace
// while something moves, else until the next routine or timer is due or input comes.
#include "platform/app/engine_services.h"

#include <functional>
#include <limits>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace hs {

class Engine;

// Window pieces the renderer needs; registered in the engine as a service.
class SdlWindow : public Service {
public:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int drawableW = 0, drawableH = 0;
    bool dirty = true;  // something asked for a redraw
};

struct SdlAppOptions {
    const char* title = "";  // the window's caption; the game gives its own
    int width = 540, height = 960;
    std::string renderer;  // software | gpu | probe | auto; empty: HS_RENDERER, then the setting, then auto
};

// Which renderer a machine gets, and why (the log line's words).
struct RendererChoice {
    enum class Kind { Software, Gpu, Probe } kind = Kind::Software;
    std::string why;
};
// `forced` is a setting's word (software, gpu, probe, auto or empty). `videoDriver` is
// SDL's current one. Reads the environment and /dev on Linux.
RendererChoice ChooseRenderer(const std::string& forced, const std::string& videoDriver);
// Whether an OpenGL renderer name is a software rasteriser ("llvmpipe (LLVM 15.0.6, 256 bits)").
bool IsSoftwareGlRenderer(const std::string& glRenderer);

class SdlApp {
public:
    SdlApp(Engine& engine, SdlAppOptions options = {});
    ~SdlApp();
    bool Ok() const { return m_ok; }
    // Runs frames until the window closes or the game shuts down.
    int Run();
    // One pass of the loop: input, then a frame. False once the loop should end (the
    // caller then calls Finish). A browser's animation callback drives this directly.
    bool Step();
    // Seconds Run may wait for input before the next Step (0: go on at once).
    double WaitBefore() const;
    // For a loop paced by someone else (the browser's animation frames): whether the
    // next Step is due now (input waiting, something moving, a timer come due). Calls
    // that say no count as waiting on purpose, as Wait does.
    bool Due();
    // Waits that long (at most `limit` seconds), or until an event comes; the next Step
    // then counts the whole wait in the clocks.
    void Wait(double limit = std::numeric_limits<double>::infinity());
    void Finish();
    // "software" or "gpu", once made.
    const std::string& RendererKind() const { return m_kind; }
    // Frames run, and passes that woke before anything was due (input) since the start.
    std::uint64_t Frames() const { return m_frames; }
    // Turns the pending SDL events into input (and into the engine's background state).
    // Step calls it first.
    void PumpEvents();
    bool QuitRequested() const { return m_quit; }

private:
    void UpdateBackground();
    bool MakeRenderer(const RendererChoice& choice, const SdlAppOptions& options);
    Engine& m_engine;
    SdlWindow* m_win = nullptr;
    bool m_ok = false;
    bool m_quit = false;
    bool m_focused = true, m_hidden = false, m_appAway = false;
    std::string m_kind;
    std::uint64_t m_last = 0;         // performance counter at the last frame
    std::uint64_t m_frameStart = 0;
    double m_waited = 0;              // seconds the loop chose to wait before this frame
    std::uint64_t m_frames = 0;
};

} // namespace hs
