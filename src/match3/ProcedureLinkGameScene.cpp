/*
 * Runs the match-3 scene from entry to exit and joins board, screen and save. OnEnter subscribes
 * to the events, requests the form and starts the board. The form arrives through
 * OnOpenUIFormSuccess; OnUpdate then binds it to the board and, from the next frame on, updates
 * the board. Game over, again and return come in as events, and OnLeave drops the subscriptions,
 * the form and the board pointer.
 */
#include "match3/ProcedureLinkGameScene.h"

#include "match3/LinkGameManager.h"
#include "match3/LinkGameUILogic.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/button.h"
#include "player/ArchiveComponent.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UIExtension.h"

namespace hs {

class ProcedureChangeScene;

void ProcedureLinkGameScene::OnEnter(ProcedureManager& owner) {
    m_procedureOwner = &owner;
    EngineServices& engine = GameEntry::Base();
    m_subscriptions.Bind(&engine.events);
    m_subscriptions.On<OpenUIFormSuccessEventArgs>([this](const void*, const OpenUIFormSuccessEventArgs& e) { OnOpenUIFormSuccess(e); });
    m_subscriptions.On<ReturnMainSceneEvent>([this](const void*, const ReturnMainSceneEvent&) { OnReturnMainScene(); });
    m_subscriptions.On<LinkGameOverEvent>([this](const void*, const LinkGameOverEvent& e) { OnLinkGameOver(e); });
    m_subscriptions.On<LinkGameAgainEvent>([this](const void*, const LinkGameAgainEvent&) { OnLinkGameAgain(); });
    // Leaving the app mid-round pauses it as the pause button does, so no call loses the round.
    m_subscriptions.On<AppBackgroundEvent>([this](const void*, const AppBackgroundEvent& e) {
        // Only a bound, running and unpaused round is paused. Going through the button's Click
        // stops the music and shows the pause panel as well as setting m_Pause.
        LinkGameManager* b = m_ready ? m_LinkGameManeger : nullptr;
        if (e.InBackground && b && !b->gameOver && !b->m_Pause && m_linkGameUILogic && m_linkGameUILogic->m_pauseBtn)
            m_linkGameUILogic->m_pauseBtn->Click();
    });
    // Requested after subscribing, so the success event cannot be missed. Passing this serves
    // twice: the form's OnInit takes its procedure from it, and OnOpenUIFormSuccess recognises its
    // own form by it.
    UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::LinkGameUI, this);
    m_LinkGameManeger = nullptr;
    if (GameObject* o = engine.world.FindWithTag("LinkGameGird")) m_LinkGameManeger = o->GetComponent<LinkGameManager>();
    if (!m_LinkGameManeger) {
        Log::Error("三消游戏管理器为空");
        return;
    }
    m_LinkGameManeger->StartUtil();
    m_ready = false;
}

void ProcedureLinkGameScene::OnUpdate(ProcedureManager&, float, float) {
    // The game's clock counts every frame, on screen or not.
    GameEntry::Base().KeepAwake();
    if (!m_LinkGameManeger) return;
    // Tried every frame until InitUI reports success, as the form pointer is null until the form
    // has opened. The board gets no UpdateUtil before that.
    if (!m_ready) m_ready = m_LinkGameManeger->InitUI(m_linkGameUILogic);
    else m_LinkGameManeger->UpdateUtil();
}

void ProcedureLinkGameScene::OnLeave(ProcedureManager&, bool isShutdown) {
    // Dropped first, so closing the form cannot call back into a procedure that is leaving.
    m_subscriptions.Clear();
    if (m_linkGameUILogic) {
        m_linkGameUILogic->Close(isShutdown);
        m_linkGameUILogic = nullptr;
    }
    // The board goes with its scene.
    m_LinkGameManeger = nullptr;
    m_ready = false;
}

void ProcedureLinkGameScene::OnOpenUIFormSuccess(const OpenUIFormSuccessEventArgs& e) {
    // The event can concern other forms too; only the one opened with this procedure as user data
    // is taken. A form with a different logic class leaves the pointer null.
    if (!(e.UserData == this) || !e.UIForm) return;
    m_linkGameUILogic = dynamic_cast<LinkGameUILogic*>(e.UIForm->Logic());
}

void ProcedureLinkGameScene::OnLinkGameOver(const LinkGameOverEvent& e) {
    // The result is shown before the save is looked up, so the player sees the score even when
    // there is no save to add it to.
    if (m_linkGameUILogic) m_linkGameUILogic->OnGameOver(e.m_Score);
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive) {
        Log::Error("ProcedureLinkGameScene: no save to add the score {0} to.", e.m_Score);
        return;
    }
    archive->AddFightExp("Fire", e.m_Score);
    archive->LinkGameComplate();
}

void ProcedureLinkGameScene::OnLinkGameAgain() {
    // The display is reset before the board starts, so the reset cannot overwrite what the new
    // round shows. m_ready stays true, because the same form remains bound.
    if (m_linkGameUILogic) m_linkGameUILogic->OpenInit();
    if (m_LinkGameManeger) m_LinkGameManeger->StartUtil();
}

void ProcedureLinkGameScene::OnReturnMainScene() { ChangeMainScene(); }

void ProcedureLinkGameScene::ChangeMainScene() {
    if (!m_procedureOwner) return;
    // The target scene is stored before the state change, so it is already there when the next
    // procedure starts.
    m_procedureOwner->SetData(Constant::NextSceneId, Constant::Scene::MainSceneId);
    m_procedureOwner->ChangeState<ProcedureChangeScene>();
}

} // namespace hs
