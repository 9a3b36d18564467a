#pragma once
// What a dialogue line's OnEnd and NextRule may say beyond plain choices: effects with
// arguments ("AddLove:2:+10;AddLove:3:-2") and branches ("?choice:1000500113=2|1000500121,
// love:1>=30|1000500130"). Parsed here once, the same way for the game and for the
// content check.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// One effect of an OnEnd: its name (the class is Name + "Effect") and its arguments.
struct StoryEffectCall {
    std::string Name;
    std::vector<std::string> Args;
};

// Splits OnEnd at ";" into effects, each at ":" into name and arguments. An empty
// text is no effect; empty pieces (";;", a trailing ";") are left out.
std::vector<StoryEffectCall> ParseStoryEffects(std::string_view onEnd);

// AddLove's arguments: none (the speaker, +2) or <girlId>:<+n|-n|n>. `girlId` is 0 for
// the bare form. False with `problem` set when they do not read so.
inline constexpr std::int32_t BareAddLoveAmount = 2;
bool ParseAddLoveArgs(const std::vector<std::string>& args, std::int32_t& girlId, std::int32_t& amount, std::string& problem);

// One rule of a branch line: a condition and the line it leads to.
struct StoryBranch {
    enum class Kind { Invalid, Choice, Love, Top, Met };
    Kind kind = Kind::Invalid;
    std::int32_t A = 0;       // choice: the line id; love, top, met: the heroine id
    std::int32_t B = 0;       // choice: the option (1-based); love: the least affection
    std::int32_t Target = 0;  // the line that follows when the condition holds
    std::string Text;         // the condition as written, for messages
    std::string Problem;      // why an Invalid condition does not read
};

// True when a NextRule is a branch (starts with "?") rather than choice buttons.
inline bool IsBranchRule(std::string_view nextRule) { return !nextRule.empty() && nextRule.front() == '?'; }

// "?cond|id,cond|id": rules split at ",", each at "|" into a condition and a target.
// A rule or condition that does not read becomes an Invalid rule (it never holds) with
// its Problem set. False, with `problem` set, only when a target is not an integer,
// which fails the row as a choice's target does.
bool ParseBranchRule(std::string_view nextRule, std::vector<StoryBranch>& out, std::string& problem);

} // namespace hs
