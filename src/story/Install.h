#pragma once
// The story's part of a game run: the main-scene procedure, the form logics of the
// dialogue player and the chapter selection, the chapter list types, and the story effects.
#include "platform/app/engine_services.h"

namespace hs {

void InstallStory(EngineServices& engine);

} // namespace hs
