#pragma once
// The bubble screen (UI form "BubbleGameUI"): clock and score labels, the pause button,
// the preview and the waiting bubble, the pause and game-over panels. Its canvas is
// drawn through the world camera, so the waiting bubble's place is the launch point.
//
// JSON (on the form's root): {"type": "BubbleGameUILogic", "m_pauseBtn": path,
//   "TimeText": path, "PlayerScoreText": path, "m_randomBubble": path,
//   "m_waitingBubble": path, "PausePanel": path, "GameOverPanel": path}
#include "bubble/BubbleScreen.h"
#include "bubble/GameConstant.h"
#include "shell/UGuiForm.h"

#include <optional>
#include <string>

namespace hs {
class Button;
class Label;
}

namespace hs::bubble {

class GameOverPanel;
class PausePanel;
class RandomBubble;
class WaitingBubble;

class BubbleGameUILogic : public UGuiForm, public BubbleScreen {
public:
    Button* m_pauseBtn = nullptr;
    Label* TimeText = nullptr;
    Label* PlayerScoreText = nullptr;
    RandomBubble* m_randomBubble = nullptr;
    WaitingBubble* m_waitingBubble = nullptr;
    GameObject* PausePanelObject = nullptr;
    GameObject* GameOverPanelObject = nullptr;
    bubble::PausePanel* m_pausePanel = nullptr;
    bubble::GameOverPanel* m_gameOverPanel = nullptr;

    // Resets the screen for a game: both panels hidden, both labels "0".
    void OpenInit();
    // The result panel: the score, and why the game ended (from the manager).
    void OnGameOver(int score);
    // Swaps the preview with the bubble in hand (a tap on the preview).
    void SwapNext();
    // The result panel's words for how a game ended; no result means the clock ran out.
    static const char* EndReasonText(std::optional<LevelResult> result);

    // BubbleScreen
    void Reset() override;
    void SpawnWaitBubble() override;
    void SetTimeText(const std::string& text) override;
    void SetPlayerScoreText(const std::string& text) override;

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "BubbleGameUILogic"; }

private:
    Routine Deal();
    void OnPauseClick();
    void OnContinueClick();
    void OnExitClick();
    void OnAgainClick();

    std::string m_pausePath = "Top/Pause", m_timePath = "Top/Time/Value", m_scorePath = "Top/Score/Value";
    std::string m_randomPath = "Shooter/RandomBubble", m_waitingPath = "Shooter/WaitingBubble";
    std::string m_pausePanelPath = "PausePanel", m_gameOverPanelPath = "GameOverPanel";
};

} // namespace hs::bubble
