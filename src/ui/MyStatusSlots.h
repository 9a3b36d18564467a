#pragma once
// The rows of the status screen: one MagicSlot per magic element, one RelationSlot per
// heroine.
//
// MagicSlot finds its children "LevelText", "CurExpText", "top" (a filled image, the
// experience bar) and "AddBtn" anywhere below its object.
// RelationSlot names its parts by path from the slot:
//   {"type": "RelationSlot", "m_loveValueText": "Love/LoveValue", "m_loveTitleText":
//    "LoveTitle", "m_nameText": "Name", "m_lockedMask": "LockedMask"}
// and shares the hover tip, the object tagged "RelationTips" (its child label "Text").
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/pointer.h"
#include "player/PlayerInfo.h"

#include <optional>
#include <string>

namespace hs {

class Button;
class Image;
class Label;
class MyStatusUILogic;

struct MagicSlotData {
    FightElement m_FightElement;
};

class MagicSlot : public Component {
public:
    static constexpr const char* LockedText = "未觉醒";
    static constexpr const char* LockedTips = "当前还未觉醒此魔力，当宿主成功攻略一位心仪对象后，就可解锁新的天赋。";
    static constexpr const char* NoLovePointTips = "当前好感点为0，快去提升心仪对象的好感度吧。";
    static constexpr const char* ExchangeMessage = "是否用1点好感点兑换1000魔力经验？";

    // Shows the element `fightType` of the current save.
    void SetFightElement(FightElementType fightType, MyStatusUILogic* statusUILogic);
    // The add button's action.
    void OnAddBtnClick();

    FightElementType ElementType() const { return m_type; }
    // The element as last shown (a copy: the save it came from may be replaced).
    const FightElement& ShownElement() const { return m_fightElement; }
    Label* LevelText() const { return m_levelText; }
    Label* ExpText() const { return m_expText; }
    Image* ExpBarTop() const { return m_expBarTop; }
    Button* AddBtn() const { return m_addBtn; }

    void Awake() override;
    const char* TypeName() const override { return "MagicSlot"; }

private:
    void FindParts();

    bool m_partsFound = false;
    Label* m_levelText = nullptr;
    Label* m_expText = nullptr;
    Image* m_expBarTop = nullptr;
    Button* m_addBtn = nullptr;
    FightElementType m_type = FightElementType::Fire;
    FightElement m_fightElement;
    Handle<MyStatusUILogic> m_StatusUILogic;
};

class RelationSlot : public Component, public PointerHandler {
public:
    static constexpr const char* TipsTag = "RelationTips";

    void SetRelationSlot(int id);

    // The heroine as last shown, or none (a copy, like MagicSlot's element).
    const std::optional<RoleData>& ShownRole() const { return m_roleData; }
    Label* LoveValueText() const { return m_loveValueText; }
    Label* LoveTitleText() const { return m_loveTitleText; }
    Label* NameText() const { return m_nameText; }
    GameObject* LockedMask() const { return m_lockedMask; }
    GameObject* Tips() const { return m_tips.get(); }

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override { return PointerEnterEvent | PointerExitEvent; }

    void Awake() override;
    void OnEnable() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "RelationSlot"; }

private:
    void FindParts();
    void FindTips();
    std::string ChildText(const char* path) const;

    std::string m_loveValuePath = "Love/LoveValue", m_loveTitlePath = "LoveTitle", m_namePath = "Name",
                m_lockedMaskPath = "LockedMask";
    Label* m_loveValueText = nullptr;
    Label* m_loveTitleText = nullptr;
    Label* m_nameText = nullptr;
    GameObject* m_lockedMask = nullptr;
    Handle<GameObject> m_tips;
    bool m_partsFound = false;
    bool m_enabledOnce = false;
    std::optional<RoleData> m_roleData;
};

} // namespace hs
