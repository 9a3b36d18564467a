#pragma once
// The status screen (MyStatusUI): the nine magic elements with level and experience,
// the heroines met with affection and relation title, and the exchange of one love
// point for 1000 fire experience from an element's add button.
//
// The layout names the slots by path from the form's root (defaults: the shipped
// MyStatusUI.json):
//   {"type": "MyStatusUILogic", "m_closeBtn": "...", "m_fireMagicSlot": "...", ...,
//    "m_lanxiSlot": "...", "m_secondSlot1": "...", ...}
#include "shell/UGuiForm.h"
#include "ui/MyStatusSlots.h"

#include <map>
#include <string>

namespace hs {

class MyStatusUILogic : public UGuiForm {
public:
    void initMagic();
    void initRelation();

    Button* CloseBtn() const { return m_closeBtn; }
    const std::map<FightElementType, MagicSlot*>& MagicSlots() const { return m_MagicSlots; }
    const std::map<int, RelationSlot*>& RelationSlots() const { return m_RelationSlots; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "MyStatusUILogic"; }

private:
    std::string m_closePath = "Panel/CloseBtn";
    // Fire … Dark, then heroines 1 … 6.
    std::string m_magicPaths[9] = {"Panel/Magic/Fire",    "Panel/Magic/Water", "Panel/Magic/Ice",
                                   "Panel/Magic/Soil",    "Panel/Magic/Wind",  "Panel/Magic/Thunder",
                                   "Panel/Magic/Wood",    "Panel/Magic/Light", "Panel/Magic/Dark"};
    std::string m_relationPaths[6] = {"Panel/Relations/Lanxi",   "Panel/Relations/Second1",
                                      "Panel/Relations/Second2", "Panel/Relations/Second3",
                                      "Panel/Relations/Second4", "Panel/Relations/Second5"};

    Button* m_closeBtn = nullptr;
    MagicSlot* m_fireMagicSlot = nullptr;
    MagicSlot* m_waterMagicSlot = nullptr;
    MagicSlot* m_iceMagicSlot = nullptr;
    MagicSlot* m_soilMagicSlot = nullptr;
    MagicSlot* m_windMagicSlot = nullptr;
    MagicSlot* m_thunderMagicSlot = nullptr;
    MagicSlot* m_woodMagicSlot = nullptr;
    MagicSlot* m_lightMagicSlot = nullptr;
    MagicSlot* m_darkMagicSlot = nullptr;
    RelationSlot* m_lanxiSlot = nullptr;
    RelationSlot* m_secondSlot1 = nullptr;
    RelationSlot* m_secondSlot2 = nullptr;
    RelationSlot* m_secondSlot3 = nullptr;
    RelationSlot* m_secondSlot4 = nullptr;
    RelationSlot* m_secondSlot5 = nullptr;
    std::map<FightElementType, MagicSlot*> m_MagicSlots;
    std::map<int, RelationSlot*> m_RelationSlots;
};

} // namespace hs
