/*
 * Holds one UI form row, filled by the DataRow base through Columns: two names and two flags that
 * the getters return as read.
 */
#pragma once
// UIForm table: the row id is the UIFormId; asset, UI group and how the form stacks.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

class DRUIForm final : public DataRow<DRUIForm> {
public:
    static constexpr std::string_view kTypeName = "DRUIForm";

    const std::string& AssetName() const { return m_AssetName; }
    const std::string& UIGroupName() const { return m_UIGroupName; }
    bool AllowMultiInstance() const { return m_AllowMultiInstance; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("AssetName", r.m_AssetName);
        v.Text("UIGroupName", r.m_UIGroupName);
        // In text the flags are columns 5 and 6 and must spell true or false; "1" fails the row.
        // In binary any nonzero byte is true.
        v.Bool("AllowMultiInstance", r.m_AllowMultiInstance);
        v.Bool("PauseCoveredUIForm", r.m_PauseCoveredUIForm);
    }

private:
    std::string m_AssetName;
    std::string m_UIGroupName;
    bool m_AllowMultiInstance = false;
    bool m_PauseCoveredUIForm = false;
};

} // namespace hs
