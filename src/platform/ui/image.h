#pragma once
// A picture or a drawn shape in a UI rectangle.
//
// With a sprite it draws the picture stretched over the rectangle (or fitted inside it,
// keeping its proportions, with preserveAspect), tinted by the colour. Without a sprite
// it draws a rectangle of the colour: rounded with cornerRadius, outlined with
// borderWidth/borderColor — panels and buttons need no art. A "filled" image draws only
// the fillAmount (0..1) part of itself, from the left (fillOrigin "left") or the right.
//
// JSON: {"type": "Image", "sprite": "name", "color": ..., "alpha": 1, "raycastTarget": true,
//        "preserveAspect": false, "cornerRadius": 0, "borderWidth": 0, "borderColor": ...,
//        "imageType": "simple" | "filled", "fillAmount": 1, "fillOrigin": "left" | "right",
//        "spritePivot": [x, y], "spriteRect": [x, y, w, h], "shadow": color, "shadowOffset": [0, -8]}
#include "platform/ui/graphic.h"

#include <string>

namespace hs {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillOrigin { Left, Right };

    std::string sprite;            // picture name, or "Assets/..." path; empty: a shape
    bool preserveAspect = false;
    float cornerRadius = 0;        // canvas px
    float borderWidth = 0;         // canvas px
    Color borderColor{};
    Type type = Type::Simple;
    float fillAmount = 1;          // for Filled, clamped to 0..1 when drawn
    FillOrigin fillOrigin = FillOrigin::Left;
    // The picture's pivot (0,0 lower-left ... 1,1) and the part of the texture used,
    // in texture pixels (w = 0: the whole texture). The pivot matters to SetNativeSize.
    Vec2 spritePivot{0.5f, 0.5f};
    Rect spriteRect{};
    // A drop shadow: the same shape again, offset (UI space, y up) and under it. Off when clear.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, -8};

    // A sprite made of the whole texture with its pivot at the lower-left corner.
    void SetSprite(std::string name, Vec2 pivot = {0.5f, 0.5f}) { sprite = std::move(name); spritePivot = pivot; spriteRect = {}; }
    // Sizes the rectangle to the picture's pixels; false when it has none.
    bool SetNativeSize();

    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Image"; }
};

} // namespace hs
