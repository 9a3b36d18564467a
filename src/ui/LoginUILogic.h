#pragma once
// The login screen (LoginUI): one enter button that opens the save-slot list over it
// and tells the login procedure that the player has entered, so later visits to the
// login scene go straight to the list.
//
// Layout: {"type": "LoginUILogic", "m_enter": "Enter"} (path of the enter button).
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Button;
class ProcedureLogin;

class LoginUILogic : public UGuiForm {
public:
    void LoginClick();

    Button* EnterButton() const { return m_enter; }
    ProcedureLogin* Procedure() const { return m_procedureLogin; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LoginUILogic"; }

private:
    std::string m_enterPath = "Enter";
    Button* m_enter = nullptr;
    ProcedureLogin* m_procedureLogin = nullptr;
};

} // namespace hs
