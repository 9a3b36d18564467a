// heartspell-script SCRIPT --data DIR [--content ROOT]: plays a script of steps against
// the game run headless with a fixed step; exits 1 at the first failed step.
#include "game/Game.h"
#include "game/ScriptRunner.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string script, data, content;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) data = argv[++i];
        else if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (script.empty() && a.rfind("--", 0) != 0) script = a;
        else {
            std::fprintf(stderr, "unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (script.empty() || data.empty()) {
        std::fprintf(stderr, "usage: heartspell-script SCRIPT --data DIR [--content ROOT]\n");
        return 2;
    }
    hs::GameOptions options;
    options.dataPath = data;
    options.contentRoot = content;
    options.headless = true;
    auto engine = hs::CreateGame(options);
    hs::ScriptRunner runner(*engine);
    const hs::ScriptResult r = runner.RunFile(script);
    if (!r.ok) {
        if (r.line > 0) std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), r.line, r.message.c_str());
        else std::fprintf(stderr, "%s: %s\n", script.c_str(), r.message.c_str());
        return 1;
    }
    std::printf("%s: all steps passed\n", script.c_str());
    return 0;
}
