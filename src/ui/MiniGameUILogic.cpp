/*
 * Runs the mini-game menu. Set-up first finds the two entries, then lets each entry find its own
 * parts, and only then wires the buttons. Choosing an entry swaps which introduction is visible;
 * entering one closes the menu and fires MiniGameStartEvent with the game's name, so the menu
 * itself starts no game.
 */
#include "ui/MiniGameUILogic.h"
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {


// Accepts a missing entry or introduction, so a layout with one entry still works for the other.
void SetShown(MiniGameBaseComponent* entry, bool on) {
    if (entry && entry->IntroduceObj) entry->IntroduceObj->SetActive(on);
}

} // namespace

void MiniGameBaseComponent::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "ChoiceBtn", m_choicePath, "MiniGameBaseComponent");
    fields::ReadString(fields, "EnterBtn", m_enterPath, "MiniGameBaseComponent");
    fields::ReadString(fields, "IntroduceObj", m_introPath, "MiniGameBaseComponent");
}

// Paths are relative to the entry's own object, so both entries can use the same names for their
// parts.
void MiniGameBaseComponent::FindParts() {
    GameObject& obj = gameObject();
    ChoiceBtn = FindPart<Button>(obj, m_choicePath);
    EnterBtn = FindPart<Button>(obj, m_enterPath);
    IntroduceObj = FindPartObject(obj, m_introPath);
}

void MiniGameUILogic::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_closeBtn", m_closePath, "MiniGameUILogic");
    fields::ReadString(fields, "m_fireGame", m_firePath, "MiniGameUILogic");
    fields::ReadString(fields, "m_iceGame", m_icePath, "MiniGameUILogic");
}

void MiniGameUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_closeBtn = FindPart<Button>(root, m_closePath);
    m_fireGame = FindPart<MiniGameBaseComponent>(root, m_firePath);
    m_iceGame = FindPart<MiniGameBaseComponent>(root, m_icePath);
    // Must run before the listeners below are added: until then ChoiceBtn and EnterBtn are null
    // and the buttons would be left without an action.
    if (m_fireGame) m_fireGame->FindParts();
    if (m_iceGame) m_iceGame->FindParts();

    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close();
        });
    if (m_fireGame && m_fireGame->ChoiceBtn)
        m_fireGame->ChoiceBtn->onClick.AddListener([this] { Choose(m_fireGame, m_iceGame); });
    if (m_iceGame && m_iceGame->ChoiceBtn)
        m_iceGame->ChoiceBtn->onClick.AddListener([this] { Choose(m_iceGame, m_fireGame); });
    if (m_fireGame && m_fireGame->EnterBtn)
        m_fireGame->EnterBtn->onClick.AddListener([this] { Enter(LinkGameName); });
    if (m_iceGame && m_iceGame->EnterBtn)
        m_iceGame->EnterBtn->onClick.AddListener([this] { Enter(BubbleGameName); });
}

void MiniGameUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // The match-3 entry is the one chosen whenever the menu opens.
    SetShown(m_fireGame, true);
    // Needed on a reused form, which may have been closed with this introduction showing. No click
    // sound here, unlike in Choose.
    SetShown(m_iceGame, false);
}

void MiniGameUILogic::Choose(MiniGameBaseComponent* shown, MiniGameBaseComponent* hidden) {
    PlayUISound(UISoundId::Click);
    SetShown(shown, true);
    SetShown(hidden, false);
}

// Both callers pass a constant literal, so the pointer stays valid however long the event keeps
// it.
void MiniGameUILogic::Enter(const char* gameName) {
    PlayUISound(UISoundId::Click);
    // The menu is told to close before the event goes out, so whoever starts the game finds that
    // already requested.
    Close();
    GameEntry::Event().Fire<MiniGameStartEvent>(this, gameName);
}

} // namespace hs
