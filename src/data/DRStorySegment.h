/*
 * Holds one story segment: its first dialogue id, its follow-up text, and four pairs of type and
 * parameter texts for unlocking, triggering and completing. The DataRow base fills the row through
 * Columns, and the getters return the stored values without interpreting them.
 */
#pragma once
// StorySegment table: one step of the story with its trigger, completion condition and completion action.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRStorySegment final : public DataRow<DRStorySegment> {
public:
    static constexpr std::string_view kTypeName = "DRStorySegment";

    const std::string& SegmentName() const { return m_SegmentName; }
    std::int32_t DialogStartId() const { return m_DialogStartId; }
    // Text here, unlike the integer NextId of DRStoryDialog, so a value that is not a number
    // passes the parse.
    const std::string& NextId() const { return m_NextId; }
    const std::string& UnlockConditionType() const { return m_UnlockConditionType; }
    const std::string& UnlockConditionParams() const { return m_UnlockConditionParams; }
    const std::string& TriggerType() const { return m_TriggerType; }
    const std::string& TriggerParams() const { return m_TriggerParams; }
    // Each type is stored apart from its parameters, and parsing does not check that the two fit
    // together.
    const std::string& CompleteConditionType() const { return m_CompleteConditionType; }
    const std::string& CompleteConditionParams() const { return m_CompleteConditionParams; }
    const std::string& CompleteTriggerType() const { return m_CompleteTriggerType; }
    const std::string& CompleteTriggerParams() const { return m_CompleteTriggerParams; }
    const std::string& DiaryTips() const { return m_DiaryTips; }

    // Id is text column 1 and the other fields are columns 3 to 14 in this order. A new field in
    // the middle shifts every later column, so existing text and binary tables would have to
    // change with it.
    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("SegmentName", r.m_SegmentName);
        v.Int("DialogStartId", r.m_DialogStartId);
        v.Text("NextId", r.m_NextId);
        v.Text("UnlockConditionType", r.m_UnlockConditionType);
        v.Text("UnlockConditionParams", r.m_UnlockConditionParams);
        v.Text("TriggerType", r.m_TriggerType);
        v.Text("TriggerParams", r.m_TriggerParams);
        v.Text("CompleteConditionType", r.m_CompleteConditionType);
        v.Text("CompleteConditionParams", r.m_CompleteConditionParams);
        v.Text("CompleteTriggerType", r.m_CompleteTriggerType);
        v.Text("CompleteTriggerParams", r.m_CompleteTriggerParams);
        v.Text("DiaryTips", r.m_DiaryTips);
    }

private:
    std::string m_SegmentName;
    std::int32_t m_DialogStartId = 0;
    std::string m_NextId;
    std::string m_UnlockConditionType;
    std::string m_UnlockConditionParams;
    std::string m_TriggerType;
    std::string m_TriggerParams;
    std::string m_CompleteConditionType;
    std::string m_CompleteConditionParams;
    std::string m_CompleteTriggerType;
    std::string m_CompleteTriggerParams;
    std::string m_DiaryTips;
};

} // namespace hs
