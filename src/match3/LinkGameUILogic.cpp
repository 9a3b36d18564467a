/*
 * Binds the match-3 form to its widgets and turns clicks into board state or events. Load keeps
 * only path strings; OnInit looks them up, lets each panel find its own widgets and then attaches
 * the click handlers, so Load has to come first. OnOpen resets the display through OpenInit. Pause
 * and continue write m_Pause on the board directly, while exit and again only fire events that the
 * procedure answers.
 */
#include "match3/LinkGameUILogic.h"
#include "platform/ui/json_fields.h"

#include "match3/LinkGameManager.h"
#include "match3/ProcedureLinkGameScene.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/label.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/SoundExtension.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {

constexpr int kBackgroundMusicId = 2;
constexpr const char* TimeUpText = "时间到！";


// An empty path gives null without a search, which makes a part optional in the layout. Users of
// the result test it before touching it.
template <typename T>
T* PartOrNull(GameObject& root, const std::string& path) {
    return path.empty() ? nullptr : FindPart<T>(root, path);
}

void Show(GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

void SetText(Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

} // namespace

// ---- panels ----

void PausePanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_continueBtn", m_continuePath, "LinkGameUI");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "LinkGameUI");
}

// The form root is ignored on purpose: a panel's paths start at the panel's own object, so
// "Card/Continue" is looked up below the panel and not below the form.
void PausePanel::Resolve(GameObject&) {
    GameObject& self = gameObject();
    m_continueBtn = PartOrNull<Button>(self, m_continuePath);
    m_exitBtn = PartOrNull<Button>(self, m_exitPath);
}

void GameOverPanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_againBtn", m_againPath, "LinkGameUI");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "LinkGameUI");
    fields::ReadString(j, "m_scoreText", m_scorePath, "LinkGameUI");
    fields::ReadString(j, "m_reasonText", m_reasonPath, "LinkGameUI");
}

void GameOverPanel::Resolve(GameObject&) {
    GameObject& self = gameObject();
    m_againBtn = PartOrNull<Button>(self, m_againPath);
    m_exitBtn = PartOrNull<Button>(self, m_exitPath);
    m_scoreText = PartOrNull<Label>(self, m_scorePath);
    m_reasonText = PartOrNull<Label>(self, m_reasonPath);
}

// ---- the screen ----

void LinkGameUILogic::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_pauseBtn", m_pausePath, "LinkGameUI");
    fields::ReadString(j, "TimeText", m_timePath, "LinkGameUI");
    fields::ReadString(j, "PlayerScoreText", m_scorePath, "LinkGameUI");
    fields::ReadString(j, "PausePanel", m_pausePanelPath, "LinkGameUI");
    fields::ReadString(j, "GameOverPanel", m_gameOverPanelPath, "LinkGameUI");
    fields::ReadString(j, "Notice", m_noticePath, "LinkGameUI");
    fields::ReadString(j, "NoticeText", m_noticeTextPath, "LinkGameUI");
}

// Asks the procedure each time instead of keeping a copy, because the procedure sets its board
// pointer to null when it leaves the scene. Callers have to test the result.
LinkGameManager* LinkGameUILogic::Board() const { return m_procedure ? m_procedure->m_LinkGameManeger : nullptr; }

