#pragma once
// Builds one whole game run: the engine, every service, the game's components and
// procedures, started in the launch procedure.
#include "platform/app/engine.h"

#include <memory>

namespace hs {

struct GameOptions {
    std::string dataPath;        // persistent data folder
    std::string contentRoot;     // empty: the shipped content
    std::uint32_t seed = 20261223u;
    bool headless = true;
    bool audio = true;   // false keeps sound silent (tools)
    bool start = true;   // start in the launch procedure
};

// The game's name where a system shows it (window caption).
inline constexpr const char* GameTitle = "心之魔法";

std::unique_ptr<Engine> CreateGame(const GameOptions& options);

// The persistent data folder of the installed game (SDL's per-user folder).
std::string DefaultDataPath();

} // namespace hs
