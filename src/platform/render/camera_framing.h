#pragma once
// Frames the world camera for one scene: while this component is enabled the camera
// shows `unitsAcross` world units across the canvas width around `center`; when it is
// disabled or destroyed (the scene unloads) the camera goes back to what it was.
//
// JSON: {"type": "CameraFraming", "unitsAcross": 14, "center": [0, 0]}
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace hs {

class CameraFraming : public Component {
public:
    float unitsAcross = 14;
    Vec2 center{};

    void Load(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "CameraFraming"; }

private:
    void Restore();
    bool m_applied = false;
    Camera m_before{};
};

} // namespace hs
