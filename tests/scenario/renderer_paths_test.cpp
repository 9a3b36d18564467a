// The window's two renderers (software and GPU) against one another on the login
// screen, through SDL's offscreen video driver.
#include "game/Game.h"
#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/render/png_io.h"
#include "platform/render/renderer.h"
#include "platform/services/ui_form_manager.h"
#include "shell/GameEntry.h"
#include "support/sandbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <filesystem>

using namespace hs;
namespace fs = std::filesystem;

namespace {

struct Shot {
    std::string kind;  // what the app made
    SDL_Surface* pixels = nullptr;
};

// Runs the game in a window with the asked-for renderer until the login screen is up,
// and takes its picture.
Shot LoginScreenWith(const std::string& renderer, const fs::path& dir) {
    Shot shot;
    GameOptions o;
    o.dataPath = (dir / renderer).string();
    o.headless = false;
    o.audio = false;
    auto engine = CreateGame(o);
    {
        SdlAppOptions ao;
        ao.renderer = renderer;
        SdlApp app(*engine, ao);
        if (!app.Ok()) return shot;
        shot.kind = app.RendererKind();
        const std::string login = "Assets/Res/UI/UIForms/LoginUI.json";
        for (int i = 0; i < 600 && !GameEntry::UI()->HasUIForm(login); ++i) app.Step();
        app.Step();  // the form's first frame on screen
        const std::string path = (dir / (renderer + ".png")).string();
        if (engine->Get<Renderer>()->SaveScreenshot(path)) {
            PngInfo info;
            std::string error;
            shot.pixels = LoadPng(path, 1.0f, info, error);
        }
        app.Finish();
    }
    engine.reset();
    SDL_Quit();
    return shot;
}

} // namespace

// Guards against the two renderers drifting apart (a picture kept at another scale, a
// colour tinted on one path only, text placed differently): the same login screen,
// pixel for pixel within the small differences of their filtering.
TEST(RendererPaths, SoftwareAndGpuDrawTheLoginScreenAlike) {
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    const test::Sandbox box("renderer-paths");
    const fs::path dir = box.Path();
    LogCapture log;
    Shot soft = LoginScreenWith("software", dir);
#if defined(__SANITIZE_ADDRESS__)
    // The OpenGL driver (Mesa) keeps allocations for the process's life; they are its own.
    __lsan_disable();
#endif
    Shot gpu = LoginScreenWith("gpu", dir);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ASSERT_EQ(soft.kind, "software");
    ASSERT_NE(soft.pixels, nullptr);
    EXPECT_TRUE(log.Contains("renderer: software (asked for by the caller)"));
    if (gpu.kind != "gpu" || !gpu.pixels) {
        SDL_FreeSurface(soft.pixels);
        if (gpu.pixels) SDL_FreeSurface(gpu.pixels);
        GTEST_SKIP() << "no OpenGL renderer on this machine";
    }
    ASSERT_EQ(soft.pixels->w, gpu.pixels->w);
    ASSERT_EQ(soft.pixels->h, gpu.pixels->h);
    long long total = 0, far = 0;
    const int w = soft.pixels->w, h = soft.pixels->h;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(soft.pixels->pixels) + y * soft.pixels->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(gpu.pixels->pixels) + y * gpu.pixels->pitch);
        for (int x = 0; x < w; ++x)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF));
                total += d;
                if (d > 48) ++far;
            }
    }
    const double channels = 3.0 * w * h;
    EXPECT_LT(total / channels, 3.0) << "mean difference per channel";
    EXPECT_LT(far / channels, 0.02) << "share of channels more than 48 levels apart";
    SDL_FreeSurface(soft.pixels);
    SDL_FreeSurface(gpu.pixels);
}
