/*
 * Runs a screen of heroine buttons with an info block and a photo album for the chosen one. Each
 * RoleSlot holds a copy of its heroine's save record; a press hands that copy to
 * RolesUILogic::ShowRole, which fills the labels, builds the album's photo list and remembers the
 * id. OnInit resolves the parts and has to run before OnOpen, which takes fresh copies from the
 * save into the slots and then repeats the remembered choice. A slot without a record is masked
 * and cannot be chosen.
 */
#include "ui/RolesUILogic.h"

#include "data/StoryTables.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/UISoundId.h"
#include "ui/RolesUIPhotoAlbum.h"

#include "ui/AffectionText.h"

#include <algorithm>
#include <vector>

namespace hs {

void LeftUpInfo::Clear() {
    for (Label* l : {m_Name, m_Love, m_Birthday, m_Hobby})
        if (l) l->SetText("");
}

// ---- a heroine's button --------------------------------------------------------

void RoleSlot::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_nameText", m_namePath, "RoleSlot");
    fields::ReadString(fields, "m_lockedMask", m_maskPath, "RoleSlot");
    fields::ReadString(fields, "m_head", m_headPath, "RoleSlot");
}

void RoleSlot::Awake() { FindParts(); }

// Slots start hidden, so the screen may set one up before it has ever been awake.
void RoleSlot::FindParts() {
    // Both Awake and SetRoleSlot come here; without the guard the click listener would be added
    // twice and the locked name read again from a label already overwritten.
    if (m_found) return;
    m_found = true;
    GameObject& root = gameObject();
    m_nameText = FindPart<Label>(root, m_namePath);
    m_lockedMask = FindPartObject(root, m_maskPath);
    if (GameObject* head = root.Find(m_headPath)) m_head = head->GetComponent<Image>();
    // Must be read before SetRoleSlot first writes to the label, as this is the text it puts back
    // for a heroine not met.
    if (m_nameText) m_lockedName = m_nameText->Text();
    if (Button* b = root.GetComponent<Button>())
        b->onClick.AddListener([this] { RoleChoice(&gameObject()); });
    else
        Log::Error("RoleSlot '{0}' has no Button.", root.Path());
}

void RoleSlot::SetRoleSlot(int id, RolesUILogic* uiLogic) {
    FindParts();
    m_id = id;
    m_RolesUILogic = uiLogic;
    ArchiveComponent* archive = GameEntry::Archive();
    const RoleData* role = archive && archive->HasPlayer() ? archive->GetRoleDataById(id) : nullptr;
    // A copy: the save's list may grow (and move) while the screen is open.
    m_roleData = role ? std::optional<RoleData>(*role) : std::nullopt;
    if (m_roleData) {
        if (m_lockedMask) m_lockedMask->SetActive(false);
        if (m_nameText) m_nameText->SetText(m_roleData->Name.value_or(""));
    } else {
        if (m_lockedMask) m_lockedMask->SetActive(true);
        // A pooled screen may have shown this heroine for another save.
        if (m_nameText) m_nameText->SetText(m_lockedName);
    }
    if (m_head) {
        // The save's own head path wins; a missing or empty one falls back to the HeadImg of the
        // heroine's table row. This runs for an unmet heroine too, so her slot also gets a
        // picture.
        std::string head = m_roleData && m_roleData->HeadPath ? *m_roleData->HeadPath : std::string();
        if (head.empty())
            if (const DRGirl* girl = GetGirl(GameEntry::DataTable(), id)) head = girl->HeadImg();
        m_head->SetSprite(head);
    }
    gameObject().SetActive(true);
}

// OnOpen calls this as well, so a press and a reopened screen take the same path. Without a record
// the present choice and the album stay as they are.
void RoleSlot::RoleChoice(GameObject*) {
    if (!m_roleData) {
        Log::Warning("roledata is null");
        return;
    }
    if (m_RolesUILogic) m_RolesUILogic->ShowRole(*m_roleData);
}

// ---- the screen ----------------------------------------------------------------

void RolesUILogic::Load(const nlohmann::json& fields) {
    const std::string where = "RolesUILogic";
    fields::ReadString(fields, "m_closeBtn", m_paths.close, where);
    fields::ReadString(fields, "m_prevBtn", m_paths.prev, where);
    fields::ReadString(fields, "m_nextBtn", m_paths.next, where);
    fields::ReadString(fields, "m_photoScrollView", m_paths.album, where);
    if (auto it = fields.find("m_roleSlots"); it != fields.end()) {
        // All or nothing: the list is taken only if it has exactly SlotCount entries and all are
        // strings. Checking first avoids a mix of new and default paths, and a get<std::string>()
        // that throws halfway.
        if (it->is_array() && it->size() == SlotCount && std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_string(); })) {
            for (int i = 0; i < SlotCount; ++i) m_paths.slots[static_cast<std::size_t>(i)] = (*it)[static_cast<std::size_t>(i)].get<std::string>();
        } else {
            Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "m_roleSlots", "a list of six paths");
        }
    }
    if (auto it = fields.find("m_leftUpInfo"); it != fields.end() && it->is_object()) {
        fields::ReadString(*it, "m_Name", m_paths.name, where);
        fields::ReadString(*it, "m_Love", m_paths.love, where);
        fields::ReadString(*it, "m_Birthday", m_paths.birthday, where);
        fields::ReadString(*it, "m_Hobby", m_paths.hobby, where);
    }
}

