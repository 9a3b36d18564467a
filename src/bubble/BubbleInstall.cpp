#include "bubble/BubbleInstall.h"

#include "bubble/BubbleGameManager.h"
#include "bubble/FlyBubble.h"
#include "bubble/StageBubble.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace hs {

void InstallBubble(Engine& engine) {
    PhysicsWorld::Install(engine);
    auto& reg = engine.world.Registry();
    reg.Register<bubble::BubbleGameManager>("BubbleGameManager");
    reg.Register<bubble::StageBubble>("StageBubble");
    reg.Register<bubble::FlyBubble>("FlyBubble");
}

} // namespace hs
