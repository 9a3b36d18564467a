#include "player/ArchiveComponent.h"

#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/settings.h"
#include "player/JsonFileSettingHelper.h"
#include "player/Rows.h"
#include "player/SaveFileNames.h"
#include "player/SaveNoticeEvent.h"
#include "player/SlotFiles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace hs {
namespace fs = std::filesystem;

namespace {
fs::path NativePath(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}
} // namespace

ArchiveComponent::ArchiveComponent() : ArchiveComponent(EngineServices::Current()) {}
ArchiveComponent::ArchiveComponent(EngineServices& engine) : ArchiveComponent(&engine) {}

ArchiveComponent::ArchiveComponent(EngineServices* engine) : m_engine(engine) {
    m_archiveInfo.m_link.Bind([this] { SaveArchiveInfo(); }, Events());
}

ArchiveComponent::~ArchiveComponent() {
    // Someone may still hold the model; it must not call back into a component that is gone.
    if (m_player_model) m_player_model->Unlink();
}

EventBus* ArchiveComponent::Events() const { return m_engine ? &m_engine->events : nullptr; }

// Looked up on each call instead of being cached. Callers must test the result for null.
SettingStore* ArchiveComponent::Store() const { return m_engine ? m_engine->Get<SettingStore>() : nullptr; }

// Testing the model alone is enough: Adopt sets the story and fight pointers with it, so code
// behind this check uses them without a test of its own.
bool ArchiveComponent::Ready(const char* operation) const {
    if (m_player_model) return true;
    Log::Warning("{0}: no save slot is loaded.", operation);
    return false;
}

std::string ArchiveComponent::PlayerSettingName(std::string_view slotName) { return SlotSettingName(slotName); }

// ---------------------------------------------------------------------------------
// Telling the player

void ArchiveComponent::Notify(SaveNoticeKind kind, std::string slotName, const std::string& keptAside, std::size_t count) {
    EventBus* events = Events();
    if (!events) return;
    const std::string file = keptAside.empty() ? std::string() : NativePath(keptAside).filename().string();
    events->Fire<SaveNoticeEvent>(this, kind, std::move(slotName), file, count);
}

// Once when writing starts to fail, once when it works again; not at every change between.
bool ArchiveComponent::NoteWrite(bool ok, bool& failing, const std::string& slotName) {
    if (!ok && !failing) Notify(SaveNoticeKind::SaveFailed, slotName, {});
    if (ok && failing) Notify(SaveNoticeKind::SaveWorksAgain, slotName, {});
    failing = !ok;
    return ok;
}

JsonFileSettingHelper* ArchiveComponent::Files() const {
    SettingStore* store = Store();
    return store ? dynamic_cast<JsonFileSettingHelper*>(store->Helper()) : nullptr;
}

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
        // A list deleted, or lost before its first write, must not hide the slots still there.
        if (JsonFileSettingHelper* files = Files(); files && !FindSlotFiles(*files).empty()) RebuildArchiveInfo("is missing", {}, true);
        return;
    }
    // A list of the wrong shape reads as an empty list, which would hide every slot and be
    // written over by the next new one: look at its shape first.
    if (JsonFileSettingHelper* files = Files()) {
        const std::string path = files->FilePathOf(ArchiveInfoSettingName);
        std::string text;
        std::vector<std::pair<std::string, ArchiveBaseInfo>> kept;
        if (ReadWholeFile(path, text)) {
            const std::string problem = SlotListProblem(text, kept);
            if (!problem.empty()) {
                const std::string aside = CopyFileAside(path, text);
                m_keepListFile = aside.empty();
                m_archiveInfo = ArchiveInfo();
                for (auto& [key, header] : kept) m_archiveInfo.Datas.Add(key, std::move(header));
                RebuildArchiveInfo(problem, aside);
                return;
            }
        }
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
    // Unreadable: the helper has moved it aside, or could not.
    m_archiveInfo = ArchiveInfo();
    m_keepListFile = store->HasSetting(ArchiveInfoSettingName);
    RebuildArchiveInfo("cannot be read", m_keepListFile ? std::string() : Files() ? Files()->LastKeptAside() : std::string());
}

