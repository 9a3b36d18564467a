#pragma once
// Entity table: templates of scene objects. Nothing reads its rows; the file must exist.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DREntity final : public DataRow<DREntity> {
public:
    static constexpr std::string_view kTypeName = "DREntity";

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
