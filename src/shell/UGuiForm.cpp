/*
 * Gives the game's forms their canvas, font, depth order and fades. GuiFormBase holds the common
 * part; UGuiForm fades in on openings after the first, while UGuiFormNoFade appears at full alpha.
 * The fades share one routine handle, m_fade, and the running one is stopped before another
 * starts, because two would both write the group's alpha. Main fonts are kept per engine with a
 * slot for each of the two classes, which OnInit reaches through ClassFont.
 */
#include "shell/UGuiForm.h"

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/resource_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shell/Localization.h"
#include "shell/SoundExtension.h"
#include "shell/UIExtension.h"

#include <algorithm>

namespace hs {
namespace {

template <typename T>
T* GetOrAdd(GameObject& obj) {
    if (T* c = obj.GetComponent<T>()) return c;
    return obj.AddComponent<T>();
}

// Fades, then closes the opening it was started for (not a later one of the same instance).
Routine FadeOutThenClose(GuiFormBase* form, CanvasGroup* group, float duration, int serialId,
                         void (*close)(GuiFormBase*, int)) {
    if (!group) co_return;
    EngineServices& engine = group->engine();
    // Starts from the present alpha, so closing in the middle of a fade-in does not flash to full
    // first.
    const float start = group->alpha;
    float t = 0;
    while (t < duration) {
        t += engine.time.RealDeltaTime();
        // From alpha 0.5, halfway through the duration gives 0.25. The clamp keeps a long last
        // frame from going below 0.
        group->alpha = start + (0.0f - start) * std::clamp(t / duration, 0.0f, 1.0f);
        co_await EndOfFrame{};
    }
    // Also covers a duration of 0, where the loop does not run at all.
    group->alpha = 0;
    close(form, serialId);
}

} // namespace

// ---- GuiFormBase -------------------------------------------------------------

int GuiFormBase::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void GuiFormBase::OnInit(const UserData& userData) {
    UIFormLogic::OnInit(userData);
    GameObject& obj = gameObject();
    m_CachedCanvas = GetOrAdd<Canvas>(obj);
    m_CachedCanvas->overrideSorting = true;
    // Taken before the first OnDepthChanged moves the canvas, as that calculation adds it back in.
    m_OriginalDepth = m_CachedCanvas->sortingOrder;
    m_CanvasGroup = GetOrAdd<CanvasGroup>(obj);
    RectTransform* rect = GetOrAdd<RectTransform>(obj);
    rect->Stretch();
    GetOrAdd<GraphicRaycaster>(obj);

    const auto& font = ClassFont();
    // The font is opened only while the renderer has no usable one, so a later form with another
    // font does not replace it.
    if (font) {
        // Labels draw with the renderer's font: make sure it is this one.
        if (Renderer* r = engine().Get<Renderer>(); r && !r->Fonts().Ok()) r->Fonts().Open(font->Path);
    }
    Localization* loc = engine().Get<Localization>();
    std::vector<Label*> labels;
    obj.GetComponentsInChildren<Label>(labels, true);
    // The text a label holds at this point is used as the localization key. It is replaced once,
    // so text set later must already be translated.
    for (Label* l : labels)
        if (!l->Text().empty() && loc) l->SetText(loc->GetString(l->Text()));
}

void GuiFormBase::OnResume() {
    UIFormLogic::OnResume();
    if (!m_CanvasGroup) return;
    m_CanvasGroup->alpha = 0;
    StartFade(1, FadeTime);
}

void GuiFormBase::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    const int oldDepth = Depth();
    UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    // A difference rather than a new value, so nested canvases keep their distance. With original
    // depth 5, group 2 and position 0, the first change is 20000 - 5 + 5 = 20000 and the canvas
    // goes to 20005; a child at 7 goes to 20007. Moving to group 3 adds 30000 - 20005 + 5 = 10000,
    // giving 30005 and 30007.
    const int deltaDepth = uiGroupDepth * 10000 + depthInUIGroup * DepthFactor - oldDepth + m_OriginalDepth;
    gameObject().GetComponentsInChildren<Canvas>(m_CachedCanvasContainer, true);
    for (Canvas* c : m_CachedCanvasContainer) c->sortingOrder += deltaDepth;
    m_CachedCanvasContainer.clear();
}

void GuiFormBase::Close(bool ignoreFade) {
    // Read now, because after the fade this instance may be serving a later opening; CloseNow
    // compares the two.
    const int serialId = Form() ? Form()->SerialId() : 0;
    if (ignoreFade || !m_CanvasGroup) {
        CloseNow(serialId);
        return;
    }
    engine().routines.Stop(m_fade);
    m_fade = engine().routines.Start(gameObject().Life(),
        FadeOutThenClose(this, m_CanvasGroup, FadeTime, serialId,
                         [](GuiFormBase* f, int id) { f->CloseNow(id); }));
}

