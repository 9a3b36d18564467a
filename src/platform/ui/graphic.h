#pragma once
// Base of the UI components, and of the ones that draw (Graphic).
//
// UiElement: anything the UI walks — it may draw, clip its children (ClipsChildren)
// and lay its children out (Layout, run before every input and render pass).
// Graphic: colour, alpha, raycastTarget and the pointer filter. A graphic takes the
// pointer when its object is active, raycastTarget is on, the point lies in its rectangle,
// no CanvasGroup above it blocks, and the filter (if any) says yes.
//
// Common JSON of every graphic: "color" ("#rrggbb[aa]", a palette name or [r,g,b,a]),
// "alpha" (0..1, overrides the colour's), "raycastTarget" (bool).
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

#include <functional>

namespace hs {

class Canvas;
class CanvasGroup;
class DrawList;
class Renderer;

// Rectangle conversions between UI space (y up) and draw space (y down).
constexpr Rect UiToDraw(Rect r) { return {r.x, 1920.0f - r.y - r.h, r.w, r.h}; }

struct UiDrawContext {
    DrawList* list = nullptr;
    Renderer* renderer = nullptr;   // pictures and fonts
    float alpha = 1;                // product of the CanvasGroups above
};

class UiElement : public Component {
public:
    // Appends this element's drawing; `frame` is its own frame.
    virtual void Draw(UiDrawContext& ctx, const UiFrame& frame) {}
    // True to clip the object's children (not itself) to its rectangle.
    virtual bool ClipsChildren() const { return false; }
    // Positions children before a pass (layout groups, scroll views).
    virtual void Layout(const UiFrame& frame) {}
    // May the pointer hit this element? (Graphics answer; other elements never do.)
    virtual bool Raycast(Vec2 uiPoint, const UiFrame& frame) const { return false; }
    // Cheap kind checks for the per-frame walks (dynamic_cast is dear there).
    virtual Canvas* AsCanvas() { return nullptr; }
    virtual CanvasGroup* AsCanvasGroup() { return nullptr; }
};

class Graphic : public UiElement {
public:
    Color color{};
    bool raycastTarget = true;
    // Asked with the pointer's UI-space point once it lies in the rectangle; false lets
    // the pointer through to what is below (the guide mask).
    std::function<bool(Vec2 uiPoint)> pointerFilter;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void SetColor(Color c) { color = c; }

    // Multiplies the colour when drawn; buttons set it for their states.
    Color stateTint{1, 1, 1, 1};
    // The colour drawn, with tint and group alpha, clamped to 0..1.
    Color DrawColor(float groupAlpha) const;

    bool Raycast(Vec2 uiPoint, const UiFrame& frame) const override;
    void Load(const nlohmann::json& fields) override;

protected:
    void LoadGraphic(const nlohmann::json& fields);
};

} // namespace hs
