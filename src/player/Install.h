#pragma once
// Adds the game's own components and the settings store to an engine, in start-up
// order: MonoComponent, ArchiveComponent, BuiltinDataComponent, then the SettingStore
// with the JSON file helper over the engine's data folder; then BuiltinDataComponent::InitUI.
#include "platform/app/engine_services.h"

namespace hs {

void InstallPlayer(EngineServices& engine);

} // namespace hs
