#pragma once
// The UI system: pointer routing in the input phase, layout, and the frame's drawing
// order for the renderer.
//
// Drawing order, back to front:
//   1. the world pass: sprites, lines, pointer areas and canvases drawn through the
//      camera, by sortingOrder (equal: sprites before canvases, then hierarchy order);
//   2. screen canvases by sortingOrder (equal: hierarchy order).
// Inside a canvas: hierarchy order, parents before children; nested canvases with
// overrideSorting sort on their own.
//
// Pointer routing uses the same order from the front: the first thing hit takes the
// pointer — a UI graphic (active, raycastTarget, point inside, its filter agrees, no
// CanvasGroup above with blocksRaycasts false), or a scene object whose SpriteRenderer
// (receivesPointer) or PointerArea rectangle holds the point. Each notification then goes
// to the nearest object from the hit one up through its parents with a PointerHandler
// that takes it (HandledPointerEvents). One pointer at a time: while a finger or the mouse
// is down, other pointers are ignored. The mouse wheel goes to the nearest ScrollRect or
// ListView at or above the object under the pointer.
#include "platform/app/engine_services.h"
#include "platform/app/input.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer.h"

#include <vector>

namespace hs {

class DrawList;
class InputField;
class Renderer;

class UiSystem : public Service {
public:
    explicit UiSystem(EngineServices& engine);

    // This frame's pointer, whatever it hit (the dialogue's "clicked anywhere").
    bool PointerWentDown() const { return m_wentDown; }
    bool PointerWentUp() const { return m_wentUp; }
    bool PointerHeld() const { return m_held; }
    Vec2 PointerPosition() const { return m_pointer; }  // screen px (y down)
    // Key presses of this frame (SDL keycodes) that no focused input field took.
    const std::vector<int>& KeysDown() const { return m_keys; }

    // The topmost object that takes the pointer at a screen point (y down), or null.
    GameObject* Raycast(Vec2 screenPoint);
    // Everything under the point that could take it, front to back.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint);

    // Objects of the current press / hover / drag (null when none).
    GameObject* PressedObject() const;
    GameObject* HoveredObject() const;
    bool Dragging() const { return m_dragging; }

    InputField* FocusedField() const;
    void SetFocus(InputField* field);

    // Frame steps (registered by InstallUI).
    void InputPhase();
    void LayoutPass();
    void BuildDrawList(DrawList& list);

    // How far a press moves before it becomes a drag, canvas px.
    float dragThreshold = 10;
    // How far one notch of the mouse wheel scrolls a list, canvas px.
    float wheelStep = 120;

private:
    struct Item;
    void Collect(std::vector<Item>& items);
    void HandlePointer(const InputEvent& e);
    // The wheel scrolls the nearest scroll view or list under the pointer.
    void HandleWheel(const InputEvent& e);
    GameObject* HitTest(Vec2 screenPoint, std::vector<GameObject*>* all);
    void SetHover(GameObject* hit, PointerEventData& data);
    PointerEventData MakeData(Vec2 screen) const;

    EngineServices& m_engine;
    bool m_wentDown = false, m_wentUp = false, m_held = false;
    Vec2 m_pointer{};
    std::vector<int> m_keys;

    int m_activePointer = -1;
    Vec2 m_pressPos{}, m_lastPos{};
    Handle<GameObject> m_press;     // got the down
    Handle<GameObject> m_click;     // will get the click
    Handle<GameObject> m_drag;      // gets the drag
    Handle<GameObject> m_pressHit;  // gets the release
    bool m_dragging = false, m_eligibleForClick = false;
    std::vector<Handle<GameObject>> m_hover;  // hit object and its parents
    Handle<InputField> m_focus;
};

// Adds the UiSystem (and the Renderer when missing), its input phase, the layout pass
// before rendering, and registers every UI component type with the world:
// RectTransform, Canvas, CanvasGroup, RectMask, GraphicRaycaster, Image, Label, Button,
// Toggle, Dropdown, InputField, ScrollRect, ListView, VerticalLayout, HorizontalLayout,
// PointerArea.
UiSystem* InstallUI(EngineServices& engine);

} // namespace hs
