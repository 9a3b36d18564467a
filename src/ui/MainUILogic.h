#pragma once
// The main menu (MainUI): the main heroine and the love points at the top, the buttons
// to the other screens, a banner of tips that fade in and out one after another, and
// three buttons (status, diary, mini-games) locked until the story unlocks them.
//
// The layout names its parts by path from the form's root; the defaults below are the
// paths of the shipped MainUI.json:
//   {"type": "MainUILogic", "m_MainPlotBtn": "Bottom/MainPlotBtn", ...,
//    "m_TopLoveInfo": {"m_RoleHead": "...", "m_RoleName": "...", ...}}
// A lockable button carries a child "LockedImage" (the lock picture) and an image of its own.
#include "platform/core/handle.h"
#include "shell/MainMenu.h"
#include "shell/UGuiForm.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace hs {

class Button;
class Image;
class Label;
class ProcedureMainScene;

// The heroine and love-point card at the top of the menu.
struct TopLoveInfo {
    Image* m_RoleHead = nullptr;
    Label* m_RoleName = nullptr;
    Label* m_RoleLaveValue = nullptr;
    Label* m_TotalLovePoint = nullptr;
    Button* m_ChangeBtn = nullptr;
};

class MainUILogic : public UGuiForm, public IMainMenu {
public:
    static constexpr const char* RobotHint = "去按照你的主线前进吧！";
    static constexpr const char* ChangeLockedMessage = "通关第一卷后开启切换功能。";
    static constexpr float kTipHoldSeconds = 0.5f;
    // The tip queued when a function unlocks ("Status", "Diary", "MiniGame"), or null.
    static const char* UnlockTip(const std::string& name);

    // IMainMenu
    void ShowTips(const std::string& tipsStr) override;
    void UnlockFunction(const std::string& name) override;
    bool TipsPending() const override { return m_isShowTips; }

    void setBtnLocked(Button* button);
    void setBtnUnlocked(Button* button);

    // What tests and tools look at.
    ProcedureMainScene* ProcedureMain() const { return m_ProcedureMain; }
    bool IsShowTips() const { return m_isShowTips; }
    const std::deque<std::string>& TipsQueue() const { return m_tipsQueue; }
    const TopLoveInfo& TopInfo() const { return m_TopLoveInfo; }
    GameObject* TipsImage() const { return m_TipsImage; }
    Image* TipsBackground() const { return m_tipsBg; }
    Label* TipsText() const { return m_tipsText; }
    Button* MainPlotBtn() const { return m_MainPlotBtn; }
    Button* DiaryBtn() const { return m_DiaryBtn; }
    Button* MiniGameBtn() const { return m_MiniGameBtn; }
    Button* SettingBtn() const { return m_SettingBtn; }
    Button* MyStatusBtn() const { return m_MyStatusBtn; }
    Button* RolesBtn() const { return m_RolesBtn; }
    Button* LeftDownBtn() const { return m_leftDownBtn; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "MainUILogic"; }

private:
    struct Paths {
        std::string roleHead = "Top/Card/Head";
        std::string roleName = "Top/Card/Name";
        std::string roleLaveValue = "Top/Card/LoveValue";
        std::string totalLovePoint = "Top/Card/Points/Count";
        std::string changeBtn = "Top/Card/ChangeBtn";
        std::string mainPlot = "Bottom/MainPlotBtn";
        std::string diary = "Bottom/Tiles/DiaryBtn";
        std::string miniGame = "Bottom/Tiles/MiniGameBtn";
        std::string setting = "Top/SettingBtn";
        std::string myStatus = "Bottom/Tiles/MyStatusBtn";
        std::string roles = "Bottom/Tiles/RolesBtn";
        std::string leftDown = "Bottom/RobotBtn";
        std::string tipsImage = "TipsImage";
    };

    // The banner's background and text, found once per instance.
    void FindTipsParts();
    void OpenForm(int uiFormId);
    // The menu is what the player sees: open, shown and nothing over it.
    bool TipsCanShow() const;
    // The tip routine; it runs on MonoComponent and ends when the form's object goes.
    static Routine ShowSlowly(Handle<MainUILogic> self);
    // The button of a lock flag shown as unlocked at once, without the fade (a form
    // reused for a later save).
    void ShowUnlockedNow(Button* button);

    // The layout colour of each lockable button's image, before an unlock tweened it.
    std::vector<std::pair<Button*, Color>> m_lockableColors;

    Paths m_paths;
    TopLoveInfo m_TopLoveInfo;
    Button* m_MainPlotBtn = nullptr;
    Button* m_DiaryBtn = nullptr;
    Button* m_MiniGameBtn = nullptr;
    Button* m_SettingBtn = nullptr;
    Button* m_MyStatusBtn = nullptr;
    Button* m_RolesBtn = nullptr;
    Button* m_leftDownBtn = nullptr;
    GameObject* m_TipsImage = nullptr;
    Image* m_tipsBg = nullptr;
    Label* m_tipsText = nullptr;

    ProcedureMainScene* m_ProcedureMain = nullptr;
    std::deque<std::string> m_tipsQueue;
    bool m_isShowTips = false;
    RoutineId m_tipsRoutine = 0;
};

} // namespace hs
