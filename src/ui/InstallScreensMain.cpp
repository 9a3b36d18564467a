/*
 * Binds seven component classes to string keys in the registry of the engine's world. The template
 * argument picks the class and the string is its key, so the two must stay matched when either is
 * renamed.
 */
#include "ui/InstallScreensMain.h"

#include "ui/MainUILogic.h"
#include "ui/MiniGameUILogic.h"
#include "ui/MyStatusUILogic.h"
#include "ui/RobotUILogic.h"

namespace hs {

void InstallScreensMain(EngineServices& engine) {
    ComponentRegistry& registry = engine.world.Registry();
    registry.Register<MainUILogic>("MainUILogic");
    registry.Register<MiniGameUILogic>("MiniGameUILogic");
    registry.Register<MiniGameBaseComponent>("MiniGameBaseComponent");
    registry.Register<RobotUILogic>("RobotUILogic");
    registry.Register<MyStatusUILogic>("MyStatusUILogic");
    registry.Register<MagicSlot>("MagicSlot");
    registry.Register<RelationSlot>("RelationSlot");
}

} // namespace hs
