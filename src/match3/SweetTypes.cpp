/*
 * Converts sweet kinds and colours to and from the names and numbers used in scene files, with one
 * name table per enum serving both directions.
 */
#include "match3/SweetTypes.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace hs {
namespace {

// The index is the enum value, so the order must follow the enum; COUNT is left out on purpose,
// which makes parsing refuse it.
constexpr std::array<const char*, 6> kTypeNames{"EMPTY", "NORMAL", "BARRIER", "ROW_CLEAR", "COLUMN_CLEAR", "RAINBOWCANDY"};
constexpr std::array<const char*, 7> kColorNames{"YELLOW", "PURPLE", "RED", "BLUE", "GREEN", "PINK", "ANY"};

template <std::size_t N>
std::optional<int> ParseMember(const nlohmann::json& j, const std::array<const char*, N>& names) {
    // The range is checked before narrowing, so 4294967297 is refused and not cut down to 1. A 6
    // is refused as a type but gives ANY as a colour.
    if (j.is_number_integer()) {
        const auto v = j.get<long long>();
        if (v >= 0 && v < static_cast<long long>(N)) return static_cast<int>(v);
        return std::nullopt;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i)
            if (s == names[i]) return static_cast<int>(i);
    }
    return std::nullopt;
}

} // namespace

const char* ToString(SweetsType t) {
    // A negative value turns into a huge index here and so also ends as "COUNT".
    const auto i = static_cast<std::size_t>(t);
    return i < kTypeNames.size() ? kTypeNames[i] : "COUNT";
}

const char* ToString(ColorType c) {
    const auto i = static_cast<std::size_t>(c);
    return i < kColorNames.size() ? kColorNames[i] : "COUNT";
}

std::optional<SweetsType> ParseSweetsType(const nlohmann::json& j) {
    if (auto v = ParseMember(j, kTypeNames)) return static_cast<SweetsType>(*v);
    return std::nullopt;
}

std::optional<ColorType> ParseColorType(const nlohmann::json& j) {
    if (auto v = ParseMember(j, kColorNames)) return static_cast<ColorType>(*v);
    return std::nullopt;
}

} // namespace hs
