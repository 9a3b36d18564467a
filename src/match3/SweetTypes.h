#pragma once
// Kinds and colours of the match-3 sweets, and how scene files name them.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace hs {

enum class SweetsType : std::int32_t {
    EMPTY = 0,
    NORMAL = 1,
    BARRIER = 2,
    ROW_CLEAR = 3,
    COLUMN_CLEAR = 4,
    RAINBOWCANDY = 5,
    COUNT = 6,
};

enum class ColorType : std::int32_t {
    YELLOW = 0,
    PURPLE = 1,
    RED = 2,
    BLUE = 3,
    GREEN = 4,
    PINK = 5,
    ANY = 6,
    COUNT = 7,
};

const char* ToString(SweetsType t);
const char* ToString(ColorType c);

// Scene files may write a member's name ("NORMAL") or its value (1); COUNT and
// anything else is refused.
std::optional<SweetsType> ParseSweetsType(const nlohmann::json& j);
std::optional<ColorType> ParseColorType(const nlohmann::json& j);

} // namespace hs
