/*
 * Holds one sound effect row as plain values that the DataRow base fills and writes through
 * Columns. Nothing here checks ranges: a volume or priority that parses is kept as it stands.
 */
#pragma once
// Sound table: sound effects. Nothing reads its rows; the file must exist.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRSound final : public DataRow<DRSound> {
public:
    static constexpr std::string_view kTypeName = "DRSound";

    const std::string& AssetName() const { return m_AssetName; }
    std::int32_t Priority() const { return m_Priority; }
    bool Loop() const { return m_Loop; }
    float Volume() const { return m_Volume; }
    float SpatialBlend() const { return m_SpatialBlend; }
    float MaxDistance() const { return m_MaxDistance; }

    // The order here is the file format: in text Id is column 1 and AssetName to MaxDistance are
    // columns 3 to 8.
    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("AssetName", r.m_AssetName);
        v.Int("Priority", r.m_Priority);
        v.Bool("Loop", r.m_Loop);
        v.Float("Volume", r.m_Volume);
        v.Float("SpatialBlend", r.m_SpatialBlend);
        v.Float("MaxDistance", r.m_MaxDistance);
    }

private:
    std::string m_AssetName;
    std::int32_t m_Priority = 0;
    bool m_Loop = false;
    float m_Volume = 0.0f;
    float m_SpatialBlend = 0.0f;
    float m_MaxDistance = 0.0f;
};

} // namespace hs
