#pragma once
// Forms by UIFormId through the UIForm table, confirmation dialogs and alpha fades.
#include "platform/core/routine.h"
#include "platform/services/ui_form_manager.h"
#include "shell/DialogParams.h"
#include "shell/UIFormId.h"

#include <optional>
#include <string>

namespace hs {

class CanvasGroup;
class UGuiForm;
class UGuiFormNoFade;

// Whether the active procedure shows dialogs natively (the start-up ones); defined with
// the procedure base.
bool CurrentProcedureUsesNativeDialog();

struct UIExtension {
    // Serial id of the opening form, or none: no UIForm row ("Can not load UI form '{0}'
    // from data table."), or a single-instance form already loading or open (an error).
    static std::optional<int> OpenUIForm(UIFormManager* ui, UIFormId uiFormId, UserData userData = {});
    static std::optional<int> OpenUIForm(UIFormManager* ui, int uiFormId, UserData userData = {});

    // The open form's logic; an empty group name searches every group.
    static UGuiForm* GetUIForm(UIFormManager* ui, UIFormId uiFormId, const std::string& uiGroupName = {});
    static UGuiForm* GetUIForm(UIFormManager* ui, int uiFormId, const std::string& uiGroupName = {});
    static bool HasUIForm(UIFormManager* ui, UIFormId uiFormId, const std::string& uiGroupName = {});
    static bool HasUIForm(UIFormManager* ui, int uiFormId, const std::string& uiGroupName = {});

    // A form of that id is still loading.
    static bool IsLoadingUIForm(UIFormManager* ui, UIFormId uiFormId);

    // The form is open, shown, first in its group, no group drawn above holds a form and
    // no loading screen covers it: what the player is looking at, and the only form a
    // press or a key belongs to.
    static bool IsOnTop(UIFormManager* ui, const UIForm* form);

    // Escape: presses the last shown, usable cancel button (see Button::cancel) of the
    // form on top, as a click would. False when that form has none.
    static bool PressCancel(UIFormManager* ui);

    // Closes the form now.
    static void CloseUIForm(UIFormManager* ui, UGuiForm* uiForm);
    static void CloseUIForm(UIFormManager* ui, UGuiFormNoFade* uiForm);

    // A DialogForm with these parameters; under a native-dialog procedure the confirm
    // callback runs at once instead.
    static void OpenDialog(UIFormManager* ui, DialogParams dialogParams);

    // Fades the group's alpha from where it is to `alpha` over `duration` seconds of
    // real time (a paused game still sees its dialogs fade), ending exactly at `alpha`.
    static Routine FadeToAlpha(CanvasGroup* canvasGroup, float alpha, float duration);
};

} // namespace hs
