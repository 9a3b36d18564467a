// 心之魔法 in a browser: the page (web/) has loaded the content and the saved data
// folder before main runs; the frames then come from the browser.
//
// hs_web_probe answers the browser test (tests/web) what the screen holds, so it can
// aim its touches: it reads the game, it never drives it.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "game/WebProbe.h"
#include "platform/app/web_app.h"
#include "platform/core/log.h"

#include <emscripten.h>

#include <string>

namespace {
hs::Engine* g_engine = nullptr;
hs::ScriptRunner* g_probe = nullptr;
std::string g_answer;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* hs_web_probe(const char* query) {
    g_answer = g_probe ? hs::WebProbe(*g_engine, *g_probe, query ? query : "") : "{}";
    return g_answer.c_str();
}
int main(int, char**) {
    hs::GameOptions options;
    options.dataPath = "/data/HeartSpell";  // the IndexedDB folder web/pre.js mounted
    options.contentRoot = "/";
    options.headless = false;
    // Both live for the page's life: the browser calls back into them after main returns.
    g_engine = hs::CreateGame(options).release();
    g_probe = new hs::ScriptRunner(*g_engine);
    auto* app = new hs::WebApp(*g_engine);
    if (!app->Ok()) {
        hs::Log::Error("The game can not start in this browser.");
        return 1;
    }
    app->Start();
    return 0;
}
