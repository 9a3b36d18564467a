/*
 * Connects the bubble game's screen to its manager. OnInit finds the parts by path and hooks up
 * the buttons; a part that is not found stays null, and its users test for that. The manager
 * pushes time, score and requests for the next bubble in, while the buttons set its pause flag or
 * fire events for others to act on. The next shots live in two controls, the preview and the
 * waiting bubble, and Deal passes the colour from one to the other.
 */
#include "bubble/BubbleGameUILogic.h"

#include "bubble/BubbleControls.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleSound.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/find_part.h"
#include "platform/ui/label.h"
#include "shell/GameEvents.h"

#include <nlohmann/json.hpp>

namespace hs::bubble {

// A missing or non-string key leaves the default path in place.
void BubbleGameUILogic::Load(const nlohmann::json& j) {
    auto read = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    read("m_pauseBtn", m_pausePath);
    read("TimeText", m_timePath);
    read("PlayerScoreText", m_scorePath);
    read("m_randomBubble", m_randomPath);
    read("m_waitingBubble", m_waitingPath);
    read("PausePanel", m_pausePanelPath);
    read("GameOverPanel", m_gameOverPanelPath);
}

// Order matters here: the parts are found first, then the panels resolve their own, and only then
// are listeners added, because those lines read the panels' button pointers.
void BubbleGameUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_pauseBtn = FindPart<Button>(root, m_pausePath);
    TimeText = FindPart<Label>(root, m_timePath);
    PlayerScoreText = FindPart<Label>(root, m_scorePath);
    m_randomBubble = FindPart<RandomBubble>(root, m_randomPath);
    m_waitingBubble = FindPart<WaitingBubble>(root, m_waitingPath);
    PausePanelObject = FindPartObject(root, m_pausePanelPath);
    GameOverPanelObject = FindPartObject(root, m_gameOverPanelPath);
    if (PausePanelObject) m_pausePanel = PausePanelObject->GetComponent<PausePanel>();
    if (GameOverPanelObject) m_gameOverPanel = GameOverPanelObject->GetComponent<GameOverPanel>();
    if (m_pausePanel) m_pausePanel->Resolve();
    if (m_gameOverPanel) m_gameOverPanel->Resolve();

    if (m_pauseBtn) m_pauseBtn->onClick.AddListener([this] { OnPauseClick(); });
    if (m_pausePanel && m_pausePanel->m_continueBtn) m_pausePanel->m_continueBtn->onClick.AddListener([this] { OnContinueClick(); });
    if (m_pausePanel && m_pausePanel->m_exitBtn) m_pausePanel->m_exitBtn->onClick.AddListener([this] { OnExitClick(); });
    if (m_gameOverPanel && m_gameOverPanel->m_exitBtn) m_gameOverPanel->m_exitBtn->onClick.AddListener([this] { OnExitClick(); });
    if (m_gameOverPanel && m_gameOverPanel->m_againBtn) m_gameOverPanel->m_againBtn->onClick.AddListener([this] { OnAgainClick(); });
    // A plain assignment, so setting it again replaces the handler, where AddListener adds one.
    if (m_randomBubble) m_randomBubble->onTap = [this] { SwapNext(); };
    // Nothing to shoot before the first deal.
    if (m_waitingBubble) m_waitingBubble->gameObject().SetActive(false);
    // Being inactive also blocks SwapNext, which checks for it.
    if (m_randomBubble) m_randomBubble->gameObject().SetActive(false);
}

void BubbleGameUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // Through the world camera: the waiting bubble's place is the launch point.
    if (m_CachedCanvas) m_CachedCanvas->renderMode = CanvasRenderMode::Camera;
    OpenInit();
}

// Puts the screen back to its starting look on opening, so the panels and numbers of an earlier
// game do not show.
void BubbleGameUILogic::OpenInit() {
    if (GameOverPanelObject) GameOverPanelObject->SetActive(false);
    if (PausePanelObject) PausePanelObject->SetActive(false);
    SetTimeText("0");
    SetPlayerScoreText("0");
}

