#pragma once
// A scrolling viewport over a larger content child (the save-slot list): drag to scroll,
// with a little inertia, clamped at both ends; the children are clipped to the viewport.
// Content is the child named by "content" (default "Content"); give it a layout group
// with fitContent so it is as long as its children.
//
// JSON: {"type": "ScrollRect", "content": "Content", "vertical": true, "horizontal": false,
//        "inertia": true, "decelerationRate": 0.135, "clip": true}
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/signal.h"

#include <string>

namespace hs {

class ScrollRect : public UiElement, public PointerHandler {
public:
    std::string contentPath = "Content";
    bool vertical = true, horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    bool clip = true;
    Signal<Vec2> onValueChanged;      // the scroll offset

    // How far the content has moved from its start, canvas px (>= 0 on each axis:
    // down for vertical lists read from the top, left for horizontal ones).
    Vec2 ScrollOffset() const { return m_offset; }
    void SetScrollOffset(Vec2 offset);
    Vec2 MaxOffset() const;  // as of the last layout pass
    // 0 at the start, 1 at the end, per axis.
    Vec2 NormalizedPosition() const;
    void StopMovement() { m_velocity = {}; }
    // A mouse wheel: `px` canvas px towards the start (negative: towards the end), on
    // the vertical axis, or the horizontal one when that is the only one.
    void ScrollBy(float px);
    RectTransform* Content() const;

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override { StopMovement(); }
    unsigned HandledPointerEvents() const override { return PointerDownEvent | BeginDragEvent | DragEvent | EndDragEvent; }
    void Update(float dt) override;
    void Layout(const UiFrame& frame) override;
    bool ClipsChildren() const override { return clip; }
    // The whole viewport takes the pointer, so a drag on empty room still scrolls.
    bool Raycast(Vec2 uiPoint, const UiFrame& frame) const override { return frame.CanvasRect().Contains(uiPoint); }
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ScrollRect"; }

private:
    Vec2 m_offset{}, m_velocity{};
    Vec2 m_viewSize{}, m_contentSize{};
    bool m_dragging = false, m_movedThisFrame = false;
};

} // namespace hs
