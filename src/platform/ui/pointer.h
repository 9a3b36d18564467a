#pragma once
// Pointer notifications. A component that derives from PointerHandler receives them
// when its object (a UI graphic, or a scene object with a SpriteRenderer / PointerArea)
// is the topmost hit, or when it is the nearest parent of the hit object that handles
// that kind of notification (see HandledPointerEvents). Positions are design-canvas
// pixels (origin top-left, y down); uiPosition is the same point in UI space (origin
// bottom-left, y up, the space of RectTransform::CanvasRect); worldPosition in world
// units through the camera.
#include "platform/core/math.h"

namespace hs {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};        // now
    Vec2 pressPosition{};   // where the press began
    Vec2 delta{};           // since the last notification
    Vec2 worldPosition{};   // `position` in world units
    GameObject* pressed = nullptr;  // object that received the press
    bool dragging = false;
    Vec2 uiPosition{};      // `position` in UI space (y up)
    GameObject* hit = nullptr;      // topmost object under the pointer now (may be null)
};

// Bits of HandledPointerEvents: which notifications a handler takes. The router sends
// each kind to the nearest object (the hit one, else its parents) with a handler of it.
enum PointerEvents : unsigned {
    PointerEnterEvent = 1u << 0,
    PointerExitEvent = 1u << 1,
    PointerDownEvent = 1u << 2,
    PointerUpEvent = 1u << 3,
    PointerClickEvent = 1u << 4,
    BeginDragEvent = 1u << 5,
    DragEvent = 1u << 6,
    EndDragEvent = 1u << 7,
    AllPointerEvents = 0xffu,
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Narrow this so parents still get the rest (a button in a scrolling list lets
    // the drag go to the list).
    virtual unsigned HandledPointerEvents() const { return AllPointerEvents; }
};

// Screen (top-left, y down) and UI (bottom-left, y up) points of the 1080 x 1920 canvas.
constexpr Vec2 ScreenToUi(Vec2 p) { return {p.x, 1920.0f - p.y}; }
constexpr Vec2 UiToScreen(Vec2 p) { return {p.x, 1920.0f - p.y}; }

} // namespace hs
