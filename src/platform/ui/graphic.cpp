/*
 * Works out the colour a graphic is drawn with and whether a point hits it, and reads the JSON
 * fields graphics share.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas.h"
#include "platform/ui/json_fields.h"

#include <algorithm>

namespace hs {

Color Graphic::DrawColor(float groupAlpha) const {
    auto c01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // Colour is clamped after the product, so a tint above 1 can brighten (0.5 * 1.5 gives 0.75);
    // each alpha is clamped first.
    return {c01(color.r * stateTint.r), c01(color.g * stateTint.g), c01(color.b * stateTint.b),
            c01(color.a) * c01(stateTint.a) * c01(groupAlpha)};
}

bool Graphic::Raycast(Vec2 uiPoint, const UiFrame& frame) const {
    if (!raycastTarget) return false;
    if (!frame.CanvasRect().Contains(uiPoint)) return false;
    if (pointerFilter && !pointerFilter(uiPoint)) return false;
    return true;
}

void Graphic::LoadGraphic(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (" + TypeName() + ")";
    fields::ReadColor(j, "color", color, where);
    // Must follow the colour, which writes alpha too.
    fields::ReadFloat(j, "alpha", color.a, where);
    fields::ReadBool(j, "raycastTarget", raycastTarget, where);
}

void Graphic::Load(const nlohmann::json& j) { LoadGraphic(j); }

} // namespace hs
