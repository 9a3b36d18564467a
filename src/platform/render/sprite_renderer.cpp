/*
 * Fills a sprite component from JSON field by field; a missing or wrongly typed entry leaves that
 * member at its previous value.
 */
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

namespace hs {

void SpriteRenderer::Load(const nlohmann::json& j) {
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) sprite = it->get<std::string>();
    if (auto it = j.find("color"); it != j.end() && it->is_string()) color = Color::FromHex(it->get<std::string>().c_str());
    if (auto it = j.find("size"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    // A number written with a fraction, such as 2.0, is not an integer here and is ignored.
    if (auto it = j.find("sortingOrder"); it != j.end() && it->is_number_integer()) sortingOrder = it->get<int>();
    if (auto it = j.find("receivesPointer"); it != j.end() && it->is_boolean()) receivesPointer = it->get<bool>();
}

} // namespace hs
