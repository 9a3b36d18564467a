#include "player/ArchiveComponent.h"

#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/settings.h"
#include "player/JsonFileSettingHelper.h"
#include "player/Rows.h"
#include "player/SaveFileNames.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace hs {
namespace fs = std::filesystem;

ArchiveComponent::ArchiveComponent() : ArchiveComponent(Engine::Current()) {}
ArchiveComponent::ArchiveComponent(Engine& engine) : ArchiveComponent(&engine) {}

ArchiveComponent::ArchiveComponent(Engine* engine) : m_engine(engine) {
    m_archiveInfo.m_link.Bind([this] { SaveArchiveInfo(); }, Events());
}

ArchiveComponent::~ArchiveComponent() {
    // Someone may still hold the model; it must not call back into a component that is gone.
    if (m_player_model) m_player_model->Unlink();
}

EventBus* ArchiveComponent::Events() const { return m_engine ? &m_engine->events : nullptr; }

SettingStore* ArchiveComponent::Store() const { return m_engine ? m_engine->Get<SettingStore>() : nullptr; }

bool ArchiveComponent::Ready(const char* operation) const {
    if (m_player_model) return true;
    Log::Warning("{0}: no save slot is loaded.", operation);
    return false;
}

std::string ArchiveComponent::PlayerSettingName(std::string_view slotName) { return SlotSettingName(slotName); }

// ---------------------------------------------------------------------------------
// The slot list

void ArchiveComponent::LoadArchiveInfo() {
    m_keepListFile = false;
    SettingStore* store = Store();
    if (!store) {
        Log::Error("LoadArchiveInfo: there is no setting store.");
        m_archiveInfo = ArchiveInfo();
        return;
    }
    if (!store->HasSetting(ArchiveInfoSettingName)) {
        m_archiveInfo = ArchiveInfo();
        return;
    }
    if (auto info = store->GetObject<ArchiveInfo>(ArchiveInfoSettingName)) {
        m_archiveInfo = std::move(*info);
        // The key is the name everywhere; a header that disagrees takes its key.
        for (auto& [key, header] : m_archiveInfo.Datas)
            if (header.Name != key) {
                Log::Warning("Save slot '{0}' carries the name '{1}'; the key is kept.", key, header.Name.value_or("null"));
                header.Name = key;
            }
        return;
    }
    m_archiveInfo = ArchiveInfo();
    if (store->HasSetting(ArchiveInfoSettingName)) {
        // Could not even be moved aside: leave it for a person, and write no list over it.
        Log::Error("The save slot list file is unreadable and stays as it is; new slots are not written.");
        m_keepListFile = true;
        return;
    }
    RecoverArchiveInfo();
}

