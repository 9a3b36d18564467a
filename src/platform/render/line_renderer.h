#pragma once
// A line through points with a width (the bubble aim guide): drawn in the world pass
// with the sprites, at its sortingOrder. Points are world units (y up) by default;
// with worldSpace false they are relative to the object's position.
//
// JSON: {"type": "LineRenderer", "points": [[x, y], ...], "width": 0.02,
//        "color": "#rrggbb", "sortingOrder": 0, "worldSpace": true}
#include "platform/core/object.h"

#include <vector>

namespace hs {

class LineRenderer : public Component {
public:
    std::vector<Vec2> points;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units; drawn with their mean
    Color color{};
    int sortingOrder = 0;
    bool worldSpace = true;

    int PositionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    void SetPosition(int i, Vec2 p) { if (i >= 0 && i < PositionCount()) points[static_cast<std::size_t>(i)] = p; }
    Vec2 GetPosition(int i) const { return i >= 0 && i < PositionCount() ? points[static_cast<std::size_t>(i)] : Vec2{}; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    // The points in world units.
    std::vector<Vec2> WorldPoints() const;

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LineRenderer"; }
};

} // namespace hs
