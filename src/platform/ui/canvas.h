#pragma once
// Canvases, canvas groups and masks.
//
// Canvas: a root of drawing. A root canvas covers the whole 1080 x 1920 canvas. Canvases
// draw in order of sortingOrder (equal orders: hierarchy order). A canvas inside another
// draws as part of it unless overrideSorting is set, then it sorts on its own.
// renderMode "camera" draws the canvas through the world camera: its pixels map onto
// the world (RectTransform::WorldPosition) and it sorts with the world sprites by
// sortingOrder instead of lying over them; "screen" (default) lies over the world.
//   JSON: {"type": "Canvas", "sortingOrder": 0, "overrideSorting": false, "renderMode": "screen"}
//
// CanvasGroup: alpha multiplies everything below it; interactable false makes the
// buttons, toggles, dropdowns and input fields below it ignore the pointer;
// blocksRaycasts false lets the pointer pass through everything below it.
//   JSON: {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}
//
// RectMask: clips its children to its rectangle. JSON: {"type": "RectMask"}
// GraphicRaycaster: marks a canvas as taking pointer input (kept for forms; every canvas
// takes the pointer). JSON: {"type": "GraphicRaycaster"}
#include "platform/ui/graphic.h"

namespace hs {

enum class CanvasRenderMode { Screen, Camera };

class Canvas : public UiElement {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasRenderMode renderMode = CanvasRenderMode::Screen;

    // Draws on its own (a root, or overrideSorting)?
    bool IsRootCanvas() const;
    // The canvas this one draws within (null for a root).
    Canvas* ParentCanvas() const;
    // The order it actually draws at (its own when sorting alone, else its parent's).
    int EffectiveSortingOrder() const;
    bool DrawnThroughCamera() const;

    Canvas* AsCanvas() override { return this; }
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Canvas"; }
};

class CanvasGroup : public UiElement {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    CanvasGroup* AsCanvasGroup() override { return this; }
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "CanvasGroup"; }
};

class RectMask : public UiElement {
public:
    bool ClipsChildren() const override { return true; }
    const char* TypeName() const override { return "RectMask"; }
};

class GraphicRaycaster : public UiElement {
public:
    const char* TypeName() const override { return "GraphicRaycaster"; }
};

// The product of the CanvasGroup alphas from `obj` up; and whether the pointer may use
// controls there (all groups interactable) or hit anything there (all groups block).
float GroupAlpha(const GameObject& obj);
bool GroupsInteractable(const GameObject& obj);
bool GroupsBlockRaycasts(const GameObject& obj);

} // namespace hs
