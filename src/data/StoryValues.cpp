/*
 * Turns the parameter text of story rows into values, or into a problem message that quotes the
 * text that failed. The parsers share no state and reset their outputs before reading. The two
 * list parsers split with SplitValues, check names against the StoryValues arrays and stop at the
 * first bad piece, so after a false the list still holds the pieces read before it. Callers should
 * use the outputs on true and `problem` on false.
 */
#include "data/StoryValues.h"

#include "data/DataRow.h"

#include <fmt/core.h>

namespace hs {
// The pieces are views into `s`, so its text must outlive them. Empty pieces are kept: "a||b"
// gives "a", "", "b", and an empty text gives one empty piece, not none.
std::vector<std::string_view> SplitValues(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

bool ParseAddMagicExp(std::string_view text, std::vector<MagicExpEntry>& out, std::string& problem) {
    out.clear();
    if (text.empty()) return true;
    for (std::string_view piece : SplitValues(text, '|')) {
        const std::vector<std::string_view> fields = SplitValues(piece, ',');
        if (fields.size() != 2) {
            problem = fmt::format("'{0}' is not element,exp ({1} fields)", piece, fields.size());
            return false;
        }
        if (!StoryValues::IsOneOf(fields[0], StoryValues::FightElementNames)) {
            problem = fmt::format("'{0}' is not a magic element", fields[0]);
            return false;
        }
        std::int32_t exp = 0;
        if (!rowparse::ParseInt(fields[1], exp)) {
            problem = fmt::format("'{0}' is not an integer", fields[1]);
            return false;
        }
        out.push_back({std::string(fields[0]), exp});
    }
    return true;
}

bool ParseAddRole(std::string_view text, std::int32_t& girlId, std::string& robotText, std::string& problem) {
    girlId = 0;
    robotText.clear();
    // The first bar alone divides the text, so "3|a|b" gives heroine 3 and the robot text "a|b".
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) {
        problem = fmt::format("'{0}' is not heroineId|robot text", text);
        return false;
    }
    const std::string_view id = text.substr(0, bar);
    std::int32_t value = 0;
    if (!rowparse::ParseInt(id, value) || value <= 0) {
        problem = fmt::format("'{0}' is not a heroine id", id);
        return false;
    }
    girlId = value;
    robotText = std::string(text.substr(bar + 1));
    return true;
}

bool ParseUnlockNames(std::string_view text, std::vector<std::string>& out, std::string& problem) {
    out.clear();
    // An empty text fails here, unlike in ParseAddMagicExp: it splits into one empty name, which
    // is not in the list.
    for (std::string_view name : SplitValues(text, ',')) {
        if (!StoryValues::IsOneOf(name, StoryValues::UnlockFunctionNames)) {
            problem = fmt::format("'{0}' is not one of Status, Diary, MiniGame", name);
            return false;
        }
        out.emplace_back(name);
    }
    return true;
}

} // namespace hs
