#pragma once
// Girl table: the heroines. Row 1 is the heroine every new player starts with.
#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class DRGirl final : public DataRow<DRGirl> {
public:
    static constexpr std::string_view kTypeName = "DRGirl";

    const std::string& RoleName() const { return m_RoleName; }
    const std::string& Birthday() const { return m_Birthday; }
    const std::string& Hobby() const { return m_Hobby; }
    const std::string& HeadImg() const { return m_HeadImg; }
    const std::string& LovePhotoBg() const { return m_LovePhotoBg; }
    // LovePhotoBg split at every ","; empty pieces stay, so an empty column gives one empty name.
    std::vector<std::string> LovePhotoBgs() const;

    template <class Row, class V>
    static void Columns(Row& r, V& v) {
        v.Int("Id", r.m_Id);
        v.Text("RoleName", r.m_RoleName);
        v.Text("Birthday", r.m_Birthday);
        v.Text("Hobby", r.m_Hobby);
        v.Text("HeadImg", r.m_HeadImg);
        v.Text("LovePhotoBg", r.m_LovePhotoBg);
    }

private:
    std::string m_RoleName;
    std::string m_Birthday;
    std::string m_Hobby;
    std::string m_HeadImg;
    std::string m_LovePhotoBg;
};

} // namespace hs
