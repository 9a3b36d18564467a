#pragma once
// Every form of the game; each value is the id of a UIForm table row.
#include <cstdint>

namespace hs {

enum class UIFormId : std::uint8_t {
    Undefined = 0,
    DialogForm = 1,
    MainUI = 100,
    StoryUI = 101,
    LoadingUI = 102,
    LoginUI = 103,
    ArchiveUI = 104,
    ArchiveCreateUI = 105,
    StoryChoiceUI = 106,
    DiaryUI = 107,
    MiniGameUI = 108,
    LinkGameUI = 109,
    BubbleGameUI = 110,
    SettingUI = 111,
    MyStatusUI = 112,
    RolesUI = 113,
    RobotUI = 114,
};

} // namespace hs
