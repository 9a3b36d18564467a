/*
 * Asks for the name of a new save and creates it. Load takes the part paths from the layout data,
 * so it must run before OnInit, which looks the parts up and wires the two buttons. Confirming
 * normalises the typed name, refuses an empty or already used one with a tip on the form, and
 * otherwise adds the save, closes and fires ArchiveAddEvent.
 */
#include "ui/ArchiveCreateUILogic.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/input_field.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "player/ArchiveComponent.h"
#include "player/SlotNameForm.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UISoundId.h"

namespace hs {

void ArchiveCreateUILogic::Load(const nlohmann::json& fields) {
    const std::string where = "ArchiveCreateUILogic";
    fields::ReadString(fields, "m_cancel", m_cancelPath, where);
    fields::ReadString(fields, "m_enter", m_enterPath, where);
    fields::ReadString(fields, "m_nick", m_nickPath, where);
    fields::ReadString(fields, "m_tips", m_tipsPath, where);
}

void ArchiveCreateUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_cancel = FindPart<Button>(root, m_cancelPath);
    m_enter = FindPart<Button>(root, m_enterPath);
    m_nick = FindPart<InputField>(root, m_nickPath);
    m_tips = FindPart<Label>(root, m_tipsPath);
    // A positive limit set in the layout is kept; only zero or less is replaced by the default.
    if (m_nick && m_nick->characterLimit <= 0) m_nick->characterLimit = DefaultNameLimit;
    if (m_cancel) m_cancel->onPointerUp.AddListener([this] { OnCancelClick(); });
    if (m_enter) m_enter->onPointerUp.AddListener([this] { OnEnterClick(); });
}

void ArchiveCreateUILogic::OnCancelClick() {
    PlayUISound(UISoundId::Close);
    Close(true);
}

void ArchiveCreateUILogic::OnEnterClick() {
    PlayUISound(UISoundId::Confirm);
    if (!m_nick) {
        Log::Error("ArchiveCreateUI has no name input.");
        return;
    }
    // The field is still being edited when the press lands: take what is typed so far,
    // an unfinished IME composition aside. Names that look the same are one name, so
    // the name is kept trimmed and composed, and checked against look-alikes.
    const std::string name = SlotNameForm(m_nick->Text());
    // Tested after normalising, so a name of nothing but spaces is refused as empty too.
    if (name.empty()) {
        ShowTips(EmptyNameTips);
        return;
    }
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive) {
        Log::Error("ArchiveCreateUI: no save-archive component.");
        return;
    }
    // The look-alike test runs first and stops the chain, so AddNewArchive is not called for a
    // name that is already taken. If adding fails, the same tip is shown.
    if (!archive->m_archiveInfo.FindLookAlike(name) && archive->m_archiveInfo.AddNewArchive(name)) {
        // The form is closed before the event fires, so listeners run after the close request.
        Close(true);
        GameEntry::Event().Fire<ArchiveAddEvent>(this);
        return;
    }
    ShowTips(ExistNameTips);
}

// The text is set before the label is activated, so no older tip shows. A later refusal simply
// replaces the text.
void ArchiveCreateUILogic::ShowTips(const char* text) {
    if (!m_tips) return;
    m_tips->SetText(text);
    m_tips->gameObject().SetActive(true);
}

} // namespace hs
