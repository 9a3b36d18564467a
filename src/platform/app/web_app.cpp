#include "platform/app/web_app.h"

#ifdef __EMSCRIPTEN__

#include "platform/app/engine.h"
#include "platform/app/input.h"
#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

// The page's side of these lives in web/pre.js.
EM_ASYNC_JS(int, hs_web_sync_data, (), { return await Module.hsSyncData(); });
EM_JS(char*, hs_web_sync_error, (), {
    const text = Module.hsSyncError || "";
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(void, hs_web_keyboard, (int open), { Module.hsKeyboard && Module.hsKeyboard(!!open); });
EM_JS(void, hs_web_ready, (), { Module.hsReady && Module.hsReady(); });
EM_JS(void, hs_web_fetch_full_font, (), { Module.hsFetchFullFont && Module.hsFetchFullFont(); });

namespace hs {
namespace {
WebApp* g_app = nullptr;
Engine* g_engine = nullptr;
// The page ships a font of the characters the game's own texts use; a name typed with
// others brings the full font, once.
enum class FullFont { NotNeeded, Fetching, Arrived, Open } g_fullFont = FullFont::NotNeeded;
constexpr const char* kFullFontPath = "/Assets/Res/Fonts/MainFont-full.ttf";

void AskForGlyphs(const std::string& utf8) {
    if (g_fullFont != FullFont::NotNeeded || !g_engine) return;
    Renderer* r = g_engine->Get<Renderer>();
    if (!r) return;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (cp >= 0x80 && !r->Fonts().HasGlyph(cp)) {
            g_fullFont = FullFont::Fetching;
            hs_web_fetch_full_font();
            return;
        }
    }
}
} // namespace

WebApp::WebApp(Engine& engine) : m_engine(engine) {
    // SDL reads keys on the canvas only: typed text comes through the page's own input
    // (the phone keyboard, an IME's composition), so it must not arrive twice.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    m_app = std::make_unique<SdlApp>(engine);
    g_app = this;
    g_engine = &engine;
}

WebApp::~WebApp() {
    if (g_app == this) g_app = nullptr;
    g_engine = nullptr;
}

bool WebApp::Ok() const { return m_app && m_app->Ok(); }

void WebApp::Start() {
    hs_web_ready();
    // fps 0: the browser's animation frames, which a hidden tab does not get.
    emscripten_set_main_loop_arg(&WebApp::FrameCallback, this, 0, 0);
}

void WebApp::FrameCallback(void* self) { static_cast<WebApp*>(self)->Frame(); }

void WebApp::Frame() {
    // A save waiting for IndexedDB suspends the frame; animation frames meanwhile wait.
    if (m_inFrame) return;
    m_inFrame = true;
    const bool fontArrived = g_fullFont == FullFont::Arrived;
    if (fontArrived) {
        g_fullFont = FullFont::Open;
        if (Renderer* r = m_engine.Get<Renderer>(); r && r->Fonts().Open(kFullFontPath))
            Log::Info("The full font is in: every character can show.");
    }
    // The desktop loop's own step (input, then a frame, or nothing while away); the
    // browser's animation frames pace it instead of the loop's waits, and a still
    // screen lets them pass.
    if (!fontArrived && !m_app->Due()) {
        m_inFrame = false;
        return;
    }
    if (!m_app->Step()) {
        emscripten_cancel_main_loop();
        m_app->Finish();
    } else {
        const bool text = SDL_IsTextInputActive();
        if (text != m_textInput) {
            m_textInput = text;
            hs_web_keyboard(text ? 1 : 0);
        }
    }
    m_inFrame = false;
}

bool SyncPersistentData(std::string* error) {
    if (hs_web_sync_data() == 0) return true;
    char* why = hs_web_sync_error();
    if (error) *error = why;
    std::free(why);
    return false;
}

} // namespace hs

// Text from the page's input: kind 0 typed text, 1 a composition in progress, 2 a key.
extern "C" EMSCRIPTEN_KEEPALIVE void hs_web_text(int kind, const char* text, int key) {
    if (!hs::g_engine) return;
    hs::InputQueue* in = hs::g_engine->Get<hs::InputQueue>();
    if (!in) return;
    hs::InputEvent e{kind == 0 ? hs::InputEvent::Kind::TextInput
                     : kind == 1 ? hs::InputEvent::Kind::TextEditing : hs::InputEvent::Kind::KeyDown};
    if (text) e.text = text;
    e.key = key;
    if (kind != 2) hs::AskForGlyphs(e.text);
    in->Push(e);
}

// The page wrote the full font where kFullFontPath says (or failed: the subset stays).
extern "C" EMSCRIPTEN_KEEPALIVE void hs_web_full_font(int ok) {
    hs::g_fullFont = ok ? hs::FullFont::Arrived : hs::FullFont::Open;
}

#else

namespace hs {
bool SyncPersistentData(std::string*) { return true; }
} // namespace hs

#endif
