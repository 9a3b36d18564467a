#pragma once
// Fades a new sweet's pictures in over its first moments, so a refill sliding in from
// the row above the board appears at the board's edge rather than out of thin air above it.
//   {"type": "SweetFadeIn", "seconds": 0.1}
#include "platform/core/object.h"

namespace hs {

class SweetFadeIn : public Component {
public:
    float seconds = 0.1f;

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "SweetFadeIn"; }
};

} // namespace hs
