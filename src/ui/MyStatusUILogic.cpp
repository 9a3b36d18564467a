/*
 * Turns layout paths into slot pointers, files those under their element or heroine id, and has
 * each slot draw itself. Load overwrites the default paths, so it has to run before OnInit, which
 * looks the parts up and builds both maps through initMagic and initRelation. OnOpen then walks
 * the same maps again. What a slot shows is left to the slot; this class only hands over the key,
 * and for elements also itself.
 */
#include "ui/MyStatusUILogic.h"
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {

// The order is shared with m_magicPaths, the arrays in OnInit and initMagic, and
// AllFightElementTypes: one index means one element in all of them. Moving an entry in just one
// list would draw an element in another's slot.
constexpr const char* MagicKeys[9] = {"m_fireMagicSlot",    "m_waterMagicSlot", "m_iceMagicSlot",
                                      "m_soilMagicSlot",    "m_windMagicSlot",  "m_thunderMagicSlot",
                                      "m_woodMagicSlot",    "m_lightMagicSlot", "m_darkMagicSlot"};
constexpr const char* RelationKeys[6] = {"m_lanxiSlot",   "m_secondSlot1", "m_secondSlot2",
                                         "m_secondSlot3", "m_secondSlot4", "m_secondSlot5"};


} // namespace

void MyStatusUILogic::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_closeBtn", m_closePath, "MyStatusUILogic");
    for (int i = 0; i < 9; ++i) fields::ReadString(fields, MagicKeys[i], m_magicPaths[i], "MyStatusUILogic");
    for (int i = 0; i < 6; ++i) fields::ReadString(fields, RelationKeys[i], m_relationPaths[i], "MyStatusUILogic");
}

void MyStatusUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_closeBtn = FindPart<Button>(root, m_closePath);
    MagicSlot** magic[9] = {&m_fireMagicSlot,    &m_waterMagicSlot, &m_iceMagicSlot,
                            &m_soilMagicSlot,    &m_windMagicSlot,  &m_thunderMagicSlot,
                            &m_woodMagicSlot,    &m_lightMagicSlot, &m_darkMagicSlot};
    for (int i = 0; i < 9; ++i) *magic[i] = FindPart<MagicSlot>(root, m_magicPaths[i]);
    RelationSlot** relation[6] = {&m_lanxiSlot,   &m_secondSlot1, &m_secondSlot2,
                                  &m_secondSlot3, &m_secondSlot4, &m_secondSlot5};
    for (int i = 0; i < 6; ++i) *relation[i] = FindPart<RelationSlot>(root, m_relationPaths[i]);

    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close();
        });
    // Both calls read the slot pointers found above, so they cannot come earlier.
    initMagic();
    initRelation();
}

void MyStatusUILogic::initMagic() {
    m_MagicSlots.clear();
    MagicSlot* slots[9] = {m_fireMagicSlot,    m_waterMagicSlot, m_iceMagicSlot,
                           m_soilMagicSlot,    m_windMagicSlot,  m_thunderMagicSlot,
                           m_woodMagicSlot,    m_lightMagicSlot, m_darkMagicSlot};
    // A slot that was not found gets no entry, which is why the loops here and in OnOpen can call
    // through the map without a null check.
    for (int i = 0; i < 9; ++i)
        if (slots[i]) m_MagicSlots[AllFightElementTypes[i]] = slots[i];
    for (auto& [type, slot] : m_MagicSlots) slot->SetFightElement(type, this);
}

void MyStatusUILogic::initRelation() {
    m_RelationSlots.clear();
    RelationSlot* slots[6] = {m_lanxiSlot, m_secondSlot1, m_secondSlot2, m_secondSlot3, m_secondSlot4, m_secondSlot5};
    // Heroine ids start at 1: index 0, m_lanxiSlot, becomes id 1 and index 5, m_secondSlot5,
    // becomes id 6.
    for (int i = 0; i < 6; ++i)
        if (slots[i]) m_RelationSlots[i + 1] = slots[i];
    for (auto& [id, slot] : m_RelationSlots) slot->SetRelationSlot(id);
}

void MyStatusUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // Every opening draws the current save again.
    for (auto& [type, slot] : m_MagicSlots) slot->SetFightElement(type, this);
    for (auto& [id, slot] : m_RelationSlots) slot->SetRelationSlot(id);
}

} // namespace hs
