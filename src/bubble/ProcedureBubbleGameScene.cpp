/*
 * Runs the bubble scene as one state of the procedure machine. Entering subscribes to events, asks
 * for the screen and looks up the manager. The game starts only when the open-success event brings
 * the screen; that sets m_isReady, which lets OnUpdate step the manager. Later events save a
 * result, restart the game or leave. Manager and screen are held in handles that go empty with
 * their objects, so each use tests them.
 */
#include "bubble/ProcedureBubbleGameScene.h"

#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleGameUILogic.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/button.h"
#include "player/ArchiveComponent.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UIExtension.h"

namespace hs {

void ProcedureBubbleGameScene::OnEnter(ProcedureManager& owner) {
    m_isReady = false;
    m_procedureOwner = &owner;
    m_BubbleGameManeger.reset();
    m_bubbleGameUILogic.reset();
    m_subs.Bind(&GameEntry::Event());
    m_subs.Clear();
    m_subs.Subscribe(OpenUIFormSuccessEventArgs::EventId, [this](const void*, const GameEventArgs& e) { OnOpenUIFormSuccess(e); });
    m_subs.Subscribe(ReturnMainSceneEvent::EventId, [this](const void*, const GameEventArgs& e) { OnReturnMainScene(e); });
    m_subs.Subscribe(BubbleGameOverEvent::EventId, [this](const void*, const GameEventArgs& e) { OnBubbleGameOver(e); });
    m_subs.Subscribe(BubbleGameAgainEvent::EventId, [this](const void*, const GameEventArgs& e) { OnBubbleGameAgain(e); });
    // Leaving the app mid-round pauses it as the pause button does, so no call loses the round.
    m_subs.On<AppBackgroundEvent>([this](const void*, const AppBackgroundEvent& e) {
        // Before the screen is open there is no round to pause, and a round that is over or
        // already paused is left alone.
        bubble::BubbleGameManager* m = m_isReady ? m_BubbleGameManeger.get() : nullptr;
        bubble::BubbleGameUILogic* ui = m_bubbleGameUILogic.get();
        if (e.InBackground && m && !m->gameOver && !m->m_Pause && ui && ui->m_pauseBtn) ui->m_pauseBtn->Click();
    });
    UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::BubbleGameUI, this);
    GameObject* obj = GameEntry::Objects().FindWithTag("BubbleGameManager");
    if (obj) m_BubbleGameManeger = obj->GetComponent<bubble::BubbleGameManager>();
    if (!m_BubbleGameManeger) Log::Error("泡泡游戏管理器为空");
}

void ProcedureBubbleGameScene::OnUpdate(ProcedureManager&, float, float) {
    // The game's clock counts every frame, on screen or not.
    GameEntry::Base().KeepAwake();
    if (m_isReady && m_BubbleGameManeger) m_BubbleGameManeger->UpdateGame();
}

void ProcedureBubbleGameScene::OnOpenUIFormSuccess(const GameEventArgs& args) {
    const auto& e = static_cast<const OpenUIFormSuccessEventArgs&>(args);
    // Other forms raise this event too; the user data given to OpenUIForm picks out this
    // procedure's own screen.
    if (!(e.UserData == this) || !m_BubbleGameManeger || !e.UIForm) return;
    auto* logic = dynamic_cast<bubble::BubbleGameUILogic*>(e.UIForm->Logic());
    if (!logic) {
        Log::Error("The bubble screen has no BubbleGameUILogic.");
        return;
    }
    m_bubbleGameUILogic = logic;
    // The manager gets its screen before the game starts, and m_isReady comes last so that
    // OnUpdate cannot step a game that has not started.
    m_BubbleGameManeger->SetUILogic(logic);
    m_BubbleGameManeger->StartGame();
    m_isReady = true;
}

void ProcedureBubbleGameScene::OnBubbleGameOver(const GameEventArgs& args) {
    const auto& e = static_cast<const BubbleGameOverEvent&>(args);
    if (m_bubbleGameUILogic) m_bubbleGameUILogic->OnGameOver(e.m_Score);
    if (ArchiveComponent* archive = GameEntry::Archive()) {
        // The score is passed on unchanged as experience: a score of 120 hands over 120.
        archive->AddFightExp("Fire", e.m_Score);
        archive->BubbleGameComplate();
    } else {
        Log::Error("No archive to save the bubble game's score {0}.", e.m_Score);
    }
}

void ProcedureBubbleGameScene::OnBubbleGameAgain(const GameEventArgs&) {
    // OpenInit hides the result panel first. m_isReady is still true from the first start, so the
    // next OnUpdate steps the new game.
    if (m_bubbleGameUILogic) m_bubbleGameUILogic->OpenInit();
    if (m_BubbleGameManeger) m_BubbleGameManeger->StartGame();
}

void ProcedureBubbleGameScene::OnReturnMainScene(const GameEventArgs&) { ChangeMainScene(); }

void ProcedureBubbleGameScene::ChangeMainScene() {
    if (!m_procedureOwner) return;
    m_procedureOwner->SetData(Constant::NextSceneId, Constant::Scene::MainSceneId);
    m_procedureOwner->ChangeState<ProcedureChangeScene>();
}

void ProcedureBubbleGameScene::OnLeave(ProcedureManager&, bool isShutdown) {
    // Subscriptions go first, so that closing the form cannot call back into a procedure that is
    // leaving.
    m_subs.Clear();
    m_isReady = false;
    if (m_bubbleGameUILogic) m_bubbleGameUILogic->Close(isShutdown);
    m_bubbleGameUILogic.reset();
    if (m_BubbleGameManeger) m_BubbleGameManeger->SetUILogic(nullptr);
    m_BubbleGameManeger.reset();
}

} // namespace hs
