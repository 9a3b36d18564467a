#pragma once
// A picture in the world: drawn through the camera at its object's position, centred,
// `size` world units wide and high (times the object's scale). Sprites are loaded by
// name from "Assets/Res/Img/{name}.png". Higher sortingOrder draws later (on top).
// A scene object with a SpriteRenderer also receives pointer notifications on its
// rectangle when a component of it derives from PointerHandler.
#include "platform/core/object.h"

#include <string>

namespace hs {

class SpriteRenderer : public Component {
public:
    std::string sprite;      // asset name without folder and ".png"; empty draws nothing
    Color color{};           // multiplies the picture; alpha fades it
    Vec2 size{1, 1};         // world units
    int sortingOrder = 0;
    bool receivesPointer = true;

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "SpriteRenderer"; }
};

} // namespace hs
