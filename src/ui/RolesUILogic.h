#pragma once
// The roles screen (RolesUI): six heroine buttons, an info block for the chosen one
// (name, affection, birthday) and her photo album, locked or unlocked by her affection
// level. The heroine chosen last is chosen again, with current values, on the next open.
//
// Layout: {"type": "RolesUILogic", "m_closeBtn": ..., "m_prevBtn": ..., "m_nextBtn": ...,
//          "m_roleSlots": [six paths, heroines 1..6], "m_photoScrollView": ...,
//          "m_leftUpInfo": {"m_Name": ..., "m_Love": ..., "m_Birthday": ..., "m_Hobby": ...}}
// A slot's root carries a Button and {"type": "RoleSlot", "m_nameText": "Name",
// "m_lockedMask": "LockedMask", "m_head": "Head"}; slots start hidden in the layout.
#include "platform/core/object.h"
#include "player/PlayerInfo.h"
#include "shell/UGuiForm.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace hs {

class Button;
class Image;
class Label;
class PhotoScrollView;
class RolesUILogic;

// The info block in the upper left.
struct LeftUpInfo {
    Label* m_Name = nullptr;
    Label* m_Love = nullptr;
    Label* m_Birthday = nullptr;
    Label* m_Hobby = nullptr;
    void Clear();
};

// One heroine's button.
class RoleSlot : public Component {
public:
    void SetRoleSlot(int id, RolesUILogic* uiLogic);
    // The slot was pressed: show this heroine, or warn when the player has not met her.
    void RoleChoice(GameObject* clicked);

    int Id() const { return m_id; }
    // A copy of the save's record, taken when the slot was last set.
    const std::optional<RoleData>& GetRoleData() const { return m_roleData; }
    Label* NameText() const { return m_nameText; }
    GameObject* LockedMask() const { return m_lockedMask; }

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "RoleSlot"; }

private:
    void FindParts();

    std::string m_namePath = "Name", m_maskPath = "LockedMask", m_headPath = "Head";
    bool m_found = false;
    Label* m_nameText = nullptr;
    GameObject* m_lockedMask = nullptr;
    Image* m_head = nullptr;
    std::string m_lockedName;  // what the layout shows for a heroine not met yet
    int m_id = 0;
    std::optional<RoleData> m_roleData;
    RolesUILogic* m_RolesUILogic = nullptr;
};

class RolesUILogic : public UGuiForm {
public:
    static constexpr int SlotCount = 6;

    // Fills the info block and the album from a heroine's record.
    void ShowRole(const RoleData& role);

    int CurSelectRoleId() const { return m_CurSelectRoleId; }
    const LeftUpInfo& Info() const { return m_leftUpInfo; }
    PhotoScrollView* Album() const { return m_photoScrollView; }
    RoleSlot* Slot(int id) const;
    Button* CloseButton() const { return m_closeBtn; }
    Button* PrevButton() const { return m_prevBtn; }
    Button* NextButton() const { return m_nextBtn; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "RolesUILogic"; }

private:
    struct Paths {
        std::string close = "Top/CloseBtn", prev = "Album/PrevBtn", next = "Album/NextBtn";
        std::array<std::string, SlotCount> slots{"Roles/Slot1", "Roles/Slot2", "Roles/Slot3",
                                                 "Roles/Slot4", "Roles/Slot5", "Roles/Slot6"};
        std::string album = "Album/Photos";
        std::string name = "Info/Name", love = "Info/Love", birthday = "Info/Birthday", hobby = "Info/Hobby";
    };
    Paths m_paths;

    Button* m_closeBtn = nullptr;
    Button* m_prevBtn = nullptr;
    Button* m_nextBtn = nullptr;
    RoleSlot* m_lanxiSlot = nullptr;
    std::array<RoleSlot*, SlotCount - 1> m_secondSlots{};
    std::map<int, RoleSlot*> m_roleSlots;
    PhotoScrollView* m_photoScrollView = nullptr;
    LeftUpInfo m_leftUpInfo;
    std::int32_t m_CurSelectRoleId = 0;
};

} // namespace hs