void GuiFormBase::CloseNow(int serialId) {
    UIFormManager* ui = engine().Get<UIFormManager>();
    UIForm* form = Form();
    // Already closed (or closed and opened again) by someone else: leave it be.
    if (!ui || !ui->IsValidUIForm(form) || form->SerialId() != serialId) return;
    ui->CloseUIForm(form);
}

void GuiFormBase::StartFade(float alpha, float duration) {
    engine().routines.Stop(m_fade);
    m_fade = engine().routines.Start(gameObject().Life(), UIExtension::FadeToAlpha(m_CanvasGroup, alpha, duration));
}

void GuiFormBase::PlayUISound(int uiSoundId) { SoundExtension::PlayUISound(engine().Get<SoundManager>(), uiSoundId); }

// ---- MainFonts ---------------------------------------------------------------

namespace {
// Lives as long as the program, so FontOf can return a reference even when there is no holder.
const std::shared_ptr<const FontAsset> kNoFont;

// Refuses none (logged); otherwise keeps it in the current engine's holder.
void SetFont(std::shared_ptr<const FontAsset> MainFonts::*slot, std::shared_ptr<const FontAsset> font) {
    if (!font) {
        Log::Error("Main font is invalid.");
        return;
    }
    EngineServices* engine = EngineServices::Current();
    if (!engine) {
        Log::Error("No engine to keep the main font in.");
        return;
    }
    // The slot is a pointer to member, which lets one function serve both form classes.
    MainFonts::Of(*engine).*slot = std::move(font);
}

const std::shared_ptr<const FontAsset>& FontOf(const EngineServices* engine, std::shared_ptr<const FontAsset> MainFonts::*slot) {
    // Find can come back empty, unlike Of, which adds a holder; a const engine cannot be given
    // one.
    const MainFonts* fonts = MainFonts::Find(engine);
    return fonts ? fonts->*slot : kNoFont;
}
} // namespace

MainFonts& MainFonts::Of(EngineServices& engine) {
    if (MainFonts* fonts = engine.Get<MainFonts>()) return *fonts;
    return *engine.Add<MainFonts>();
}

// ---- UGuiForm ----------------------------------------------------------------

void UGuiForm::SetMainFont(std::shared_ptr<const FontAsset> font) { SetFont(&MainFonts::fade, std::move(font)); }
const std::shared_ptr<const FontAsset>& UGuiForm::MainFont() { return FontOf(EngineServices::Current(), &MainFonts::fade); }
const std::shared_ptr<const FontAsset>& UGuiForm::ClassFont() const { return FontOf(&engine(), &MainFonts::fade); }

void UGuiForm::OnOpen(const UserData& userData) {
    GuiFormBase::OnOpen(userData);
    if (!m_CanvasGroup) return;
    // A fade still running from before would overwrite the alpha set below.
    engine().routines.Stop(m_fade);
    m_CanvasGroup->alpha = 0;
    // The flag belongs to the instance: its first opening shows at once, and a reused form fades
    // in.
    if (m_firstOpen) {
        m_CanvasGroup->alpha = 1;
        m_firstOpen = false;
        return;
    }
    StartFade(1, FadeTime);
}

// ---- UGuiFormNoFade ----------------------------------------------------------

void UGuiFormNoFade::SetMainFont(std::shared_ptr<const FontAsset> font) { SetFont(&MainFonts::noFade, std::move(font)); }
const std::shared_ptr<const FontAsset>& UGuiFormNoFade::MainFont() { return FontOf(EngineServices::Current(), &MainFonts::noFade); }
const std::shared_ptr<const FontAsset>& UGuiFormNoFade::ClassFont() const { return FontOf(&engine(), &MainFonts::noFade); }

void UGuiFormNoFade::Close(bool ignoreFade) {
    // Stops all routines of this object, not just the fade. It must come before the base call,
    // which may start the fade-out that closes the form; stopping afterwards would leave the form
    // open.
    engine().routines.StopAll(gameObject().GetLifetime());
    GuiFormBase::Close(ignoreFade);
}

void UGuiFormNoFade::OnOpen(const UserData& userData) {
    GuiFormBase::OnOpen(userData);
    engine().routines.Stop(m_fade);
    if (m_CanvasGroup) m_CanvasGroup->alpha = 1;
}

void UGuiFormNoFade::OnResume() {
    // Skips GuiFormBase::OnResume on purpose, as that would start a fade-in.
    UIFormLogic::OnResume();
    if (m_CanvasGroup) m_CanvasGroup->alpha = 1;
}

} // namespace hs
