#pragma once
// Pointer notifications. A component that derives from PointerHandler receives them
// when its object (a UI graphic, or a scene object with a SpriteRenderer / PointerArea)
// is the topmost hit. Positions are design-canvas pixels (origin top-left, y down);
// World() gives the same point in world units through the camera.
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
};

} // namespace hs
