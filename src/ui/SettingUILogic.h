#pragma once
// The settings screen (SettingUI): quit the game, go back to the save-slot list, or
// close. Both leaving actions ask first; quitting writes the current save once more.
//
// Layout: {"type": "SettingUILogic", "m_exitBtn": "Panel/ExitBtn",
//          "m_returnBtn": "Panel/ReturnBtn", "m_closeBtn": "Panel/CloseBtn"}
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Button;

class SettingUILogic : public UGuiForm {
public:
    static constexpr const char* DialogTitle = "提示";
    static constexpr const char* ExitMessage = "确定要退出游戏吗？";
    static constexpr const char* ReturnMessage = "确定要重新选择存档吗？";

    void OnExitClick();
    void OnReturnClick();
    void OnCloseClick();

    Button* ExitButton() const { return m_exitBtn; }
    Button* ReturnButton() const { return m_returnBtn; }
    Button* CloseButton() const { return m_closeBtn; }

    void OnInit(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "SettingUILogic"; }

private:
    std::string m_exitPath = "Panel/ExitBtn", m_returnPath = "Panel/ReturnBtn", m_closePath = "Panel/CloseBtn";
    Button* m_exitBtn = nullptr;
    Button* m_returnBtn = nullptr;
    Button* m_closeBtn = nullptr;
};

} // namespace hs