// Gives null for an id whose slot was not found, and adds no entry for it; the loops over
// m_roleSlots rely on the map holding no null slots.
RoleSlot* RolesUILogic::Slot(int id) const {
    auto it = m_roleSlots.find(id);
    return it == m_roleSlots.end() ? nullptr : it->second;
}

void RolesUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_closeBtn = FindPart<Button>(root, m_paths.close);
    m_prevBtn = FindPart<Button>(root, m_paths.prev);
    m_nextBtn = FindPart<Button>(root, m_paths.next);
    m_photoScrollView = FindPart<PhotoScrollView>(root, m_paths.album);
    m_leftUpInfo.m_Name = FindPart<Label>(root, m_paths.name);
    m_leftUpInfo.m_Love = FindPart<Label>(root, m_paths.love);
    m_leftUpInfo.m_Birthday = FindPart<Label>(root, m_paths.birthday);
    m_leftUpInfo.m_Hobby = FindPart<Label>(root, m_paths.hobby);

    // Id 0 stands for nobody chosen, since the slots use 1 to 6. Clear has to follow the label
    // lookups above, or it would have nothing to empty.
    m_CurSelectRoleId = 0;
    m_leftUpInfo.Clear();

    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close(true);
        });
    if (m_prevBtn)
        m_prevBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Click);
            if (m_photoScrollView) m_photoScrollView->SelectPrevCell();
        });
    if (m_nextBtn)
        m_nextBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Click);
            if (m_photoScrollView) m_photoScrollView->SelectNextCell();
        });

    m_lanxiSlot = FindPart<RoleSlot>(root, m_paths.slots[0]);
    for (int i = 1; i < SlotCount; ++i)
        m_secondSlots[static_cast<std::size_t>(i - 1)] = FindPart<RoleSlot>(root, m_paths.slots[static_cast<std::size_t>(i)]);
    m_roleSlots.clear();
    // Ids count from 1 while the path list counts from 0: slots[0] becomes heroine 1, and slots[3]
    // goes through m_secondSlots[2] to heroine 4. A slot that was not found is left out of the
    // map.
    if (m_lanxiSlot) m_roleSlots[1] = m_lanxiSlot;
    for (int i = 1; i < SlotCount; ++i)
        if (RoleSlot* s = m_secondSlots[static_cast<std::size_t>(i - 1)]) m_roleSlots[i + 1] = s;
    for (auto& [id, slot] : m_roleSlots) slot->SetRoleSlot(id, this);
}

void RolesUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    if (m_photoScrollView) m_photoScrollView->Redraw();
    // Has to come before the choice is repeated: RoleChoice shows the slot's copy, which would
    // otherwise date from the last time the slots were set.
    for (auto& [id, slot] : m_roleSlots) slot->SetRoleSlot(id, this);
    if (m_CurSelectRoleId == 0) return;
    RoleSlot* slot = Slot(m_CurSelectRoleId);
    if (slot && slot->GetRoleData()) {
        slot->RoleChoice(&slot->gameObject());
        return;
    }
    // The save now open has never met the heroine shown last time (a pooled screen
    // opened for another slot): show nobody rather than another save's heroine.
    m_CurSelectRoleId = 0;
    m_leftUpInfo.Clear();
    if (m_photoScrollView) m_photoScrollView->UpdateData({});
}

void RolesUILogic::ShowRole(const RoleData& role) {
    std::vector<PhotoItemData> photos;
    // A record without a photo list leaves `photos` empty, and passing that on clears the previous
    // heroine's pictures.
    if (role.LovePhotoBgs) {
        photos.reserve(role.LovePhotoBgs->size());
        for (std::size_t i = 0; i < role.LovePhotoBgs->size(); ++i) {
            const int index = static_cast<int>(i);
            // Photo i is open once LoveLevel has reached i. With LoveLevel 2 and five photos, 0 to
            // 2 keep their paths and get -1, while 3 and 4 are locked with levels 3 and 4, from
            // which PhotoItemData makes the hint.
            if (index > role.LoveLevel)
                photos.emplace_back("black", index);
            else
                photos.emplace_back((*role.LovePhotoBgs)[i], -1);
        }
    }
    if (m_photoScrollView) m_photoScrollView->UpdateData(std::move(photos));
    if (m_leftUpInfo.m_Name) m_leftUpInfo.m_Name->SetText(role.Name.value_or(""));
    if (m_leftUpInfo.m_Love) m_leftUpInfo.m_Love->SetText(LoveLineText(role));
    if (m_leftUpInfo.m_Birthday) m_leftUpInfo.m_Birthday->SetText("生日：" + role.Birthday.value_or(""));
    // Remembered so that the next OnOpen can choose her again; OnOpen resets it to 0 if the save
    // then open has no record of her.
    m_CurSelectRoleId = role.Id;
}

} // namespace hs