// The list was unusable (and is kept aside, or left as it is): the slots are still there
// as files, so list them again rather than make every save vanish from the screen.
void ArchiveComponent::RebuildArchiveInfo(const std::string& problem, const std::string& keptAside, bool missing) {
    std::size_t found = 0;
    if (JsonFileSettingHelper* files = Files())
        for (FoundSlot& f : FindSlotFiles(*files)) {
            if (m_archiveInfo.Datas.ContainsKey(f.name)) continue;
            ArchiveBaseInfo header(f.name);
            header.SaveTime = FormatSaveTime(f.modified);
            m_archiveInfo.Datas.Add(f.name, std::move(header));
            ++found;
        }
    if (m_keepListFile) {
        // Could not even be kept aside: leave it for a person, and write no list over it.
        Log::Error("The save slot list file {0} and stays as it is; {1} slots are listed from their files, and new slots are not written.",
                   problem, m_archiveInfo.Datas.Count());
    } else if (missing) {
        Log::Warning("The save slot list file {0}; the list was rebuilt: {1} slots, {2} found again from their files.", problem,
                     m_archiveInfo.Datas.Count(), found);
        SaveArchiveInfo();
    } else {
        Log::Warning("The save slot list file {0}; it is kept aside as '{1}', and the list was rebuilt: {2} slots, {3} found again from their files.",
                     problem, keptAside, m_archiveInfo.Datas.Count(), found);
        SaveArchiveInfo();
    }
    Notify(missing ? SaveNoticeKind::ListFound : SaveNoticeKind::ListRebuilt, {}, keptAside, m_archiveInfo.Datas.Count());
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
    return NoteWrite(store->SetObject(ArchiveInfoSettingName, m_archiveInfo), m_listWriteFailing, {});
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
    JsonFileSettingHelper* files = Files();
    std::shared_ptr<PlayerInfo> model;
    if (store && store->HasSetting(setting)) {
        model = store->GetObject<PlayerInfo>(setting);
        const std::string aside = files ? files->LastKeptAside() : std::string();
        if (!model) {
            Log::Error("Save slot '{0}' could not be read; it starts anew.", m_playerKey);
            // Normally the bad file has been moved aside; if it is still there, leave it be.
            m_keepSlotFile = store->HasSetting(setting);
            Notify(SaveNoticeKind::SlotRestarted, m_playerKey, aside);
        } else if (!aside.empty()) {
            Notify(SaveNoticeKind::SlotMended, m_playerKey, aside);
        }
    } else if (files) {
        model = ReadPlainSlotFile(*files);
    }
    if (!model) model = std::make_shared<PlayerInfo>(PlayerInfo::InitPlayerModel());
    // Pointers into the model are taken only once it sits where it will stay.
    Adopt(std::move(model));
    m_loveLevelUps.clear();  // another save's news
    SavePlayerInfo();
}