// The list file was unreadable (and is kept aside): the slots are still there as files,
// so list them again rather than make every save vanish from the screen.
void ArchiveComponent::RecoverArchiveInfo() {
    SettingStore* store = Store();
    auto* helper = store ? dynamic_cast<JsonFileSettingHelper*>(store->Helper()) : nullptr;
    if (!helper) return;
    struct Found {
        std::string name;
        fs::file_time_type time;
    };
    std::vector<Found> found;
    std::error_code ec;
    const std::string& folder = helper->m_filePath;
    const std::string& suffix = helper->m_filePathSuffix;
    const fs::path folderPath(std::u8string(reinterpret_cast<const char8_t*>(folder.data()), folder.size()));
    for (fs::directory_iterator it(folderPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::u8string u8 = it->path().filename().u8string();
        const std::string file(u8.begin(), u8.end());
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const auto setting = SettingNameOfFileStem(std::string_view(file).substr(0, file.size() - suffix.size()));
        if (!setting || *setting == ArchiveInfoSettingName) continue;
        const auto slot = SlotNameOfSetting(*setting);
        if (!slot) continue;
        found.push_back({*slot, it->last_write_time(ec)});
    }
    if (found.empty()) return;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
    for (const Found& f : found) {
        ArchiveBaseInfo header(f.name);
        // Through the clocks' distance from now: older C++ libraries (the web build's)
        // have no file_clock::to_sys.
        const auto when = std::chrono::system_clock::to_time_t(
            std::chrono::system_clock::now() +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(f.time - std::filesystem::file_time_type::clock::now()));
        header.SaveTime = FormatSaveTime(when);
        m_archiveInfo.Datas.Add(f.name, std::move(header));
    }
    Log::Warning("The save slot list was rebuilt from {0} slot files.", found.size());
    SaveArchiveInfo();
}

bool ArchiveComponent::SaveArchiveInfo() {
    if (m_keepListFile) {
        Log::Error("The save slot list is not written: its unreadable file is kept as it is.");
        return false;
    }
    SettingStore* store = Store();
    if (!store) {
        Log::Error("SaveArchiveInfo: there is no setting store.");
        return false;
    }
    return store->SetObject(ArchiveInfoSettingName, m_archiveInfo);
}

// ---------------------------------------------------------------------------------
// The current slot

void ArchiveComponent::Adopt(std::shared_ptr<PlayerInfo> model) {
    // The slot left behind no longer saves: its changes would land on the new slot's file.
    if (m_player_model) m_player_model->Unlink();
    m_player_model = std::move(model);
    if (m_player_model) m_player_model->Link([this] { SavePlayerInfo(); }, Events());
    m_story_model = m_player_model ? &m_player_model->StoryData : nullptr;
    m_fight_data = m_player_model ? &m_player_model->FightData : nullptr;
}

void ArchiveComponent::LoadPlayerInfo(std::string_view playerInfoKey) {
    // Mended as the slot list mends it, so a raw and a listed name are the same slot.
    m_playerKey = IsValidUtf8(playerInfoKey) ? std::string(playerInfoKey) : ToValidUtf8(playerInfoKey);
    m_keepSlotFile = false;
    const std::string setting = PlayerSettingName(m_playerKey);
    SettingStore* store = Store();
    std::shared_ptr<PlayerInfo> model;
    if (store && store->HasSetting(setting)) {
        model = store->GetObject<PlayerInfo>(setting);
        if (!model) {
            Log::Error("Save slot '{0}' could not be read; it starts anew.", m_playerKey);
            // Normally the bad file has been moved aside; if it is still there, leave it be.
            m_keepSlotFile = store->HasSetting(setting);
        }
    }
    if (!model) model = std::make_shared<PlayerInfo>(PlayerInfo::InitPlayerModel());
    // Pointers into the model are taken only once it sits where it will stay.
    Adopt(std::move(model));
    m_loveLevelUps.clear();  // another save's news
    SavePlayerInfo();
}

bool ArchiveComponent::SavePlayerInfo() {
    if (!m_player_model) {
        Log::Warning("SavePlayerInfo: no save slot is loaded.");
        return false;
    }
    if (m_keepSlotFile) {
        Log::Error("Save slot '{0}' is not written: its unreadable file is kept as it is.", m_playerKey);
        return false;
    }
    SettingStore* store = Store();
    if (!store) {
        Log::Error("SavePlayerInfo: there is no setting store.");
        return false;
    }
    return store->SetObject(PlayerSettingName(m_playerKey), *m_player_model);
}

// ---------------------------------------------------------------------------------
// Player operations

void ArchiveComponent::SetNew() {
    if (!Ready("SetNew")) return;
    m_player_model->GuideData.NewPlayerTag = true;
    m_story_model->StoryUnlocked = FirstStory;
    m_story_model->StoryComplete = OpeningStory;
    m_story_model->StoryGoing = StoryBase(0, 0, 0);
    SavePlayerInfo();
}

StoryBase ArchiveComponent::GetGoingStory() const {
    return m_story_model ? m_story_model->StoryGoing : StoryBase();
}

std::int32_t ArchiveComponent::GetGoingChapter() const { return m_story_model ? m_story_model->StoryGoing.Chapter : 0; }

std::int32_t ArchiveComponent::GetMiniGameComplateCount() const {
    return m_player_model ? m_player_model->MiniGameData.AllCompleteCount : 0;
}

void ArchiveComponent::CountMiniGame(MiniGameType type) {
    MiniGameData& data = m_player_model->MiniGameData;
    data.AllCompleteCount = AddClamped(data.AllCompleteCount, 1);
    const std::string key(ToString(type));
    MiniGameBase* entry = data.Datas.Find(key);
    if (!entry) {
        // A save without the entry (edited by hand) gets it back rather than lose the count.
        Log::Warning("Save has no mini-game entry '{0}'; it is added.", key);
        entry = &data.Datas.Set(key, MiniGameBase(type, 0));
    }
    entry->Count = AddClamped(entry->Count, 1);
    SavePlayerInfo();
}

void ArchiveComponent::LinkGameComplate() {
    if (Ready("LinkGameComplate")) CountMiniGame(MiniGameType::LinkGame);
}

void ArchiveComponent::BubbleGameComplate() {
    if (Ready("BubbleGameComplate")) CountMiniGame(MiniGameType::BubbleGame);
}

bool ArchiveComponent::AddFightExp(std::string_view type, std::int32_t exp) {
    if (!Ready("AddFightExp")) return false;
    FightElement* element = m_fight_data->FightElements.Find(type);
    if (!element) {
        Log::Error("AddFightExp: no magic element '{0}'; {1} experience not added.", type, exp);
        return false;
    }
    if (element->Unlocked == 0) element->Unlocked = 1;
    element->CurValue = AddClamped(element->CurValue, exp);
    SavePlayerInfo();
    return false;
}

std::int32_t ArchiveComponent::LevelUpUpdate(FightElementType* rose) {
    if (!m_player_model) return -1;
    for (auto& [name, element] : m_player_model->FightData.FightElements) {
        if (element.CurValue <= element.MaxValue) continue;
        // The last row of the level table is the cap: with no row for the next level
        // the element stays, and the ones after it still get their turn.
        const DRLevelExp* next = element.Level < INT32_MAX ? FindRow<DRLevelExp>(element.Level + 1) : nullptr;
        if (!next) continue;
        element.CurValue = AddClamped(element.CurValue, -static_cast<std::int64_t>(element.MaxValue));
        element.Level += 1;
        element.MaxValue = next->NeedExp();
        SavePlayerInfo();
        if (rose) *rose = element.ElementType;
        return element.Level;
    }
    return -1;
}

void ArchiveComponent::Love2Exp() {
    if (!Ready("Love2Exp")) return;
    FightElement* fire = m_player_model->FightData.Element(FightElementType::Fire);
    if (!fire) {
        Log::Error("Love2Exp: the save has no Fire element; the love point is kept.");
        return;
    }
    m_player_model->TotalLovePoint = AddClamped(m_player_model->TotalLovePoint, -1);
    fire->CurValue = AddClamped(fire->CurValue, 1000);
    SavePlayerInfo();
}

RoleData* ArchiveComponent::GetRoleDataById(std::int32_t id) {
    if (!m_player_model) return nullptr;
    for (RoleData& role : m_player_model->RoleModels)
        if (role.Id == id) return &role;
    return nullptr;
}

void ArchiveComponent::AddRole(std::int32_t id) {
    if (!Ready("AddRole")) return;
    // A second record of one heroine would split her affection and her love points.
    if (GetRoleDataById(id)) {
        Log::Warning("AddRole: heroine {0} is already in the save; not added again.", id);
        return;
    }
    m_player_model->RoleModels.emplace_back(id, 5);
    m_player_model->TotalLovePoint = AddClamped(m_player_model->TotalLovePoint, 5);
    SavePlayerInfo();
}

} // namespace hs

