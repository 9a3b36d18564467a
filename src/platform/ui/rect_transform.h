#pragma once
// A UI rectangle, Unity style, on the 1080 x 1920 reference canvas in UI space:
// canvas pixels, origin at the bottom-left corner, y up (screen points from the input
// are y down; ScreenToUi converts).
//
// The anchors (fractions of the parent rectangle) give a reference box; the rectangle
// is that box grown by sizeDelta, with its pivot placed anchoredPosition away from the
// box's pivot point. The object's LocalScale scales the rectangle (and its children)
// about the pivot. An object without a RectTransform takes its parent's rectangle;
// a root canvas always covers the whole canvas.
//
// JSON (component "RectTransform", or the node shorthand "rect": {...}):
//   "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "pos": [x, y], "size": [w, h]
//   "anchor": one of "center" (default), "stretch", "top", "bottom", "left", "right",
//             "topLeft", "topRight", "bottomLeft", "bottomRight", "topStretch",
//             "bottomStretch", "leftStretch", "rightStretch" (sets anchors and pivot
//             first; explicit keys win). Defaults: anchors and pivot (0.5, 0.5),
//             pos (0, 0), size (100, 100).
#include "platform/core/object.h"

namespace hs {

// Where a rectangle lands on the canvas: canvas = origin + scale * local, with local
// measured from the object's pivot.
struct UiFrame {
    Vec2 origin{};        // the pivot, UI space
    Vec2 scale{1, 1};
    Rect local{};         // the rectangle relative to the pivot, unscaled
    Rect CanvasRect() const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, local.w * scale.x, local.h * scale.y};
    }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Anchors (0,0)-(1,1), position and size offset 0: fill the parent.
    void Stretch();
    // The rectangle's own width and height (before scale).
    Vec2 Size() const;
    // Sets the width or height keeping the anchors (changes sizeDelta).
    void SetSize(Vec2 size);

    // Frame in UI space, computed through the parents.
    UiFrame Frame() const;
    Rect CanvasRect() const { return Frame().CanvasRect(); }
    // The pivot in UI space, and in world units through the camera.
    Vec2 PivotUi() const { return Frame().origin; }
    Vec2 WorldPosition() const;
    // A screen point (y down) in this rectangle's local space (from its pivot, y up);
    // false when the rectangle has no area.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;
    bool Contains(Vec2 uiPoint) const { return CanvasRect().Contains(uiPoint); }

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "RectTransform"; }

    // The frame of a child placed in `parent`'s frame.
    UiFrame ChildFrame(const UiFrame& parent) const;
};

// The frame `obj` lays its children out in (its own rectangle, or what it passes on).
UiFrame FrameOf(const GameObject& obj);
// A rectangle of the whole canvas.
UiFrame CanvasFrame();

} // namespace hs
