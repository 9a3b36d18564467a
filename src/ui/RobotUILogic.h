#pragma once
// The robot tips panel (RobotUI): one text, given as a RobotUIParams by whoever opens it
// (the main menu's robot, the status screen, story segments).
//   {"type": "RobotUILogic", "m_closeBtn": "Panel/CloseBtn", "m_tipsText": "Panel/Bubble/Text"}
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Button;
class Label;

class RobotUILogic : public UGuiForm {
public:
    // Shown when the panel is opened without a text of its own.
    static constexpr const char* DefaultTips = "去按照你的主线前进吧！";

    Button* CloseBtn() const { return m_closeBtn; }
    Label* TipsText() const { return m_tipsText; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "RobotUILogic"; }

private:
    std::string m_closePath = "Panel/CloseBtn", m_textPath = "Panel/Bubble/Text";
    Button* m_closeBtn = nullptr;
    Label* m_tipsText = nullptr;
};

} // namespace hs