namespace hs {

bool ArchiveComponent::AddLove(std::int32_t id, std::int32_t n) {
    if (!Ready("AddLove")) return false;
    RoleData* role = GetRoleDataById(id);
    if (!role) {
        Log::Warning("AddLove: heroine {0} has not joined this save; {1} affection not given.", id, n);
        return false;
    }
    const int rose = role->GainLove(n);
    if (rose > 0) {
        m_player_model->TotalLovePoint = AddClamped(m_player_model->TotalLovePoint, rose);
        // One notice per level; two levels at once are two rises to tell of.
        for (int i = rose - 1; i >= 0; --i) {
            const std::int32_t level = role->LoveLevel - i;
            const DRLoveTitle* title = FindRow<DRLoveTitle>(level);
            m_loveLevelUps.push_back({id, role->Name.value_or(""), level, title ? title->TitleName() : std::string()});
        }
    }
    SavePlayerInfo();
    return true;
}

bool ArchiveComponent::TakeLoveLevelUp(LoveLevelUp& out) {
    if (m_loveLevelUps.empty()) return false;
    out = std::move(m_loveLevelUps.front());
    m_loveLevelUps.erase(m_loveLevelUps.begin());
    return true;
}

void ArchiveComponent::RecordChoice(std::int32_t lineId, std::int32_t option) {
    if (!Ready("RecordChoice")) return;
    m_player_model->StoryChoices.Set(std::to_string(lineId), option);
    SavePlayerInfo();
}

} // namespace hs
