/*
 * Makes the bubble shooter available to an engine by installing the 2D physics, registering its
 * component classes under their names and adding the scene's procedure.
 */
#include "bubble/BubbleInstall.h"

#include "bubble/BubbleControls.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleGameUILogic.h"
#include "bubble/FlyBubble.h"
#include "bubble/ProcedureBubbleGameScene.h"
#include "bubble/StageBubble.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace hs {

void InstallBubble(EngineServices& engine) {
    PhysicsWorld::Install(engine);
    // These names are the "type" strings that component JSON uses, so renaming one here breaks
    // data that mentions it.
    auto& reg = engine.world.Registry();
    reg.Register<bubble::BubbleGameManager>("BubbleGameManager");
    reg.Register<bubble::StageBubble>("StageBubble");
    reg.Register<bubble::FlyBubble>("FlyBubble");
    reg.Register<bubble::BubbleGameUILogic>("BubbleGameUILogic");
    reg.Register<bubble::RandomBubble>("RandomBubble");
    reg.Register<bubble::WaitingBubble>("WaitingBubble");
    reg.Register<bubble::PausePanel>("PausePanel");
    reg.Register<bubble::GameOverPanel>("GameOverPanel");
    // The look-up keeps a second call from adding the procedure twice.
    if (!engine.procedures.Get<ProcedureBubbleGameScene>())
        engine.procedures.Add(std::make_unique<ProcedureBubbleGameScene>());
}

} // namespace hs
