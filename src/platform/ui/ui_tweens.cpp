/*
 * Turns a change of alpha, colour or position into a tween that writes straight into the target.
 * Each function copies the start value when called, then hands the engine a step that computes
 * from + (to - from) * t. Steps write absolute values, so two tweens on one field overwrite each
 * other rather than add up.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/app/engine_services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace hs {

TweenId FadeAlpha(Graphic& g, float to, float seconds, Ease ease, std::function<void()> done) {
    const float from = g.color.a;
    Graphic* p = &g;
    // The step holds a raw pointer guarded only by the object's Life(), so the graphic must last
    // as long as its object. Fading 1 to 0, t = 0.25 gives 0.75.
    return g.engine().tweens.To(g.gameObject().Life(), seconds, ease, [p, from, to](float t) { p->color.a = from + (to - from) * t; },
                                std::move(done));
}

TweenId FadeAlpha(CanvasGroup& g, float to, float seconds, Ease ease, std::function<void()> done) {
    const float from = g.alpha;
    CanvasGroup* p = &g;
    return g.engine().tweens.To(g.gameObject().Life(), seconds, ease, [p, from, to](float t) { p->alpha = from + (to - from) * t; },
                                std::move(done));
}

TweenId TweenColor(Graphic& g, Color to, float seconds, Ease ease, std::function<void()> done) {
    const Color from = g.color;
    Graphic* p = &g;
    return g.engine().tweens.To(
        g.gameObject().Life(), seconds, ease,
        [p, from, to](float t) {
            // Writes alpha too, so it competes with a FadeAlpha running on the same graphic.
            p->color = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                        from.a + (to.a - from.a) * t};
        },
        std::move(done));
}

TweenId MoveAnchored(RectTransform& rt, Vec2 to, float seconds, Ease ease, std::function<void()> done) {
    const Vec2 from = rt.anchoredPosition;
    RectTransform* p = &rt;
    return rt.engine().tweens.To(rt.gameObject().Life(), seconds, ease,
                                 [p, from, to](float t) { p->anchoredPosition = from + (to - from) * t; }, std::move(done));
}

TweenId MoveTo(GameObject& obj, Vec2 to, float seconds, Ease ease, std::function<void()> done) {
    const Vec2 from = obj.Position();
    GameObject* p = &obj;
    // Start and end are fixed world positions, so each step overrides other movement of the
    // object.
    return obj.engine().tweens.To(obj.Life(), seconds, ease, [p, from, to](float t) { p->SetPosition(from + (to - from) * t); },
                                  std::move(done));
}

} // namespace hs
