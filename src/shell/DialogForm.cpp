/*
 * Runs a dialog whose parts are named by its layout. Load keeps the paths, OnInit turns them into
 * part pointers and hooks up the buttons, and OnOpen copies the caller's parameters into the form.
 * A button press goes through Answer, which runs the matching callback and then closes the form.
 * OnClose puts mode, texts and callbacks back to their defaults, so nothing of one opening reaches
 * the next.
 */
#include "shell/DialogForm.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {



// Skips null entries, since OnInit stores its lookup results unchecked.
void SetAll(const std::vector<Label*>& labels, const std::string& text) {
    for (Label* l : labels)
        if (l) l->SetText(text);
}

} // namespace

void DialogForm::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_TitleText", m_titlePath, "DialogForm");
    fields::ReadString(fields, "m_MessageText", m_messagePath, "DialogForm");
    fields::ReadStrings(fields, "m_ModeObjects", m_modePaths, "DialogForm");
    fields::ReadStrings(fields, "m_ConfirmTexts", m_confirmPaths, "DialogForm");
    fields::ReadStrings(fields, "m_CancelTexts", m_cancelPaths, "DialogForm");
    fields::ReadStrings(fields, "m_OtherTexts", m_otherPaths, "DialogForm");
    fields::ReadStrings(fields, "confirmButtons", m_confirmButtonPaths, "DialogForm");
    fields::ReadStrings(fields, "cancelButtons", m_cancelButtonPaths, "DialogForm");
    fields::ReadStrings(fields, "otherButtons", m_otherButtonPaths, "DialogForm");
}

void DialogForm::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    if (!m_titlePath.empty()) m_TitleText = FindPart<Label>(root, m_titlePath);
    if (!m_messagePath.empty()) m_MessageText = FindPart<Label>(root, m_messagePath);
    // A null result is stored too, so positions stay tied to modes: the third path belongs to mode
    // 3 even when the second finds nothing.
    for (const auto& p : m_modePaths) m_ModeObjects.push_back(FindPartObject(root, p));
    for (const auto& p : m_confirmPaths) m_ConfirmTexts.push_back(FindPart<Label>(root, p));
    for (const auto& p : m_cancelPaths) m_CancelTexts.push_back(FindPart<Label>(root, p));
    for (const auto& p : m_otherPaths) m_OtherTexts.push_back(FindPart<Label>(root, p));
    // Adds one listener per button found; the member pointer selects the handler. OnOpen adds
    // none, so reopening the form does not stack listeners.
    auto bind = [&](const std::vector<std::string>& paths, void (DialogForm::*fn)()) {
        for (const auto& p : paths)
            if (Button* b = FindPart<Button>(root, p)) b->onClick.AddListener([this, fn] { (this->*fn)(); });
    };
    bind(m_confirmButtonPaths, &DialogForm::OnConfirmButtonClick);
    bind(m_cancelButtonPaths, &DialogForm::OnCancelButtonClick);
    bind(m_otherButtonPaths, &DialogForm::OnOtherButtonClick);
    RefreshDialogMode();
    RefreshTexts({}, {}, {});
}

void DialogForm::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const DialogParams* p = userData.As<DialogParams>();
    // Without parameters the form stays open in its default state, with no callbacks set.
    if (!p) {
        Log::Warning("DialogParams is invalid.");
        return;
    }
    m_DialogMode = p->Mode;
    RefreshDialogMode();
    if (m_TitleText) m_TitleText->SetText(p->Title);
    if (m_MessageText) m_MessageText->SetText(p->Message);
    // Remembered so that OnClose resumes the game only when this dialog paused it.
    m_PauseGame = p->PauseGame;
    if (m_PauseGame) engine().PauseGame();
    m_UserData = p->UserData;
    m_OnClickConfirm = p->OnClickConfirm;
    m_OnClickCancel = p->OnClickCancel;
    m_OnClickOther = p->OnClickOther;
    RefreshTexts(p->ConfirmText, p->CancelText, p->OtherText);
}

void DialogForm::OnClose(bool isShutdown, const UserData& userData) {
    // Must run before m_PauseGame is reset below, or the pause would never be undone.
    if (m_PauseGame) engine().ResumeGame();
    m_DialogMode = 1;
    if (m_TitleText) m_TitleText->SetText({});
    if (m_MessageText) m_MessageText->SetText({});
    m_PauseGame = false;
    m_UserData.clear();
    RefreshDialogMode();
    RefreshTexts({}, {}, {});
    m_OnClickConfirm = nullptr;
    m_OnClickCancel = nullptr;
    m_OnClickOther = nullptr;
    UGuiForm::OnClose(isShutdown, userData);
}

// Modes count from 1 and the list from 0, so mode 2 shows entry 1.
void DialogForm::RefreshDialogMode() {
    // Only the row of the mode shows; a mode without a row shows none.
    for (std::size_t i = 0; i < m_ModeObjects.size(); ++i)
        if (m_ModeObjects[i]) m_ModeObjects[i]->SetActive(static_cast<int>(i) + 1 == m_DialogMode);
}

// An empty text selects the default, so a caller can't ask for a blank button.
void DialogForm::RefreshTexts(const std::string& confirm, const std::string& cancel, const std::string& other) {
    SetAll(m_ConfirmTexts, confirm.empty() ? DefaultConfirmText : confirm);
    SetAll(m_CancelTexts, cancel.empty() ? DefaultCancelText : cancel);
    SetAll(m_OtherTexts, other.empty() ? DefaultOtherText : other);
}

// Shared by the three buttons, which differ in the sound and in the callback member that "which"
// points to.
void DialogForm::Answer(int sound, DialogParams::Callback DialogForm::*which) {
    PlayUISound(sound);
    // Closing resets the callbacks: keep what this press needs first.
    DialogParams::Callback cb = this->*which;
    // A copy, because the callback receives a reference and a close during the call would clear
    // m_UserData.
    const std::string userData = m_UserData;
    // Read before the callback runs, so CloseNow gets the id of the opening that was answered; 0
    // stands for no form.
    const int serialId = Form() ? Form()->SerialId() : 0;
    if (cb) cb(userData);
    CloseNow(serialId);
}

void DialogForm::OnConfirmButtonClick() { Answer(UISoundId::Confirm, &DialogForm::m_OnClickConfirm); }
void DialogForm::OnCancelButtonClick() { Answer(UISoundId::Close, &DialogForm::m_OnClickCancel); }
void DialogForm::OnOtherButtonClick() { Answer(UISoundId::Click, &DialogForm::m_OnClickOther); }

} // namespace hs
