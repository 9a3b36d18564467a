#pragma once
// Reading layout fields: a wrong type or value logs "{0}: field '{1}' ..." and keeps the default.
#include "platform/core/math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hs::fields {

// `where` names the object for the log ("Form/Panel/Ok (Image)").
void ReadFloat(const nlohmann::json& j, const char* key, float& out, std::string_view where);
void ReadInt(const nlohmann::json& j, const char* key, int& out, std::string_view where);
void ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string_view where);
void ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string_view where);
// Appends every text of a list (other entries are skipped).
void ReadStrings(const nlohmann::json& j, const char* key, std::vector<std::string>& out, std::string_view where);
void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out, std::string_view where);
// "#rrggbb", "#rrggbbaa", a palette name (style.h), or [r, g, b(, a)] in 0..1.
void ReadColor(const nlohmann::json& j, const char* key, Color& out, std::string_view where);
bool ParseColor(const nlohmann::json& v, Color& out);
// One of `names` (index into it); unknown names log and keep `out`.
void ReadEnum(const nlohmann::json& j, const char* key, int& out, std::initializer_list<const char*> names,
              std::string_view where);

} // namespace hs::fields
