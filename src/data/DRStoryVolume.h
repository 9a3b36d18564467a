/*
 * Holds one volume row: a name, two chapter ids, an icon path, and the unlock and trigger texts.
 * The DataRow base reads and writes it through Columns, and the getters return the stored values
 * unchanged.
 */
#pragma once
// StoryVolume table: a volume is the run of chapters ChapterStartId..ChapterEndId (inclusive).
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRStoryVolume final : public DataRow<DRStoryVolume> {
public:
    static constexpr std::string_view kTypeName = "DRStoryVolume";

    const std::string& VolumeName() const { return m_VolumeName; }
    // Both ids are stored as read; parsing checks neither their order nor whether such chapters
    // exist.
    std::int32_t ChapterStartId() const { return m_ChapterStartId; }
    std::int32_t ChapterEndId() const { return m_ChapterEndId; }
    const std::string& IconPath() const { return m_IconPath; }
    const std::string& UnlockConditionType() const { return m_UnlockConditionType; }
    const std::string& UnlockConditionParams() const { return m_UnlockConditionParams; }
    const std::string& TriggerType() const { return m_TriggerType; }
    const std::string& TriggerParams() const { return m_TriggerParams; }

    // IconPath is text column 6, so the unlock and trigger texts sit in columns 7 to 10, one
    // further than in DRStoryChapter, whose list is otherwise laid out the same way.
    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("VolumeName", r.m_VolumeName);
        v.Int("ChapterStartId", r.m_ChapterStartId);
        v.Int("ChapterEndId", r.m_ChapterEndId);
        v.Text("IconPath", r.m_IconPath);
        v.Text("UnlockConditionType", r.m_UnlockConditionType);
        v.Text("UnlockConditionParams", r.m_UnlockConditionParams);
        v.Text("TriggerType", r.m_TriggerType);
        v.Text("TriggerParams", r.m_TriggerParams);
    }

private:
    std::string m_VolumeName;
    std::int32_t m_ChapterStartId = 0;
    std::int32_t m_ChapterEndId = 0;
    std::string m_IconPath;
    std::string m_UnlockConditionType;
    std::string m_UnlockConditionParams;
    std::string m_TriggerType;
    std::string m_TriggerParams;
};

} // namespace hs
