#pragma once
// A pointer rectangle for a scene object without a sprite: `size` world units centred on
// the object (times its scale), sorted with the sprites by sortingOrder.
// JSON: {"type": "PointerArea", "size": [1, 1], "sortingOrder": 0}
#include "platform/core/object.h"

namespace hs {

class PointerArea : public Component {
public:
    Vec2 size{1, 1};
    int sortingOrder = 0;

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "PointerArea"; }
};

} // namespace hs
