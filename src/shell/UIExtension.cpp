/*
 * Looks up a form id's row in the UIForm table, builds the asset name from it and has the form
 * manager open, find or check that asset. An id without a row, or a missing engine or table store,
 * reads as no form. IsOnTop and PressCancel work from the manager's groups instead, comparing
 * depths to tell which form the player faces. FadeToAlpha stands apart: it is a coroutine that
 * changes a canvas group a little each frame.
 */
#include "shell/UIExtension.h"

#include "data/DRUIForm.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/BuiltinDataComponent.h"
#include "shell/AssetUtility.h"
#include "shell/ProcedureBase.h"
#include "shell/UGuiForm.h"

#include <algorithm>

namespace hs {
namespace {

const DRUIForm* Row(int uiFormId) {
    EngineServices* e = EngineServices::Current();
    if (!e || !e->dataTables) return nullptr;
    const auto* table = e->dataTables->GetDataTable<DRUIForm>();
    return table ? table->GetDataRow(uiFormId) : nullptr;
}

// A group name that the manager does not know gives null; it does not fall back to searching every
// group.
UIForm* Find(UIFormManager* ui, int uiFormId, const std::string& uiGroupName) {
    if (!ui) return nullptr;
    const DRUIForm* row = Row(uiFormId);
    if (!row) return nullptr;
    const std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
    if (uiGroupName.empty()) return ui->GetUIForm(asset);
    UIGroup* group = ui->GetUIGroup(uiGroupName);
    return group ? group->GetUIForm(asset) : nullptr;
}

} // namespace

std::optional<int> UIExtension::OpenUIForm(UIFormManager* ui, UIFormId uiFormId, UserData userData) {
    return OpenUIForm(ui, static_cast<int>(uiFormId), std::move(userData));
}

std::optional<int> UIExtension::OpenUIForm(UIFormManager* ui, int uiFormId, UserData userData) {
    const DRUIForm* row = Row(uiFormId);
    if (!row) {
        Log::Warning("Can not load UI form '{0}' from data table.", uiFormId);
        return std::nullopt;
    }
    if (!ui) {
        Log::Error("UI form manager is invalid.");
        return std::nullopt;
    }
    const std::string asset = AssetUtility::GetUIFormAsset(row->AssetName());
    // Loading and open are asked for separately, so a second request made while the first form is
    // still loading is refused too.
    if (!row->AllowMultiInstance()) {
        if (ui->IsLoadingUIForm(asset)) {
            Log::Error("not AllowMultiInstance, IsLoadingUIForm. id:{0} name:{1}", uiFormId, asset);
            return std::nullopt;
        }
        if (ui->HasUIForm(asset)) {
            Log::Error("not AllowMultiInstance, ui exist. id:{0} name:{1}", uiFormId, asset);
            return std::nullopt;
        }
    }
    const int serialId = ui->OpenUIForm(asset, row->UIGroupName(), 50, row->PauseCoveredUIForm(), std::move(userData));
    // A returned serial is thus at least 1. ProcedureMainScene relies on that, keeping 0 for
    // "nothing pending".
    if (serialId <= 0) return std::nullopt;
    return serialId;
}

UGuiForm* UIExtension::GetUIForm(UIFormManager* ui, UIFormId uiFormId, const std::string& uiGroupName) {
    return GetUIForm(ui, static_cast<int>(uiFormId), uiGroupName);
}

UGuiForm* UIExtension::GetUIForm(UIFormManager* ui, int uiFormId, const std::string& uiGroupName) {
    UIForm* f = Find(ui, uiFormId, uiGroupName);
    // A form whose logic derives from UGuiFormNoFade is not a UGuiForm, so it gives null here
    // although HasUIForm answers true.
    return f ? dynamic_cast<UGuiForm*>(f->Logic()) : nullptr;
}

bool UIExtension::HasUIForm(UIFormManager* ui, UIFormId uiFormId, const std::string& uiGroupName) {
    return HasUIForm(ui, static_cast<int>(uiFormId), uiGroupName);
}

bool UIExtension::HasUIForm(UIFormManager* ui, int uiFormId, const std::string& uiGroupName) {
    return Find(ui, uiFormId, uiGroupName) != nullptr;
}

bool UIExtension::IsLoadingUIForm(UIFormManager* ui, UIFormId uiFormId) {
    const DRUIForm* row = Row(static_cast<int>(uiFormId));
    return ui && row && ui->IsLoadingUIForm(AssetUtility::GetUIFormAsset(row->AssetName()));
}

bool UIExtension::IsOnTop(UIFormManager* ui, const UIForm* form) {
    if (!ui || !form || !ui->IsValidUIForm(form) || !form->Group()) return false;
    // The loading screen lies over every form until it has faded.
    if (EngineServices::Current() && EngineServices::Current()->Get<BuiltinDataComponent>() &&
        EngineServices::Current()->Get<BuiltinDataComponent>()->LoadingUI())
        return false;
    const UIFormLogic* logic = form->Logic();
    if (!logic || !logic->Visible()) return false;
    const UIGroup* own = form->Group();
    if (own->CurrentUIForm() != form) return false;
    // Equal depth counts as covering: for a form in a group of depth 2, an occupied group at 2 or
    // 3 makes this false, while one at 1, or an empty one at 3, does not.
    for (const UIGroup* g : ui->GetAllUIGroups())
        if (g != own && g->Depth() >= own->Depth() && g->UIFormCount() > 0) return false;
    return true;
}

bool UIExtension::PressCancel(UIFormManager* ui) {
    if (!ui) return false;
    const UIGroup* top = nullptr;
    // Empty groups are passed over, and the strict comparison keeps the first of several groups
    // with the same depth.
    for (const UIGroup* g : ui->GetAllUIGroups())
        if (g->UIFormCount() > 0 && (!top || g->Depth() > top->Depth())) top = g;
    UIForm* form = top ? top->CurrentUIForm() : nullptr;
    GameObject* root = form && ui->IsValidUIForm(form) ? form->Handle() : nullptr;
    if (!root) return false;
    std::vector<Button*> buttons;
    root->GetComponentsInChildren<Button>(buttons);
    // Only a button the player could press now: not one under a panel drawn over it.
    UiSystem* input = EngineServices::Current() ? EngineServices::Current()->Get<UiSystem>() : nullptr;
    // Probes only the centre of the button: a rectangle at (100, 40) sized 60 x 20 is tested at
    // (130, 50), so a button covered there is refused even if its edge shows. Without an input
    // system or a rectangle there is nothing to probe, and the button is accepted.
    auto reachable = [input](Button& b) {
        auto* rt = b.gameObject().GetComponent<RectTransform>();
        if (!input || !rt) return true;
        const Rect r = rt->CanvasRect();
        // The hit may be a label or image inside the button, so its parents are climbed until the
        // button turns up.
        for (GameObject* o = input->Raycast(UiToScreen({r.x + r.w / 2, r.y + r.h / 2})); o; o = o->Parent())
            if (o == &b.gameObject()) return true;
        return false;
    };
    // Later in the hierarchy is drawn later: a sub-panel's close before the form's own.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if ((*it)->cancel && (*it)->Enabled() && (*it)->IsInteractable() && reachable(**it)) {
            (*it)->Tap();
            return true;
        }
    return false;
}

