/*
 * Turns the NextRule text of a dialogue row into button choices or conditional branches once its
 * columns have been read, and adds the choices to the JSON dump. DataRow calls AfterParse, which
 * resets the derived members and lets parseNextRule fill at most one of the two containers. A
 * false result fails the whole row, with the reason passed to DataRowBase::SetParseError.
 */
#include "data/DRStoryDialog.h"

#include "platform/core/log.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace hs {

bool DRStoryDialog::AfterParse() {
    // A row object parsed twice must not keep the choices of its first text.
    m_NextDic.clear();
    m_Branches.clear();
    m_hasNextDic = false;
    return parseNextRule();
}

bool DRStoryDialog::parseNextRule() {
    // Set before the first exit, so a parsed row without choices dumps an empty object while a row
    // never parsed dumps null.
    m_hasNextDic = true;
    if (m_NextRule.empty()) return true;
    if (IsBranchRule(m_NextRule)) {
        // A branch is no choice: NextDic stays empty and no button is shown.
        std::string problem;
        if (!ParseBranchRule(m_NextRule, m_Branches, problem)) {
            DataRowBase::SetParseError("Column 5 (NextRule): " + problem + ".");
            return false;
        }
        // A malformed condition costs only a log entry: the row still loads and keeps that branch
        // at its place in the list.
        for (const StoryBranch& b : m_Branches)
            if (b.kind == StoryBranch::Kind::Invalid) Log::Error("NextRule branch is invalid on line {0}: {1}", Id(), b.Problem);
        return true;
    }
    const std::string_view rule = m_NextRule;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = rule.find(',', start);
        const std::string_view choice = rule.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::size_t bar = choice.find('|');
        // Number of bars plus one: "Stay|12" gives 2 and is kept, while "Stay" gives 1 and
        // "a|b|12" gives 3, which are logged without failing the row.
        const std::size_t parts = 1 + static_cast<std::size_t>(std::count(choice.begin(), choice.end(), '|'));
        if (parts == 2) {
            const std::string_view target = choice.substr(bar + 1);
            std::int32_t id = 0;
            if (!rowparse::ParseInt(target, id)) {
                DataRowBase::SetParseError(fmt::format("Column 5 (NextRule): the target of choice '{0}' is not an integer: '{1}'.",
                                                       choice.substr(0, bar), target));
                return false;
            }
            m_NextDic.Set(choice.substr(0, bar), id);
        } else {
            Log::Error("NextRule is invalid, a_choice.Length={0}", parts);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

void DRStoryDialog::AddDerivedJson(nlohmann::ordered_json& json) const {
    if (!m_hasNextDic) {
        json["NextDic"] = nullptr;
        return;
    }
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    for (const auto& [text, id] : m_NextDic) dic[text] = id;
    json["NextDic"] = std::move(dic);
}

} // namespace hs
