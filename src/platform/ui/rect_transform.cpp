/*
 * Turns anchors, pivot, offset and size into rectangles on the canvas. FrameOf climbs from an
 * object to its root canvas or topmost parent, and ChildFrame is applied on the way back down, so
 * a frame is built from its parent's. Nothing is cached: a changed field shows in the next call,
 * and a deep object costs a walk through its parents. Load fills the fields from JSON, while
 * SetSize and ScreenToLocal run the same arithmetic backwards.
 */
#include "platform/ui/rect_transform.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/pointer.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace hs {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

UiFrame CanvasFrame() {
    UiFrame f;
    // Centred, like a pivot of (0.5, 0.5): origin 540 plus local -540 puts the left edge at 0.
    f.origin = {540, 960};
    f.local = {-540, -960, 1080, 1920};
    return f;
}

// Works in the parent's unscaled local units and applies the parent's scale when placing the
// pivot. With anchors and pivot (0.5, 1), position (0, -20) and size (300, 100) directly on the
// canvas, the pivot is at local (0, 940), so the origin is (540, 1900) and the unscaled rectangle
// runs from y 1800 to 1900.
UiFrame RectTransform::ChildFrame(const UiFrame& parent) const {
    const Rect& P = parent.local;
    const float minX = P.x + anchorMin.x * P.w, maxX = P.x + anchorMax.x * P.w;
    const float minY = P.y + anchorMin.y * P.h, maxY = P.y + anchorMax.y * P.h;
    const float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
    const Vec2 pivotLocal{minX + (maxX - minX) * pivot.x + anchoredPosition.x, minY + (maxY - minY) * pivot.y + anchoredPosition.y};
    UiFrame f;
    f.origin = {parent.origin.x + parent.scale.x * pivotLocal.x, parent.origin.y + parent.scale.y * pivotLocal.y};
    const Vec2 s = gameObject().LocalScale();
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    f.local = {-w * pivot.x, -h * pivot.y, w, h};
    return f;
}

namespace {
bool IsRootCanvasObject(const GameObject& obj) {
    auto* c = obj.GetComponent<Canvas>();
    return c && !c->ParentCanvas();
}
} // namespace

UiFrame FrameOf(const GameObject& obj) {
    // Tested before the parent lookup, so a root canvas below another object ignores that object's
    // frame.
    if (IsRootCanvasObject(obj)) return CanvasFrame();
    const UiFrame parent = obj.Parent() ? FrameOf(*obj.Parent()) : CanvasFrame();
    if (auto* rt = obj.GetComponent<RectTransform>()) return rt->ChildFrame(parent);
    return parent;
}

UiFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

Vec2 RectTransform::Size() const {
    const UiFrame f = Frame();
    return {f.local.w, f.local.h};
}

void RectTransform::SetSize(Vec2 size) {
    const GameObject& o = gameObject();
    const UiFrame parent = o.Parent() ? FrameOf(*o.Parent()) : CanvasFrame();
    // Solves ChildFrame's width and height for sizeDelta: anchors 0 to 1 in a parent 1080 wide
    // need -80 for a width of 1000.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.local.w, size.y - (anchorMax.y - anchorMin.y) * parent.local.h};
}

Vec2 RectTransform::WorldPosition() const {
    const Vec2 screen = UiToScreen(PivotUi());
    if (auto* r = gameObject().engine().Get<Renderer>()) return r->camera.CanvasToWorld(screen);
    return Camera{}.CanvasToWorld(screen);
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
    const UiFrame f = Frame();
    // The division below needs a scale away from zero; on failure `local` is left unwritten.
    if (std::fabs(f.scale.x) < 1e-6f || std::fabs(f.scale.y) < 1e-6f) return false;
    const Vec2 ui = ScreenToUi(screenPoint);
    local = {(ui.x - f.origin.x) / f.scale.x, (ui.y - f.origin.y) / f.scale.y};
    return true;
}

void RectTransform::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (RectTransform)";
    if (auto it = j.find("anchor"); it != j.end()) {
        struct Preset { const char* name; Vec2 min, max, pivot; };
        // Presets leave sizeDelta alone, unlike Stretch, so "stretch" needs a size of [0, 0] to
        // match the parent exactly.
        static const Preset kPresets[] = {
            {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
            {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
            {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
            {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
            {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
            {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
            {"topLeft", {0, 1}, {0, 1}, {0, 1}},
            {"topRight", {1, 1}, {1, 1}, {1, 1}},
            {"bottomLeft", {0, 0}, {0, 0}, {0, 0}},
            {"bottomRight", {1, 0}, {1, 0}, {1, 0}},
            {"topStretch", {0, 1}, {1, 1}, {0.5f, 1}},
            {"bottomStretch", {0, 0}, {1, 0}, {0.5f, 0}},
            {"leftStretch", {0, 0}, {0, 1}, {0, 0.5f}},
            {"rightStretch", {1, 0}, {1, 1}, {1, 0.5f}},
        };
        bool found = false;
        if (it->is_string())
            for (const Preset& p : kPresets)
                if (*it == p.name) { anchorMin = p.min; anchorMax = p.max; pivot = p.pivot; found = true; }
        if (!found) Log::Warning("{0}: field '{1}' is not a known anchor preset; the default is kept.", where, "anchor");
    }
    // Read after the preset so that explicit keys replace its values; "pos" and "size" follow the
    // longer names that fill the same fields.
    fields::ReadVec2(j, "anchorMin", anchorMin, where);
    fields::ReadVec2(j, "anchorMax", anchorMax, where);
    fields::ReadVec2(j, "pivot", pivot, where);
    fields::ReadVec2(j, "anchoredPosition", anchoredPosition, where);
    fields::ReadVec2(j, "pos", anchoredPosition, where);
    fields::ReadVec2(j, "sizeDelta", sizeDelta, where);
    fields::ReadVec2(j, "size", sizeDelta, where);
}

} // namespace hs
