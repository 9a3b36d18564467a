/*
 * Holds one story row, read and written by the DataRow base through Columns. In a text line
 * StoryName is column 3 and StartId column 4, and a StartId that is not an integer fails the row.
 */
#pragma once
// Story table: loaded with the others; no code reads it.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRStory final : public DataRow<DRStory> {
public:
    static constexpr std::string_view kTypeName = "DRStory";

    const std::string& StoryName() const { return m_StoryName; }
    std::int32_t StartId() const { return m_StartId; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("StoryName", r.m_StoryName);
        v.Int("StartId", r.m_StartId);
    }

private:
    std::string m_StoryName;
    std::int32_t m_StartId = 0;
};

} // namespace hs
