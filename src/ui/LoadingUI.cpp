#include "ui/LoadingUI.h"

#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_tweens.h"
#include "shell/GameEvents.h"

#include <algorithm>
#include <cmath>
#include <fmt/core.h>

namespace hs {
namespace {


} // namespace

void LoadingUI::Load(const nlohmann::json& fields) {
    const std::string where = "LoadingUI";
    fields::ReadString(fields, "contentText", m_contentTextPath, where);
    fields::ReadString(fields, "bgImage", m_bgImagePath, where);
    fields::ReadString(fields, "progressImg", m_progressImgPath, where);
    fields::ReadStrings(fields, "barParts", m_barPartPaths, "LoadingUI");
    fields::ReadStrings(fields, "bgParts", m_bgPartPaths, "LoadingUI");
}

void LoadingUI::Awake() {
    GameObject& root = gameObject();
    contentText = FindPart<Label>(root, m_contentTextPath);
    bgImage = FindPart<Image>(root, m_bgImagePath);
    progressImg = FindPart<Image>(root, m_progressImgPath);
    for (const auto& p : m_barPartPaths)
        if (GameObject* o = FindPartObject(root, p); o && o->GetComponent<Graphic>()) m_barParts.push_back(o->GetComponent<Graphic>());
    for (const auto& p : m_bgPartPaths)
        if (GameObject* o = FindPartObject(root, p); o && o->GetComponent<Graphic>()) m_bgParts.push_back(o->GetComponent<Graphic>());
}

void LoadingUI::OnEnable() {
    m_subs.Bind(&engine().events);
    m_subs.Clear();
    m_subs.On<LoadingUpdateEvent>([this](const void*, const LoadingUpdateEvent& e) { updateProgress(e.m_Progress); });
    m_subs.On<LoadingCompleteEvent>([this](const void*, const LoadingCompleteEvent&) { OnComplete(); });
    if (progressImg) progressImg->fillAmount = 0;
    if (contentText) contentText->SetText("0%");
    l_time = 0;
}

void LoadingUI::OnDisable() { m_subs.Clear(); }
void LoadingUI::OnDestroy() { m_subs.Clear(); }

std::string LoadingUI::PercentText(float fill) {
    // Whatever arrives is shown, but a value that is not a number shows as nothing done,
    // and one too large for an integer is held at the integer's end.
    float percent = fill * 100.0f;
    if (std::isnan(percent)) percent = 0;
    const double whole = std::trunc(std::clamp(static_cast<double>(percent), -2147483648.0, 2147483647.0));
    return fmt::format("{0}%", static_cast<long long>(whole));
}

void LoadingUI::updateProgress(float fill, float) {
    if (progressImg) progressImg->fillAmount = std::isnan(fill) ? 0.0f : fill;
    if (contentText) contentText->SetText(PercentText(fill));
}

void LoadingUI::OnComplete() {
    updateProgress(1);
    // One screen leaves once: a second completion (another switch began meanwhile) must
    // not start a second fade on the way out.
    if (m_completing) return;
    m_completing = true;
    engine().routines.Start(gameObject().Life(), FadeOutAndRemove(this));
}

Routine LoadingUI::FadeOutAndRemove(LoadingUI* self) {
    // The routine belongs to the screen's object, so `self` lives as long as it runs.
    EngineServices& engine = self->engine();
    float t = 0;
    while (t < HoldSeconds) {
        t += engine.time.DeltaTime();
        co_await NextFrame{};
    }
    auto remove = [screen = Handle<GameObject, Empties::OnDestroy>(&self->gameObject())] {
        if (GameObject* obj = screen.get()) obj->world().Destroy(obj);
    };
    if (self->progressImg) FadeAlpha(*self->progressImg, 0, BarFadeSeconds);
    for (Graphic* g : self->m_barParts) FadeAlpha(*g, 0, BarFadeSeconds);
    for (Graphic* g : self->m_bgParts) FadeAlpha(*g, 0, BgFadeSeconds);
    if (self->bgImage)
        FadeAlpha(*self->bgImage, 0, BgFadeSeconds, Ease::OutQuad, remove);
    else
        remove();
}

} // namespace hs
