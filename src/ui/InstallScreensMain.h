#pragma once
// Registers the main-scene screens' component types by the names their layouts use:
// MainUILogic, MiniGameUILogic, MiniGameBaseComponent, RobotUILogic, MyStatusUILogic,
// MagicSlot, RelationSlot.
#include "platform/app/engine.h"

namespace hs {

void InstallScreensMain(Engine& engine);

} // namespace hs