// A slot file left in the plain layout ("Alice.json" for "Alice") is the slot's save when
// its own file is missing: read it, keep it untouched, and save under the slot's file.
std::shared_ptr<PlayerInfo> ArchiveComponent::ReadPlainSlotFile(JsonFileSettingHelper& files) {
    if (!IsPlainSlotFileName(m_playerKey)) return nullptr;
    const std::string plain = files.m_filePath + m_playerKey + files.m_filePathSuffix;
    std::error_code ec;
    if (plain == files.FilePathOf(PlayerSettingName(m_playerKey)) || !fs::is_regular_file(NativePath(plain), ec)) return nullptr;
    std::string text, error;
    std::shared_ptr<PlayerInfo> model;
    if (ReadWholeFile(plain, text, &error)) {
        std::string_view body = text;
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        bool lossy = false;
        model = std::static_pointer_cast<PlayerInfo>(ObjectTypeOf<PlayerInfo>().ToObject(body, lossy));
    }
    const std::string saved = files.FilePathOf(PlayerSettingName(m_playerKey));
    if (model) {
        Log::Info("Save slot '{0}' was read from '{1}'; it is saved as '{2}' from now on, and '{1}' stays as it is.",
                  m_playerKey, plain, saved);
    } else {
        Log::Error("Save slot '{0}' could not be read from '{1}' ({2}); that file stays as it is and the slot starts anew.",
                   m_playerKey, plain, error.empty() ? "not a save" : error);
        Notify(SaveNoticeKind::SlotRestarted, m_playerKey, plain);
    }
    return model;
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
    const std::string setting = PlayerSettingName(m_playerKey);
    bool ok;
    if (SlotNameIsHashed(m_playerKey)) {
        // Its file name cannot give the name back: the file keeps it inside.
        struct Named {
            const PlayerInfo* model;
            const std::string* name;
        };
        static const ObjectType named{"PlayerInfo", nullptr,
                                      [](const void* p) {
                                          const auto* n = static_cast<const Named*>(p);
                                          return SlotFileTextWithName(*n->model, *n->name);
                                      },
                                      nullptr};
        const Named n{m_player_model.get(), &m_playerKey};
        ok = store->SetObject(setting, named, &n);
    } else {
        ok = store->SetObject(setting, *m_player_model);
    }
    return NoteWrite(ok, m_slotWriteFailing, m_playerKey);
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

// Returns a copy, so changing the result leaves the save alone. These queries test the pointer
// themselves and stay silent when no slot is loaded.
StoryBase ArchiveComponent::GetGoingStory() const {
    return m_story_model ? m_story_model->StoryGoing : StoryBase();
}

std::int32_t ArchiveComponent::GetGoingChapter() const { return m_story_model ? m_story_model->StoryGoing.Chapter : 0; }

std::int32_t ArchiveComponent::GetMiniGameComplateCount() const {
    return m_player_model ? m_player_model->MiniGameData.AllCompleteCount : 0;
}

// Uses the model without a test, so callers must pass Ready first. The total and the game's own
// count go up together and are saved once.
void ArchiveComponent::CountMiniGame(MiniGameType type) {
    MiniGameData& data = m_player_model->MiniGameData;
    data.AllCompleteCount = AddClamped(data.AllCompleteCount, 1);
    const std::string key(ToString(type));
    MiniGameBase* entry = data.Datas.Find(key);
    if (!entry) {
        // A save without the entry (edited by hand) gets it back rather than lose the count.
        Log::Warning("Save has no mini-game entry '{0}'; it is added.", key);
        // Set hands back the stored entry, so the increment below reaches the save: an added entry
        // ends at 1.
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
    // Only 0 is changed; any other value stays as it is.
    if (element->Unlocked == 0) element->Unlocked = 1;
    // The sum may pass MaxValue; turning the surplus into a level is left to LevelUpUpdate.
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
    // Looked up before anything is spent, so a missing element costs no love point.
    FightElement* fire = m_player_model->FightData.Element(FightElementType::Fire);
    if (!fire) {
        Log::Error("Love2Exp: the save has no Fire element; the love point is kept.");
        return;
    }
    // One love point buys 1000 Fire experience: 3 points and 200 experience become 2 and 1200.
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

void ArchiveComponent::RecordEffectsRun(std::int32_t lineId) {
    if (!Ready("RecordEffectsRun")) return;
    std::vector<std::int32_t>& lines = m_player_model->StoryEffectsRun;
    if (m_player_model->EffectsRunAt(lineId)) return;
    lines.push_back(lineId);
    std::sort(lines.begin(), lines.end());
    SavePlayerInfo();
}

} // namespace hs
