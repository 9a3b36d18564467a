/*
 * Finds the enter button once at set-up and, on a click, opens the save-slot list and marks the
 * login procedure as entered. The procedure arrives with the open data and is dropped on close, so
 * the form holds it just between the two. The layout paths have to be loaded before set-up looks
 * for the button.
 */
#include "ui/LoginUILogic.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "shell/UISoundId.h"

namespace hs {

void LoginUILogic::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_enter", m_enterPath, "LoginUILogic");
}

void LoginUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    m_enter = FindPart<Button>(gameObject(), m_enterPath);
    if (m_enter) m_enter->onClick.AddListener([this] { LoginClick(); });
}

void LoginUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // The open data carries a pointer to the procedure, and this is the address of that pointer,
    // so both levels are tested before a click may use it.
    ProcedureLogin* const* procedure = userData.As<ProcedureLogin*>();
    m_procedureLogin = procedure ? *procedure : nullptr;
    if (!m_procedureLogin) Log::Error("ProcedureLogin is invalid when open loginUI.");
}

void LoginUILogic::OnClose(bool isShutdown, const UserData& userData) {
    m_procedureLogin = nullptr;
    UGuiForm::OnClose(isShutdown, userData);
}

void LoginUILogic::LoginClick() {
    PlayUISound(UISoundId::Click);
    UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::ArchiveUI);
    // Opened without the procedure there is no one to remember the entry; the list still
    // opens, so the player is not stuck on this screen.
    if (!m_procedureLogin) {
        Log::Warning("LoginUI: no login procedure to tell that the player has entered.");
        return;
    }
    m_procedureLogin->m_logined = true;
}

} // namespace hs
