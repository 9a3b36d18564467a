#pragma once
// LevelExp table: experience needed to go from a magic level (the row id) to the next.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRLevelExp final : public DataRow<DRLevelExp> {
public:
    static constexpr std::string_view kTypeName = "DRLevelExp";

    std::int32_t NeedExp() const { return m_NeedExp; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Int("NeedExp", r.m_NeedExp);
    }

private:
    std::int32_t m_NeedExp = 0;
};

} // namespace hs
