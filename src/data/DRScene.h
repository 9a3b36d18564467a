#pragma once
// Scene table: one row per scene id; the scene asset and the Music row played once it has loaded (0 or less: none).
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRScene final : public DataRow<DRScene> {
public:
    static constexpr std::string_view kTypeName = "DRScene";

    const std::string& AssetName() const { return m_AssetName; }
    std::int32_t BackgroundMusicId() const { return m_BackgroundMusicId; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("AssetName", r.m_AssetName);
        v.Int("BackgroundMusicId", r.m_BackgroundMusicId);
    }

private:
    std::string m_AssetName;
    std::int32_t m_BackgroundMusicId = 0;
};

} // namespace hs
