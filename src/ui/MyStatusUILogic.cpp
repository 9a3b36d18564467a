#include "ui/MyStatusUILogic.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "shell/UISoundId.h"

#include <nlohmann/json.hpp>

namespace hs {
namespace {

constexpr const char* MagicKeys[9] = {"m_fireMagicSlot",    "m_waterMagicSlot", "m_iceMagicSlot",
                                      "m_soilMagicSlot",    "m_windMagicSlot",  "m_thunderMagicSlot",
                                      "m_woodMagicSlot",    "m_lightMagicSlot", "m_darkMagicSlot"};
constexpr const char* RelationKeys[6] = {"m_lanxiSlot",   "m_secondSlot1", "m_secondSlot2",
                                         "m_secondSlot3", "m_secondSlot4", "m_secondSlot5"};

void ReadPath(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        Log::Warning("MyStatusUILogic: field '{0}' is not a path.", key);
}

} // namespace

void MyStatusUILogic::Load(const nlohmann::json& fields) {
    ReadPath(fields, "m_closeBtn", m_closePath);
    for (int i = 0; i < 9; ++i) ReadPath(fields, MagicKeys[i], m_magicPaths[i]);
    for (int i = 0; i < 6; ++i) ReadPath(fields, RelationKeys[i], m_relationPaths[i]);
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
    initMagic();
    initRelation();
}

void MyStatusUILogic::initMagic() {
    m_MagicSlots.clear();
    MagicSlot* slots[9] = {m_fireMagicSlot,    m_waterMagicSlot, m_iceMagicSlot,
                           m_soilMagicSlot,    m_windMagicSlot,  m_thunderMagicSlot,
                           m_woodMagicSlot,    m_lightMagicSlot, m_darkMagicSlot};
    for (int i = 0; i < 9; ++i)
        if (slots[i]) m_MagicSlots[AllFightElementTypes[i]] = slots[i];
    for (auto& [type, slot] : m_MagicSlots) slot->SetFightElement(type, this);
}

void MyStatusUILogic::initRelation() {
    m_RelationSlots.clear();
    RelationSlot* slots[6] = {m_lanxiSlot, m_secondSlot1, m_secondSlot2, m_secondSlot3, m_secondSlot4, m_secondSlot5};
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
