#pragma once
// Sweet templates in scene files: either an inline template node or the asset name of a
// JSON file holding one (e.g. "Assets/Res/Prefabs/match3/NormalSweet.json").
#include <nlohmann/json.hpp>

#include <string_view>

namespace hs {

class EngineServices;

// The template node named by `value`; an empty json (null) and a logged error when it
// cannot be read. `what` names the field in the message.
nlohmann::json ResolveTemplate(EngineServices& engine, const nlohmann::json& value, std::string_view what);

} // namespace hs
