/*
 * Connects three optional buttons on a form to their handlers. Load reads the paths from the
 * layout and OnInit looks the buttons up by them, so Load has to run first for the layout's paths
 * to count. Exit and return only open a dialog and do their work in its confirm callback; close
 * acts at once.
 */
#include "ui/SettingUILogic.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "player/ArchiveComponent.h"
#include "shell/DialogParams.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UIExtension.h"
#include "shell/UISoundId.h"

namespace hs {

void SettingUILogic::Load(const nlohmann::json& fields) {
    const std::string where = "SettingUILogic";
    fields::ReadString(fields, "m_exitBtn", m_exitPath, where);
    fields::ReadString(fields, "m_returnBtn", m_returnPath, where);
    fields::ReadString(fields, "m_closeBtn", m_closePath, where);
}

void SettingUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_exitBtn = FindPart<Button>(root, m_exitPath);
    m_returnBtn = FindPart<Button>(root, m_returnPath);
    m_closeBtn = FindPart<Button>(root, m_closePath);
    // A button that was not found stays null and gets no listener, so a layout may omit it. The
    // listeners hold a plain this and must not fire once the form is gone.
    if (m_exitBtn) m_exitBtn->onClick.AddListener([this] { OnExitClick(); });
    if (m_returnBtn) m_returnBtn->onClick.AddListener([this] { OnReturnClick(); });
    if (m_closeBtn) m_closeBtn->onClick.AddListener([this] { OnCloseClick(); });
}

void SettingUILogic::OnExitClick() {
    PlayUISound(UISoundId::Click);
    DialogParams params;
    params.Mode = 2;
    params.Title = DialogTitle;
    params.Message = ExitMessage;
    // The callback runs later, from the dialog: it reaches everything through the entry
    // point, not through this form.
    params.OnClickConfirm = [](const std::string&) {
        // The save comes before Shutdown; with no archive or no player it is skipped and the game
        // still quits.
        if (ArchiveComponent* archive = GameEntry::Archive(); archive && archive->HasPlayer()) archive->SavePlayerInfo();
        GameEntry::Base().Shutdown();
    };
    UIExtension::OpenDialog(GameEntry::UI(), std::move(params));
}

void SettingUILogic::OnReturnClick() {
    PlayUISound(UISoundId::Click);
    DialogParams params;
    params.Mode = 2;
    params.Title = DialogTitle;
    params.Message = ReturnMessage;
    params.OnClickConfirm = [](const std::string&) {
        // Looked up on confirm, since the form may have closed meanwhile; the event is fired even
        // when this is null.
        UGuiForm* form = UIExtension::GetUIForm(GameEntry::UI(), UIFormId::SettingUI);
        GameEntry::Event().Fire<ArchiveReturnEvent>(form);
        if (form) form->Close(true);
    };
    UIExtension::OpenDialog(GameEntry::UI(), std::move(params));
}

void SettingUILogic::OnCloseClick() {
    PlayUISound(UISoundId::Close);
    Close(true);
}

} // namespace hs
