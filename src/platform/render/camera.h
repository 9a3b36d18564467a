#pragma once
// The world camera: orthographic, 14 world units across the 1080-pixel design canvas
// (about 77 px a unit), centred on the origin. Canvas pixels: origin top-left, y down;
// world: y up.
#include "platform/core/math.h"

namespace hs {

struct Camera {
    static constexpr float CanvasWidth = 1080, CanvasHeight = 1920;
    float unitsAcross = 14;
    Vec2 center{0, 0};

    float PixelsPerUnit() const { return CanvasWidth / unitsAcross; }
    Vec2 WorldToCanvas(Vec2 w) const {
        const float s = PixelsPerUnit();
        return {CanvasWidth / 2 + (w.x - center.x) * s, CanvasHeight / 2 - (w.y - center.y) * s};
    }
    Vec2 CanvasToWorld(Vec2 c) const {
        const float s = PixelsPerUnit();
        return {center.x + (c.x - CanvasWidth / 2) / s, center.y - (c.y - CanvasHeight / 2) / s};
    }
    // Half the visible world height (about 12.4 units).
    float HalfHeight() const { return CanvasHeight / 2 / PixelsPerUnit(); }
};

} // namespace hs