// Goes straight to the manager and not through the form's own Close, so no fade-out starts here. A
// form the manager does not report as valid is left alone.
void UIExtension::CloseUIForm(UIFormManager* ui, UGuiForm* uiForm) {
    if (ui && uiForm && ui->IsValidUIForm(uiForm->Form())) ui->CloseUIForm(uiForm->Form());
}

void UIExtension::CloseUIForm(UIFormManager* ui, UGuiFormNoFade* uiForm) {
    if (ui && uiForm && ui->IsValidUIForm(uiForm->Form())) ui->CloseUIForm(uiForm->Form());
}

void UIExtension::OpenDialog(UIFormManager* ui, DialogParams dialogParams) {
    if (CurrentProcedureUsesNativeDialog()) {
        // No dialog is shown and the player is not asked: the callback runs before this call
        // returns, with the caller's UserData.
        if (dialogParams.OnClickConfirm) dialogParams.OnClickConfirm(dialogParams.UserData);
        return;
    }
    OpenUIForm(ui, UIFormId::DialogForm, UserData(std::move(dialogParams)));
}

// The group must outlive the routine, which writes to it again after each wait. A zero duration
// skips the loop, and so the division, and sets the target at once.
Routine UIExtension::FadeToAlpha(CanvasGroup* canvasGroup, float alpha, float duration) {
    if (!canvasGroup) co_return;
    EngineServices& engine = canvasGroup->engine();
    const float start = canvasGroup->alpha;
    float t = 0;
    while (t < duration) {
        t += engine.time.RealDeltaTime();
        // Interpolates from the captured start, not from the current alpha, so steps do not
        // compound: from 0 to 1 over 0.5 s, 0.2 s in gives 0.4. The clamp stops a long last frame
        // from overshooting.
        canvasGroup->alpha = start + (alpha - start) * std::clamp(t / duration, 0.0f, 1.0f);
        co_await EndOfFrame{};
    }
    canvasGroup->alpha = alpha;
}

} // namespace hs
