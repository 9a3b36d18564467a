/*
 * Holds one music row; the DataRow base fills it by passing a reader to Columns, and in a text
 * line AssetName comes from column 3, right after the skipped column 2.
 */
#pragma once
// Music table: music played by id, asset "Assets/Res/Music/{AssetName}.wav".
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRMusic final : public DataRow<DRMusic> {
public:
    static constexpr std::string_view kTypeName = "DRMusic";

    const std::string& AssetName() const { return m_AssetName; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("AssetName", r.m_AssetName);
    }

private:
    std::string m_AssetName;
};

} // namespace hs
