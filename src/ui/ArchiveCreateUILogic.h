#pragma once
// The new-slot form (ArchiveCreateUI): the player types a slot name and confirms it.
// An empty name or one already in the list is refused with a hint and the form stays;
// an accepted one is added to the slot list (which writes it), the form closes and
// ArchiveAddEvent tells the list to rebuild. The input and the hint stay as they were
// between uses of the same form instance.
//
// Layout: {"type": "ArchiveCreateUILogic", "m_cancel": "Panel/Cancel", "m_enter": "Panel/Enter",
//          "m_nick": "Panel/Nick", "m_tips": "Panel/Tips"}
// The buttons act when a press on them is released.
#include "shell/UGuiForm.h"

#include <string>

namespace hs {

class Button;
class InputField;
class Label;

class ArchiveCreateUILogic : public UGuiForm {
public:
    static constexpr const char* EmptyNameTips = "请输入存档名";
    static constexpr const char* ExistNameTips = "该存档已存在，请重新输入";
    // Code points a slot name may have when the layout's field sets no limit of its own:
    // the name has to fit its list entry.
    static constexpr int DefaultNameLimit = 12;

    void OnEnterClick();
    void OnCancelClick();

    Button* CancelButton() const { return m_cancel; }
    Button* EnterButton() const { return m_enter; }
    InputField* NickInput() const { return m_nick; }
    Label* TipsText() const { return m_tips; }

    void OnInit(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ArchiveCreateUILogic"; }

private:
    void ShowTips(const char* text);

    std::string m_cancelPath = "Panel/Cancel", m_enterPath = "Panel/Enter";
    std::string m_nickPath = "Panel/Nick", m_tipsPath = "Panel/Tips";
    Button* m_cancel = nullptr;
    Button* m_enter = nullptr;
    InputField* m_nick = nullptr;
    Label* m_tips = nullptr;
};

} // namespace hs
