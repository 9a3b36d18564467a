#pragma once
// The bubble scene's procedure: opens the screen, starts the game once the screen is
// open, steps the manager every frame, saves each result (fire experience and one
// completed bubble game) and leaves for the main scene.
#include "platform/core/event_bus.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "shell/ProcedureBase.h"

namespace hs {
class ProcedureChangeScene;
}

namespace hs::bubble {
class BubbleGameManager;
class BubbleGameUILogic;
}

namespace hs {

class ProcedureBubbleGameScene : public GameProcedure {
public:
    // Both empty once their objects are gone (the scene unloaded, the form destroyed).
    Handle<bubble::BubbleGameManager> m_BubbleGameManeger;
    Handle<bubble::BubbleGameUILogic> m_bubbleGameUILogic;
    ProcedureManager* m_procedureOwner = nullptr;
    bool m_isReady = false;

    bool UseNativeDialog() const override { return false; }
    const char* Name() const override { return "ProcedureBubbleGameScene"; }

    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;

    void OnOpenUIFormSuccess(const GameEventArgs& e);
    void OnBubbleGameOver(const GameEventArgs& e);
    void OnBubbleGameAgain(const GameEventArgs& e);
    void OnReturnMainScene(const GameEventArgs& e);
    void ChangeMainScene();

private:
    Subscriptions m_subs;
};

} // namespace hs
