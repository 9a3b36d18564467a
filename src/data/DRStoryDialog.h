#pragma once
// StoryDialog table: one dialogue line. Lines chain through NextId, or through the
// choices of NextRule ("text|id,text|id"), which parseNextRule turns into NextDic. A
// NextRule starting with "?" is a branch instead ("?cond|id,cond|id"): no buttons, the
// first condition that holds picks the next line, NextId when none does.
#include "data/ChoiceDictionary.h"
#include "data/DataRow.h"
#include "data/StoryRules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class DRStoryDialog final : public DataRow<DRStoryDialog> {
public:
    static constexpr std::string_view kTypeName = "DRStoryDialog";

    const std::string& RoleName() const { return m_RoleName; }
    const std::string& Content() const { return m_Content; }
    const std::string& NextRule() const { return m_NextRule; }
    std::int32_t NextId() const { return m_NextId; }
    const std::string& AtlasName() const { return m_AtlasName; }
    const std::string& BgAssetName() const { return m_BgAssetName; }
    const std::string& LeftRoleSpriteName() const { return m_LeftRoleSpriteName; }
    const std::string& MidRoleSpriteName() const { return m_MidRoleSpriteName; }
    const std::string& RightRoleSpriteName() const { return m_RightRoleSpriteName; }
    const std::string& OnEnd() const { return m_OnEnd; }

    // The line's choices in NextRule order; empty when it has none. Both parse forms
    // build it, so only a row that was never parsed has none at all (HasNextDic false).
    const ChoiceDictionary& NextDic() const { return m_NextDic; }
    bool HasNextDic() const { return m_hasNextDic; }
    // The rules of a branch line, in order; empty for other lines.
    const std::vector<StoryBranch>& Branches() const { return m_Branches; }
    bool IsBranch() const { return IsBranchRule(m_NextRule); }

    // Fills NextDic from NextRule. A choice without exactly one "|" is logged
    // ("NextRule is invalid, a_choice.Length={0}") and dropped; a target that is not an
    // integer fails the row (answers false).
    bool parseNextRule();

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("RoleName", r.m_RoleName);
        v.Text("Content", r.m_Content);
        v.Text("NextRule", r.m_NextRule);
        v.Int("NextId", r.m_NextId);
        v.Text("AtlasName", r.m_AtlasName);
        v.Text("BgAssetName", r.m_BgAssetName);
        v.Text("LeftRoleSpriteName", r.m_LeftRoleSpriteName);
        v.Text("MidRoleSpriteName", r.m_MidRoleSpriteName);
        v.Text("RightRoleSpriteName", r.m_RightRoleSpriteName);
        v.Text("OnEnd", r.m_OnEnd);
    }
    bool AfterParse();
    void AddDerivedJson(nlohmann::ordered_json& json) const;

private:
    std::string m_RoleName;
    std::string m_Content;
    std::string m_NextRule;
    std::int32_t m_NextId = 0;
    std::string m_AtlasName;
    std::string m_BgAssetName;
    std::string m_LeftRoleSpriteName;
    std::string m_MidRoleSpriteName;
    std::string m_RightRoleSpriteName;
    std::string m_OnEnd;
    ChoiceDictionary m_NextDic;
    std::vector<StoryBranch> m_Branches;
    bool m_hasNextDic = false;
};

} // namespace hs