// Each call adds the click listeners again, so running it twice on one object would make a single
// click run its handler twice.
void LinkGameUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    // As gives a pointer to the stored pointer, hence the extra dereference. When it fails
    // m_procedure stays null, Board() returns null, and pausing still shows its panel but stops no
    // board.
    if (auto* const* p = userData.As<ProcedureLinkGameScene*>()) m_procedure = *p;
    else Log::Warning("LinkGameUI: opened without its procedure; the buttons reach no board.");
    GameObject& root = gameObject();
    m_pauseBtn = PartOrNull<Button>(root, m_pausePath);
    TimeText = PartOrNull<Label>(root, m_timePath);
    PlayerScoreText = PartOrNull<Label>(root, m_scorePath);
    PausePanel = m_pausePanelPath.empty() ? nullptr : FindPartObject(root, m_pausePanelPath);
    GameOverPanel = m_gameOverPanelPath.empty() ? nullptr : FindPartObject(root, m_gameOverPanelPath);
    Notice = m_noticePath.empty() ? nullptr : FindPartObject(root, m_noticePath);
    NoticeText = PartOrNull<Label>(root, m_noticeTextPath);
    // The member PausePanel hides the class of the same name, so the class needs hs:: here.
    // Resolve has to run before the listeners below are added, since they read the button pointers
    // it fills in.
    if (PausePanel && (m_pausePanel = PausePanel->GetComponent<hs::PausePanel>())) m_pausePanel->Resolve(root);
    if (GameOverPanel && (m_gameOverPanel = GameOverPanel->GetComponent<hs::GameOverPanel>())) m_gameOverPanel->Resolve(root);

    if (m_pauseBtn) m_pauseBtn->onClick.AddListener([this] { OnPauseClick(); });
    if (m_pausePanel) {
        if (m_pausePanel->m_continueBtn) m_pausePanel->m_continueBtn->onClick.AddListener([this] { OnContinueClick(); });
        if (m_pausePanel->m_exitBtn) m_pausePanel->m_exitBtn->onClick.AddListener([this] { OnExitClick(); });
    }
    if (m_gameOverPanel) {
        if (m_gameOverPanel->m_exitBtn) m_gameOverPanel->m_exitBtn->onClick.AddListener([this] { OnExitClick(); });
        if (m_gameOverPanel->m_againBtn) m_gameOverPanel->m_againBtn->onClick.AddListener([this] { OnAgainClick(); });
    }
}

void LinkGameUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    OpenInit();
}

void LinkGameUILogic::OpenInit() {
    Show(Notice, false);
    // Makes a hide routine that is still waiting stale: one started with 3 finds 4 here and leaves
    // the notice alone.
    ++m_noticeSerial;
    Show(GameOverPanel, false);
    Show(PausePanel, false);
    SetText(TimeText, "0");
    SetText(PlayerScoreText, "0");
}

void LinkGameUILogic::OnGameOver(int score) {
    Show(PausePanel, false);
    Show(GameOverPanel, true);
    if (m_gameOverPanel) {
        SetText(m_gameOverPanel->m_scoreText, std::to_string(score));
        // Only the clock ends this game; the same words as the bubble game's.
        SetText(m_gameOverPanel->m_reasonText, TimeUpText);
    }
}

void LinkGameUILogic::ShowNotice(const std::string& text) {
    SetText(NoticeText, text);
    Show(Notice, true);
    // Routines of older notices are not stopped, only outdated by the number. With notice 1 at 0 s
    // and notice 2 at 1.5 s, the first routine wakes at 2 s, sees 1 against 2 and does nothing;
    // the second hides the notice at 3.5 s.
    engine().routines.Start(gameObject().Life(), HideNoticeLater(++m_noticeSerial));
}

// The serial is taken by value, so the routine keeps the number of its own notice across the wait
// while m_noticeSerial moves on.
Routine LinkGameUILogic::HideNoticeLater(std::uint64_t serial) {
    co_await WaitSeconds{NoticeSeconds};
    // A newer notice keeps its own full time.
    if (serial == m_noticeSerial) Show(Notice, false);
}

// Also reached without a tap: the procedure clicks this button when the app goes to the
// background, so whatever pausing needs belongs here.
void LinkGameUILogic::OnPauseClick() {
    PlayUISound(UISoundId::Click);
    SoundExtension::StopMusic(GameEntry::Sound());
    if (LinkGameManager* b = Board()) b->m_Pause = true;
    Show(PausePanel, true);
}

// Pausing stopped the music outright, so it has to be started again by its id.
void LinkGameUILogic::OnContinueClick() {
    PlayUISound(UISoundId::Confirm);
    SoundExtension::PlayMusic(GameEntry::Sound(), kBackgroundMusicId);
    Show(PausePanel, false);
    if (LinkGameManager* b = Board()) b->m_Pause = false;
}

void LinkGameUILogic::OnExitClick() {
    PlayUISound(UISoundId::Close);
    engine().events.Fire<ReturnMainSceneEvent>(this);
}

// Nothing is reset here; the procedure answers the event by calling OpenInit, which hides the
// result panel, and then restarts the board.
void LinkGameUILogic::OnAgainClick() {
    PlayUISound(UISoundId::Confirm);
    engine().events.Fire<LinkGameAgainEvent>(this);
}

} // namespace hs
