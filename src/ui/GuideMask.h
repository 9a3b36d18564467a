#pragma once
// The tutorial mask: a screen-wide UI image that marks out one control's rectangle.
//
// UIGuideMask computes the target's rectangle in screen pixels (lower-left origin, y up),
// hands it to its material as "_bNeedSet" and "_MaskCull", and filters the pointer by
// it: the mask takes the pointer inside the rectangle and lets it pass everywhere else;
// hidden, it lets everything pass. It draws the screen dimmed (its colour) with the
// rectangle left clear while shown, and nothing while hidden.
//   JSON: {"type": "UIGuideMask", "color": "shade", "screenWidth": 1080}
// The scale between the canvas and the screen comes from the CanvasScaler on the scene
// object named "Canvas":
//   JSON: {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}
#include "platform/ui/graphic.h"

#include <array>
#include <map>
#include <string>

namespace hs {

// Named shader parameters of a drawn image.
class Material {
public:
    using Vector4 = std::array<float, 4>;
    void SetFloat(const std::string& name, float v) { m_floats[name] = v; }
    void SetVector(const std::string& name, Vector4 v) { m_vectors[name] = v; }
    float GetFloat(const std::string& name) const {
        auto it = m_floats.find(name);
        return it == m_floats.end() ? 0.0f : it->second;
    }
    Vector4 GetVector(const std::string& name) const {
        auto it = m_vectors.find(name);
        return it == m_vectors.end() ? Vector4{0, 0, 0, 0} : it->second;
    }

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, Vector4> m_vectors;
};

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "CanvasScaler"; }
};

class UIGuideMask : public Graphic {
public:
    UIGuideMask();

    // Screen pixels across; the design canvas unless the screen is bigger.
    float screenWidth = 1080;
    // The mask rectangle in screen pixels: lower-left x, y, width, height.
    Rect mastRect{};

    Material& GetMaterial() { return m_material; }
    const Material& GetMaterial() const { return m_material; }

    // Marks out the target: its pivot's screen point, its set size and pivot.
    void OnMaskRectShow(const RectTransform& target);
    // The same from the parts: the pivot's screen point, the set size, the pivot (0..1).
    void OnMaskRectShow(Vec2 screenPoint, Vec2 size, Vec2 pivot);
    void OnMaskRectHide();

    // Does the mask take the pointer at this screen point? (x min <= x < x max, same for y)
    bool IsRaycastLocationValid(Vec2 screenPoint) const;
    // Canvas-to-screen scale: screen width over the "Canvas" scaler's reference width.
    float Scale() const;

    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "UIGuideMask"; }

private:
    Material m_material;
};

// Registers "UIGuideMask" and "CanvasScaler" with the world.
void RegisterGuideMask(EngineServices& engine);

} // namespace hs
