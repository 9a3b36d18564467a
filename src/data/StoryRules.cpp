/*
 * Parses the small text rules of dialogue lines: the effect calls run at a line's end and the
 * conditions that choose the next line. Splitting comes first, then each piece is checked, with
 * numbers going through rowparse::ParseInt. Problems are returned as text and nothing is logged
 * here, so the caller decides how to report them. In a branch rule a bad condition spoils just its
 * own branch, whereas a bad target fails the whole rule.
 */
#include "data/StoryRules.h"

#include "data/DataRow.h"
#include "data/StoryValues.h"

#include <fmt/core.h>

namespace hs {
namespace {

// out is written before the sign test, so "-4" answers false but leaves -4 behind.
bool PositiveId(std::string_view s, std::int32_t& out) { return rowparse::ParseInt(s, out) && out > 0; }

// Fills A and B by kind: "choice:120=2" gives A 120 and B 2, "love:3>=50" gives A 3 and B 50, and
// "top:3" sets only A. An Invalid result may still carry numbers parsed before the fault, so check
// kind first.
StoryBranch ParseCondition(std::string_view cond) {
    StoryBranch b;
    b.Text = std::string(cond);
    auto invalid = [&](std::string why) {
        b.kind = StoryBranch::Kind::Invalid;
        b.Problem = std::move(why);
        return b;
    };
    const std::size_t colon = cond.find(':');
    if (colon == std::string_view::npos) return invalid(fmt::format("'{0}' is not kind:value", cond));
    const std::string_view kind = cond.substr(0, colon);
    const std::string_view value = cond.substr(colon + 1);
    if (kind == "choice") {
        const std::size_t eq = value.find('=');
        if (eq == std::string_view::npos || !PositiveId(value.substr(0, eq), b.A) || !PositiveId(value.substr(eq + 1), b.B))
            return invalid(fmt::format("'{0}' is not choice:<lineId>=<option>", cond));
        b.kind = StoryBranch::Kind::Choice;
    } else if (kind == "love") {
        const std::size_t ge = value.find(">=");
        // The threshold uses plain ParseInt, so zero and negative values are allowed, unlike the
        // ids.
        if (ge == std::string_view::npos || !PositiveId(value.substr(0, ge), b.A) || !rowparse::ParseInt(value.substr(ge + 2), b.B))
            return invalid(fmt::format("'{0}' is not love:<girlId>>=<n>", cond));
        b.kind = StoryBranch::Kind::Love;
    } else if (kind == "top" || kind == "met") {
        if (!PositiveId(value, b.A)) return invalid(fmt::format("'{0}' is not {1}:<girlId>", cond, kind));
        b.kind = kind == "top" ? StoryBranch::Kind::Top : StoryBranch::Kind::Met;
    } else {
        return invalid(fmt::format("'{0}' is not a condition the game knows (choice, love, top, met)", kind));
    }
    return b;
}

} // namespace

// "AddLove:3:+5" becomes the name "AddLove" with the arguments "3" and "+5". Names and arguments
// are not checked here; the argument parsers below do that for their own effect.
std::vector<StoryEffectCall> ParseStoryEffects(std::string_view onEnd) {
    std::vector<StoryEffectCall> calls;
    if (onEnd.empty()) return calls;
    for (std::string_view piece : SplitValues(onEnd, ';')) {
        if (piece.empty()) continue;
        std::vector<std::string_view> fields = SplitValues(piece, ':');
        StoryEffectCall call;
        call.Name = std::string(fields.front());
        for (std::size_t i = 1; i < fields.size(); ++i) call.Args.emplace_back(fields[i]);
        calls.push_back(std::move(call));
    }
    return calls;
}

bool ParseAddLoveArgs(const std::vector<std::string>& args, std::int32_t& girlId, std::int32_t& amount, std::string& problem) {
    if (args.empty()) {
        // 0 marks that no heroine was named; it cannot clash with a given id because PositiveId
        // refuses 0.
        girlId = 0;
        amount = BareAddLoveAmount;
        return true;
    }
    if (args.size() != 2) {
        problem = fmt::format("AddLove takes <girlId>:<amount>, not {0} arguments", args.size());
        return false;
    }
    if (!PositiveId(args[0], girlId)) {
        problem = fmt::format("'{0}' is not a heroine id", args[0]);
        return false;
    }
    if (!rowparse::ParseInt(args[1], amount)) {
        problem = fmt::format("'{0}' is not an amount like +5, -2 or 5", args[1]);
        return false;
    }
    return true;
}

// No argument and an explicit "0" both succeed with musicId 0, so the caller cannot tell them
// apart.
bool ParsePlayMusicArgs(const std::vector<std::string>& args, std::int32_t& musicId, std::string& problem) {
    musicId = 0;
    if (args.empty()) return true;
    if (args.size() != 1) {
        problem = fmt::format("PlayMusic takes one music id, not {0} arguments", args.size());
        return false;
    }
    if (!rowparse::ParseInt(args[0], musicId) || musicId < 0) {
        // ParseInt may already have stored a negative number, so the id is put back to 0.
        musicId = 0;
        problem = fmt::format("'{0}' is not a music id", args[0]);
        return false;
    }
    return true;
}

// When this answers false, out still holds the branches read before the bad one. Text that is no
// branch rule succeeds with an empty list.
bool ParseBranchRule(std::string_view nextRule, std::vector<StoryBranch>& out, std::string& problem) {
    out.clear();
    if (!IsBranchRule(nextRule)) return true;
    nextRule.remove_prefix(1);
    for (std::string_view piece : SplitValues(nextRule, ',')) {
        const std::vector<std::string_view> parts = SplitValues(piece, '|');
        if (parts.size() != 2) {
            StoryBranch bad;
            bad.Text = std::string(piece);
            bad.Problem = fmt::format("branch '{0}' is not condition|lineId", piece);
            out.push_back(std::move(bad));
            continue;
        }
        StoryBranch b = ParseCondition(parts[0]);
        // Checked even when the condition is Invalid, so "?foo|x" fails the rule while "?foo|12"
        // keeps an Invalid branch with target 12.
        if (!rowparse::ParseInt(parts[1], b.Target)) {
            problem = fmt::format("the target of branch '{0}' is not an integer: '{1}'", parts[0], parts[1]);
            return false;
        }
        out.push_back(std::move(b));
    }
    return true;
}

} // namespace hs
