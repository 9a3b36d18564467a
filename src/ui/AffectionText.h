#pragma once
// How the screens write a heroine's affection: her value within her level against the
// mark of the next ("13/20"), with the title of her level beside it.
#include "player/PlayerInfo.h"

#include <string>

namespace hs {

// "13/20". The mark is the rule's for her level: a save from before affection moved still
// holds the old fixed 100 until her next change, and it is not the mark she climbs to.
inline std::string LoveProgressText(const RoleData& role) {
    return std::to_string(role.LoveValue) + "/" + std::to_string(RoleData::LoveMaxValueOf(role.LoveLevel));
}

// "好感度：13/20　点头之交" (a full-width space between).
inline std::string LoveLineText(const RoleData& role) {
    std::string s = "好感度：" + LoveProgressText(role);
    if (role.LoveTitle && !role.LoveTitle->empty()) s += "\u3000" + *role.LoveTitle;
    return s;
}

// The hint of a photo locked until level `level`: the title that opens it.
std::string LockedPhotoTips(int level);

} // namespace hs
