#pragma once
// LoveTitle table: the name of each affection level, from level 0.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRLoveTitle final : public DataRow<DRLoveTitle> {
public:
    static constexpr std::string_view kTypeName = "DRLoveTitle";

    const std::string& TitleName() const { return m_TitleName; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("TitleName", r.m_TitleName);
    }

private:
    std::string m_TitleName;
};

} // namespace hs