// Takes the final score as an argument because the running display climbs a point at a time and
// may still lag behind. The pause panel is closed so that it does not stay up beside the result.
void BubbleGameUILogic::OnGameOver(int score) {
    if (PausePanelObject) PausePanelObject->SetActive(false);
    if (GameOverPanelObject) GameOverPanelObject->SetActive(true);
    if (!m_gameOverPanel) return;
    if (m_gameOverPanel->m_scoreText) m_gameOverPanel->m_scoreText->SetText(std::to_string(score));
    BubbleGameManager* m = Game();
    // With no game bound the result is empty, which reads as time having run out.
    if (m_gameOverPanel->m_reasonText) m_gameOverPanel->m_reasonText->SetText(EndReasonText(m ? m->EndResult() : std::nullopt));
}

// An empty result means the clock ended the game. The last return covers a value outside the
// listed cases.
const char* BubbleGameUILogic::EndReasonText(std::optional<LevelResult> result) {
    if (!result) return "时间到！";
    switch (*result) {
    case LevelResult::Pass: return "泡泡全部消除，历练通过！";
    case LevelResult::FailToFindNode: return "泡泡找不到停靠的位置了";
    case LevelResult::FailToMoveDown: return "泡泡碰到了底线";
    }
    return "时间到！";
}

void BubbleGameUILogic::SwapNext() {
    // Only a bubble in hand: not mid-drag, not in flight, not before the first deal.
    if (!m_waitingBubble || !m_randomBubble || !m_waitingBubble->InHand() || !m_randomBubble->gameObject().ActiveSelf())
        return;
    BubbleGameManager* m = Game();
    // The clock can end the game while a bubble is still in hand; a swap then does nothing.
    if (m && m->gameOver) return;
    PlayUISound(Sounds::Click);
    // Saved first because Respawn overwrites it. With red in hand and blue in the preview, the
    // hand gets blue and Show puts red in the preview; Respawn there would draw a new colour
    // instead.
    const BubbType held = m_waitingBubble->BubbType;
    m_waitingBubble->Respawn(m_randomBubble->BubbType);
    m_randomBubble->Show(held);
}

void BubbleGameUILogic::SetTimeText(const std::string& text) {
    if (TimeText) TimeText->SetText(text);
}

void BubbleGameUILogic::SetPlayerScoreText(const std::string& text) {
    if (PlayerScoreText) PlayerScoreText->SetText(text);
}

// Waits a frame, then hands the preview's colour to the waiting bubble before the preview draws a
// new one. The other way round, the player would get a colour never shown as next.
Routine BubbleGameUILogic::Deal() {
    co_await NextFrame{};
    if (m_waitingBubble && m_randomBubble) m_waitingBubble->Respawn(m_randomBubble->BubbType);
    if (m_randomBubble) m_randomBubble->Respawn();
}

// Draws a fresh preview at once, and the deal a frame later moves that colour into the hand. The
// first shot of a stage is therefore the colour shown here.
void BubbleGameUILogic::Reset() {
    if (m_randomBubble) m_randomBubble->Respawn();
    // A new stage takes the bubble out of the player's hand until the deal.
    if (m_waitingBubble) m_waitingBubble->Hide();
    engine().routines.Start(gameObject().Life(), Deal());
}

// The deal between shots: unlike Reset it keeps the preview, which the player has already seen as
// the next bubble.
void BubbleGameUILogic::SpawnWaitBubble() { engine().routines.Start(gameObject().Life(), Deal()); }

void BubbleGameUILogic::OnPauseClick() {
    PlayUISound(Sounds::Click);
    StopMusic();
    // UpdateGame returns early while this is set, which stops the clock and the score display.
    if (BubbleGameManager* m = Game()) m->m_Pause = true;
    if (PausePanelObject) PausePanelObject->SetActive(true);
}

// Undoes OnPauseClick: music back on, panel closed, clock running again from where it stood.
void BubbleGameUILogic::OnContinueClick() {
    PlayUISound(Sounds::Confirm);
    PlayBubbleMusic();
    if (PausePanelObject) PausePanelObject->SetActive(false);
    if (BubbleGameManager* m = Game()) m->m_Pause = false;
}

// Only announces the wish to leave; closing the screen is up to whoever handles the event.
void BubbleGameUILogic::OnExitClick() {
    PlayUISound(Sounds::Close);
    engine().events.Fire<ReturnMainSceneEvent>(this);
}

// Resets nothing itself: the panels and scores stay as they are until the event's listeners act.
void BubbleGameUILogic::OnAgainClick() {
    PlayUISound(Sounds::Confirm);
    engine().events.Fire<BubbleGameAgainEvent>(this);
}

} // namespace hs::bubble
