#pragma once
#include "platform/app/engine_services.h"

namespace hs {
// Registers the bubble shooter's components (and the physics they need) and its
// procedure. Called once while assembling a game.
void InstallBubble(EngineServices& engine);
} // namespace hs
