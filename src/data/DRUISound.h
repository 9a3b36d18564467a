/*
 * Holds one UI sound row, filled by the DataRow base through Columns, with text columns 3 to 5
 * after the Id. It has no loop or spatial fields, so its lines are not interchangeable with those
 * of DRSound.
 */
#pragma once
// UISound table: the row id is the UISoundId, asset "Assets/Res/UI/UISounds/{AssetName}.wav".
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRUISound final : public DataRow<DRUISound> {
public:
    static constexpr std::string_view kTypeName = "DRUISound";

    const std::string& AssetName() const { return m_AssetName; }
    std::int32_t Priority() const { return m_Priority; }
    float Volume() const { return m_Volume; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("AssetName", r.m_AssetName);
        v.Int("Priority", r.m_Priority);
        v.Float("Volume", r.m_Volume);
    }

private:
    std::string m_AssetName;
    std::int32_t m_Priority = 0;
    float m_Volume = 0.0f;
};

} // namespace hs
