/*
 * Loads a line's fields from JSON and gives its points in world units for drawing.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/log.h"

#include <nlohmann/json.hpp>

namespace hs {

std::vector<Vec2> LineRenderer::WorldPoints() const {
    if (worldSpace) return points;
    std::vector<Vec2> out = points;
    const Vec2 o = gameObject().Position(), s = gameObject().LossyScale();
    // Scale first, then shift: point (1, 2) with scale 2 at (5, 0) becomes (7, 4). The object's
    // rotation plays no part.
    for (Vec2& p : out) p = {o.x + p.x * s.x, o.y + p.y * s.y};
    return out;
}

void LineRenderer::Load(const nlohmann::json& j) {
    if (auto it = j.find("points"); it != j.end() && it->is_array()) {
        // A given array replaces the old points, and malformed pairs are skipped; a missing or
        // mistyped field keeps its value.
        points.clear();
        for (const auto& p : *it)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (auto it = j.find("width"); it != j.end() && it->is_number()) SetWidth(it->get<float>());
    if (auto it = j.find("color"); it != j.end() && it->is_string()) color = Color::FromHex(it->get<std::string>().c_str());
    if (auto it = j.find("sortingOrder"); it != j.end() && it->is_number_integer()) sortingOrder = it->get<int>();
    if (auto it = j.find("worldSpace"); it != j.end() && it->is_boolean()) worldSpace = it->get<bool>();
}

} // namespace hs
