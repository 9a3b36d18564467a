#pragma once
// The match-3 screen (form LinkGameUI): time left, shown score, the pause button, the
// pause panel (continue, exit) and the result panel (again, exit, final score).
//
// Layout fields, paths from the form's root:
//   {"type": "LinkGameUILogic", "m_pauseBtn": "Top/Pause", "TimeText": "Top/Time/Value",
//    "PlayerScoreText": "Top/Score/Value", "PausePanel": "PausePanel", "GameOverPanel": "GameOverPanel"}
// and on the panels' own objects:
//   {"type": "LinkGamePausePanel", "m_continueBtn": "Card/Continue", "m_exitBtn": "Card/Exit"}
//   {"type": "LinkGameOverPanel", "m_againBtn": "Card/Again", "m_exitBtn": "Card/Exit", "m_scoreText": "Card/Score",
//    "m_reasonText": "Card/Reason"}
// The form is opened with its procedure (ProcedureLinkGameScene*) as user data; the
// board is reached through it.
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "shell/UGuiForm.h"

#include <cstdint>

#include <string>

namespace hs {

class Button;
class Label;
class LinkGameManager;
class ProcedureLinkGameScene;

class PausePanel : public Component {
public:
    Button* m_continueBtn = nullptr;
    Button* m_exitBtn = nullptr;

    void Resolve(GameObject& formRoot);
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LinkGamePausePanel"; }

private:
    std::string m_continuePath, m_exitPath;
};

class GameOverPanel : public Component {
public:
    Button* m_againBtn = nullptr;
    Button* m_exitBtn = nullptr;
    Label* m_scoreText = nullptr;
    Label* m_reasonText = nullptr;  // why the game ended: the clock, in this game

    void Resolve(GameObject& formRoot);
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LinkGameOverPanel"; }

private:
    std::string m_againPath, m_exitPath, m_scorePath, m_reasonPath;
};

class LinkGameUILogic : public UGuiForm {
public:
    Button* m_pauseBtn = nullptr;
    Label* TimeText = nullptr;
    Label* PlayerScoreText = nullptr;
    GameObject* PausePanel = nullptr;
    GameObject* GameOverPanel = nullptr;
    hs::PausePanel* m_pausePanel = nullptr;
    hs::GameOverPanel* m_gameOverPanel = nullptr;

    // Hides both panels and shows "0" for time and score.
    void OpenInit();
    // The result panel with the final score.
    void OnGameOver(int score);

    // A short message over the board (the reshuffle), gone after NoticeSeconds.
    static constexpr float NoticeSeconds = 2.0f;
    GameObject* Notice = nullptr;
    Label* NoticeText = nullptr;
    void ShowNotice(const std::string& text);

    // The board of the procedure that opened the screen; null when there is none.
    LinkGameManager* Board() const;

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LinkGameUILogic"; }

private:
    void OnPauseClick();
    void OnContinueClick();
    void OnExitClick();
    void OnAgainClick();
    Routine HideNoticeLater(std::uint64_t serial);

    ProcedureLinkGameScene* m_procedure = nullptr;
    std::string m_pausePath, m_timePath, m_scorePath, m_pausePanelPath, m_gameOverPanelPath;
    std::string m_noticePath, m_noticeTextPath;
    std::uint64_t m_noticeSerial = 0;
};

} // namespace hs
