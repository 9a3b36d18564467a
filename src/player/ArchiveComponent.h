#pragma once
// The save slots: the slot list, the slot being played and its player model, which is
// written back after every change. Reached as GameEntry::Archive().
//
// A slot's name is shown and compared as typed; its model is stored under the
// setting name SlotSettingName(name), which keeps every slot in a file of its own
// inside the data folder and never on the slot list's file.
#include "platform/app/engine_services.h"
#include "player/ArchiveInfo.h"
#include "player/PlayerInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class JsonFileSettingHelper;
class SettingStore;
enum class SaveNoticeKind;

class ArchiveComponent : public Service {
public:
    static constexpr std::string_view ArchiveInfoSettingName = "ArchiveInfo";

    ArchiveComponent();
    explicit ArchiveComponent(EngineServices& engine);
    ~ArchiveComponent() override;
    ArchiveComponent(const ArchiveComponent&) = delete;
    ArchiveComponent& operator=(const ArchiveComponent&) = delete;

    ArchiveInfo m_archiveInfo;                    // the slot list; empty until LoadArchiveInfo
    std::string m_playerKey;                      // name of the slot being played
    std::shared_ptr<PlayerInfo> m_player_model;   // its model; null until a slot is loaded
    StoryData* m_story_model = nullptr;           // == &m_player_model->StoryData
    FightData* m_fight_data = nullptr;            // == &m_player_model->FightData

    void InitArchiveComponent() {}

    // The slot list from its file, or an empty one (nothing written). A list file that
    // is unusable in any way (unreadable, not JSON, the wrong shape, entries without a
    // name) is kept aside once and the list is rebuilt: the good entries it had, then
    // every slot file found. The player is told (SaveNoticeEvent).
    void LoadArchiveInfo();
    // False (logged) when the write failed; the old file then stays.
    bool SaveArchiveInfo();

    // Makes this slot current: its model from its file, or a new model written at once.
    // A slot file that cannot be read is kept aside and the slot starts anew (the player
    // is told). With no file of its own, a plain-layout "<name>.json" is read instead
    // and left as it is. A name that is not UTF-8 is mended first, as AddNewArchive does.
    void LoadPlayerInfo(std::string_view playerInfoKey);
    // Writes the current model; false (logged) when there is none or the write failed.
    // The first failure and the first success after it are told to the player.
    bool SavePlayerInfo();
    bool HasPlayer() const { return m_player_model != nullptr; }

    // Player operations on the current model; each that changes it saves it.
    // With no slot loaded they log a warning and answer neutral values.
    void SetNew();
    StoryBase GetGoingStory() const;
    std::int32_t GetGoingChapter() const;
    std::int32_t GetMiniGameComplateCount() const;
    void LinkGameComplate();
    void BubbleGameComplate();
    // Unlocks the element named `type` ("Fire" …) and adds exp; always false.
    bool AddFightExp(std::string_view type, std::int32_t exp);
    // Raises the first element (Fire … Dark) whose experience is above its mark by one
    // level: the new level, or −1. An element at the last level of the LevelExp table
    // stays there. `rose`, when given, is set to the element that rose.
    std::int32_t LevelUpUpdate(FightElementType* rose = nullptr);
    void Love2Exp();
    // The first heroine with this id, or nullptr. The pointer lasts until AddRole or a slot change.
    RoleData* GetRoleDataById(std::int32_t id);
    void AddRole(std::int32_t id);

    // Heroine `id` gains n affection (negative allowed; RoleData::GainLove has the rule)
    // and the save is written. A heroine the save has not met is left alone (warning).
    // Each level she rises brings the player one love point and waits in TakeLoveLevelUp.
    bool AddLove(std::int32_t id, std::int32_t n);
    struct LoveLevelUp {
        std::int32_t RoleId = 0;
        std::string Name;
        std::int32_t Level = 0;
        std::string Title;
    };
    // The oldest level rise not yet announced; false when there is none. Not saved: a
    // rise is announced in the run it happened in.
    bool TakeLoveLevelUp(LoveLevelUp& out);
    // The player took option n (1-based) at a choice line, or rule n at a branch line (0:
    // none held); the last record of a line wins. Saves.
    void RecordChoice(std::int32_t lineId, std::int32_t option);
    // The line's affection effects have run: they are not run for this save again. Saves.
    void RecordEffectsRun(std::int32_t lineId);

    // The setting name under which a slot's model is stored.
    static std::string PlayerSettingName(std::string_view slotName);

private:
    explicit ArchiveComponent(EngineServices* engine);
    SettingStore* Store() const;
    EventBus* Events() const;
    bool Ready(const char* operation) const;
    JsonFileSettingHelper* Files() const;
    void Adopt(std::shared_ptr<PlayerInfo> model);
    std::shared_ptr<PlayerInfo> ReadPlainSlotFile(JsonFileSettingHelper& files);
    // `missing`: there was no list file at all (nothing to keep aside).
    void RebuildArchiveInfo(const std::string& problem, const std::string& keptAside, bool missing = false);
    void CountMiniGame(MiniGameType type);
    void Notify(SaveNoticeKind kind, std::string slotName, const std::string& keptAside, std::size_t count = 0);
    bool NoteWrite(bool ok, bool& failing, const std::string& slotName);

    EngineServices* m_engine;
    // Set when the slot's file could neither be read nor moved aside: the model then
    // lives in memory only, so the file is never written over.
    bool m_keepSlotFile = false;
    bool m_keepListFile = false;  // the same for the slot list
    std::vector<LoveLevelUp> m_loveLevelUps;
    // The last write failed; the player has been told and hears again when one works.
    bool m_slotWriteFailing = false;
    bool m_listWriteFailing = false;
};

} // namespace hs
