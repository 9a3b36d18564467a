#pragma once
// Registers the main-scene screens' component types by the names their layouts use:
// MainUILogic, MiniGameUILogic, MiniGameBaseComponent, RobotUILogic, MyStatusUILogic,
// MagicSlot, RelationSlot.
#include "platform/app/engine_services.h"

namespace hs {

void InstallScreensMain(EngineServices& engine);

} // namespace hs
