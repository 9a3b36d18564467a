/*
 * Holds one chapter row: a name, two segment ids, and two pairs of type and parameter texts. The
 * DataRow base fills it through Columns, and the getters hand out the stored values unchanged.
 */
#pragma once
// StoryChapter table: a chapter is the run of segments SegmentStartId..SegmentEndId (inclusive).
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRStoryChapter final : public DataRow<DRStoryChapter> {
public:
    static constexpr std::string_view kTypeName = "DRStoryChapter";

    const std::string& ChapterName() const { return m_ChapterName; }
    // Parsing does not compare the two ids, so a row whose start is greater than its end still
    // loads.
    std::int32_t SegmentStartId() const { return m_SegmentStartId; }
    std::int32_t SegmentEndId() const { return m_SegmentEndId; }
    // The condition and trigger columns stay raw text here, so an unknown type name does not fail
    // the parse.
    const std::string& UnlockConditionType() const { return m_UnlockConditionType; }
    const std::string& UnlockConditionParams() const { return m_UnlockConditionParams; }
    const std::string& TriggerType() const { return m_TriggerType; }
    const std::string& TriggerParams() const { return m_TriggerParams; }

    // Text columns 3 to 9 follow this order; moving a line changes the text and binary formats
    // together.
    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("ChapterName", r.m_ChapterName);
        v.Int("SegmentStartId", r.m_SegmentStartId);
        v.Int("SegmentEndId", r.m_SegmentEndId);
        v.Text("UnlockConditionType", r.m_UnlockConditionType);
        v.Text("UnlockConditionParams", r.m_UnlockConditionParams);
        v.Text("TriggerType", r.m_TriggerType);
        v.Text("TriggerParams", r.m_TriggerParams);
    }

private:
    std::string m_ChapterName;
    std::int32_t m_SegmentStartId = 0;
    std::int32_t m_SegmentEndId = 0;
    std::string m_UnlockConditionType;
    std::string m_UnlockConditionParams;
    std::string m_TriggerType;
    std::string m_TriggerParams;
};

} // namespace hs
