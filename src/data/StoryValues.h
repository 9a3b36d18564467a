#pragma once
// The values the story tables may hold in their type and parameter columns, and the
// parsing of the parameters the way the story engine reads them. The content check
// uses these to catch a typo before a player does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

namespace StoryValues {
inline constexpr std::array<std::string_view, 4> TriggerTypes = {"", "Dialog", "Tips", "RobotTips"};
inline constexpr std::array<std::string_view, 4> CompleteConditionTypes = {"", "DialogEnd", "GameCompleteOnce", "Tips"};
inline constexpr std::array<std::string_view, 7> CompleteTriggerTypes = {"", "Tips", "AddMagicExp", "RobotTips", "Unlock", "AddRoleShi", "AddRole"};
// Completion actions that open the robot panel.
inline constexpr std::array<std::string_view, 3> RobotOpeningActions = {"RobotTips", "AddRoleShi", "AddRole"};
// Main-menu functions that "Unlock" names.
inline constexpr std::array<std::string_view, 3> UnlockFunctionNames = {"Status", "Diary", "MiniGame"};
// Magic elements, in FightElementType order.
inline constexpr std::array<std::string_view, 9> FightElementNames = {"Fire", "Water", "Ice", "Soil", "Wind",
                                                                      "Thunder", "Wood", "Light", "Dark"};
// OnEnd values with an effect class (the class is the value + "Effect").
inline constexpr std::array<std::string_view, 1> StoryEffectNames = {"AddLove"};
// The heroine that "AddRoleShi" adds.
inline constexpr std::int32_t AddRoleShiGirlId = 2;

template <std::size_t N>
bool IsOneOf(std::string_view value, const std::array<std::string_view, N>& values) {
    for (std::string_view v : values)
        if (v == value) return true;
    return false;
}
} // namespace StoryValues

struct MagicExpEntry {
    std::string Element;
    std::int32_t Exp = 0;
};

// "Fire,100|Water,50": pairs split at "|" (empty pieces kept), each split at ",", the
// first field an element name and the second a decimal integer. An empty text is no
// pairs. False with `problem` set at the first piece that does not read so.
bool ParseAddMagicExp(std::string_view text, std::vector<MagicExpEntry>& out, std::string& problem);

// "3|欢迎": the heroine id (a decimal integer above 0) before the first "|", the robot
// text after it (it may hold "|" itself, and may be empty).
bool ParseAddRole(std::string_view text, std::int32_t& girlId, std::string& robotText, std::string& problem);

// "Status,Diary": names split at ",", each one of UnlockFunctionNames.
bool ParseUnlockNames(std::string_view text, std::vector<std::string>& out, std::string& problem);

} // namespace hs
