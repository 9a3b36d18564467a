/*
 * Shades the canvas except for one rectangle and tests pointer positions against that same
 * rectangle. OnMaskRectShow and OnMaskRectHide write it twice, as corners in the material for Draw
 * and as position and size in mastRect for IsRaycastLocationValid, so both copies must change
 * together. Both are in screen pixels; Draw and the pointer filter convert from and to the
 * 1080-wide canvas.
 */
#include "ui/GuideMask.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/style.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hs {

void CanvasScaler::Load(const nlohmann::json& fields) {
    fields::ReadVec2(fields, "referenceResolution", referenceResolution, "CanvasScaler");
}

UIGuideMask::UIGuideMask() {
    color = style::Shade;
    // The UI asks with a canvas point; the mask thinks in screen pixels.
    pointerFilter = [this](Vec2 uiPoint) {
        // With a screenWidth of 1440 the factor is 4/3, so canvas x 540 is tested as pixel 720.
        const float toScreen = screenWidth / 1080.0f;
        return IsRaycastLocationValid(uiPoint * toScreen);
    };
}

void UIGuideMask::Load(const nlohmann::json& fields) {
    Graphic::Load(fields);
    fields::ReadFloat(fields, "screenWidth", screenWidth, "UIGuideMask");
}

float UIGuideMask::Scale() const {
    GameObject* canvas = gameObject().world().Find("Canvas");
    const CanvasScaler* scaler = canvas ? canvas->GetComponent<CanvasScaler>() : nullptr;
    // A reference width of zero or less is treated like a missing scaler, which avoids dividing by
    // zero.
    if (!scaler || scaler->referenceResolution.x <= 0) {
        Log::Warning("Guide mask: no canvas scaler on 'Canvas'; the design width is used.");
        return screenWidth / 1080.0f;
    }
    return screenWidth / scaler->referenceResolution.x;
}

void UIGuideMask::OnMaskRectShow(const RectTransform& target) {
    // The pivot's point on the screen: the canvas point scaled to screen pixels.
    const Vec2 p = target.PivotUi() * (screenWidth / 1080.0f);
    OnMaskRectShow(p, target.sizeDelta, target.pivot);
}

// The pivot is a fraction of the size. At scale 1, point (500, 800), size (200, 100) and pivot
// (0.5, 0.5) give mastRect {400, 750, 200, 100} and corners {400, 750, 600, 850}.
void UIGuideMask::OnMaskRectShow(Vec2 screenPoint, Vec2 size, Vec2 pivot) {
    const float s = Scale();
    const float w = s * size.x, h = s * size.y;
    const float x = screenPoint.x - w * pivot.x;
    const float y = screenPoint.y - h * pivot.y;
    mastRect = {x, y, w, h};
    m_material.SetFloat("_bNeedSet", 1);
    m_material.SetVector("_MaskCull", {x, y, x + w, y + h});
}

// With zero width and height no point can pass IsRaycastLocationValid, and the cleared flag makes
// Draw return early.
void UIGuideMask::OnMaskRectHide() {
    m_material.SetVector("_MaskCull", {0, 0, 0, 0});
    m_material.SetFloat("_bNeedSet", 0);
    mastRect = {};
}

// The left and lower edges count as inside, the right and upper ones don't: for x from 400 to 600,
// 400 passes and 600 fails.
bool UIGuideMask::IsRaycastLocationValid(Vec2 p) const {
    return p.x >= mastRect.x && p.x < mastRect.x + mastRect.w && p.y >= mastRect.y && p.y < mastRect.y + mastRect.h;
}

void UIGuideMask::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    if (m_material.GetFloat("_bNeedSet") < 0.5f) return;
    const Rect all = frame.CanvasRect();
    const auto cull = m_material.GetVector("_MaskCull");
    const float toUi = 1080.0f / (screenWidth > 0 ? screenWidth : 1080.0f);
    const float x0 = std::clamp(cull[0] * toUi, all.x, all.x + all.w), y0 = std::clamp(cull[1] * toUi, all.y, all.y + all.h);
    // Using x0 and y0 as the lower bounds keeps the opening from having negative size. A target
    // wholly off the canvas shrinks to nothing, and the bands then cover everything.
    const float x1 = std::clamp(cull[2] * toUi, x0, all.x + all.w), y1 = std::clamp(cull[3] * toUi, y0, all.y + all.h);
    const Color c = DrawColor(ctx.alpha);
    // Four bands around the clear rectangle (UI space, y up).
    const Rect bands[] = {
        {all.x, y1, all.w, all.y + all.h - y1},  // above
        {all.x, all.y, all.w, y0 - all.y},       // below
        {all.x, y0, x0 - all.x, y1 - y0},        // left
        {x1, y0, all.x + all.w - x1, y1 - y0},   // right
    };
    // The side bands span only y0 to y1, so no band overlaps another and a translucent shade isn't
    // laid down twice. Bands without area, as when the opening touches a canvas edge, are skipped.
    for (const Rect& b : bands)
        if (b.w > 0 && b.h > 0) ctx.list->Fill(UiToDraw(b), c);
}

void RegisterGuideMask(EngineServices& engine) {
    engine.world.Registry().Register<UIGuideMask>("UIGuideMask");
    engine.world.Registry().Register<CanvasScaler>("CanvasScaler");
}

} // namespace hs
