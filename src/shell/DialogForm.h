#pragma once
// The confirmation dialog (UIFormId::DialogForm), opened with DialogParams as user data.
//
// Its layout names the parts by path from the form's root:
//   {"type": "DialogForm", "m_TitleText": "Panel/Title", "m_MessageText": "Panel/Message",
//    "m_ModeObjects": ["Panel/Mode1", "Panel/Mode2", "Panel/Mode3"],
//    "m_ConfirmTexts": [...labels], "m_CancelTexts": [...], "m_OtherTexts": [...],
//    "confirmButtons": [...buttons], "cancelButtons": [...], "otherButtons": [...]}
#include "shell/DialogParams.h"
#include "shell/UGuiForm.h"

#include <string>
#include <vector>

namespace hs {

class Button;
class Label;

class DialogForm : public UGuiForm {
public:
    static constexpr const char* DefaultConfirmText = "确定";
    static constexpr const char* DefaultCancelText = "取消";
    static constexpr const char* DefaultOtherText = "其他";

    void OnConfirmButtonClick();
    void OnCancelButtonClick();
    void OnOtherButtonClick();

    int DialogMode() const { return m_DialogMode; }
    bool PausesGame() const { return m_PauseGame; }
    Label* TitleText() const { return m_TitleText; }
    Label* MessageText() const { return m_MessageText; }
    const std::vector<GameObject*>& ModeObjects() const { return m_ModeObjects; }
    const std::vector<Label*>& ConfirmTexts() const { return m_ConfirmTexts; }
    const std::vector<Label*>& CancelTexts() const { return m_CancelTexts; }
    const std::vector<Label*>& OtherTexts() const { return m_OtherTexts; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "DialogForm"; }

private:
    void RefreshDialogMode();
    void RefreshTexts(const std::string& confirm, const std::string& cancel, const std::string& other);
    void Answer(int sound, DialogParams::Callback DialogForm::*which);

    // Paths from the layout, resolved at set-up.
    std::string m_titlePath, m_messagePath;
    std::vector<std::string> m_modePaths, m_confirmPaths, m_cancelPaths, m_otherPaths;
    std::vector<std::string> m_confirmButtonPaths, m_cancelButtonPaths, m_otherButtonPaths;

    Label* m_TitleText = nullptr;
    Label* m_MessageText = nullptr;
    std::vector<GameObject*> m_ModeObjects;
    std::vector<Label*> m_ConfirmTexts, m_CancelTexts, m_OtherTexts;

    int m_DialogMode = 1;
    bool m_PauseGame = false;
    std::string m_UserData;
    DialogParams::Callback m_OnClickConfirm, m_OnClickCancel, m_OnClickOther;
};

} // namespace hs
