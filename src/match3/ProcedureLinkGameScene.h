#pragma once
// The match-3 procedure: entered once the match-3 scene has loaded. Opens the screen,
// starts the board, steps the clock once the screen is bound, saves each result as
// "Fire" experience and one completed game, and leaves for the main scene on exit.
#include "platform/core/event_bus.h"
#include "shell/ProcedureBase.h"

namespace hs {

class LinkGameManager;
class LinkGameUILogic;
struct LinkGameOverEvent;
struct OpenUIFormSuccessEventArgs;

class ProcedureLinkGameScene : public GameProcedure {
public:
    LinkGameManager* m_LinkGameManeger = nullptr;
    LinkGameUILogic* m_linkGameUILogic = nullptr;
    ProcedureManager* m_procedureOwner = nullptr;
    bool m_ready = false;

    bool UseNativeDialog() const override { return false; }
    const char* Name() const override { return "ProcedureLinkGameScene"; }

    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;

    void OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e);
    void OnLinkGameOver(const LinkGameOverEvent& e);
    void OnLinkGameAgain();
    void OnReturnMainScene();
    void ChangeMainScene();

private:
    Subscriptions m_subscriptions;
};

} // namespace hs
