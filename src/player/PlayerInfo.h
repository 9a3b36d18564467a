#pragma once
// The player model: everything one save slot remembers. Plain records with public
// fields; the field order is the member order of the saved JSON (Fields lists it
// once for writing and reading). One PlayerInfo owns everything under it.
//
// Operations that change a model end with Changed(): the model the owner holds
// (ArchiveComponent) is then saved, a copy is not. Missing table rows are logged,
// never followed.
#include "platform/services/settings.h"
#include "player/ModelLink.h"
#include "player/OrderedDict.h"
#include "player/StoryBase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

struct StoryBranch;

enum class MiniGameType : std::int32_t { LinkGame = 0, BubbleGame = 1 };
enum class FightElementType : std::int32_t {
    Fire = 0, Water = 1, Ice = 2, Soil = 3, Wind = 4, Thunder = 5, Wood = 6, Light = 7, Dark = 8,
};
// Derived from the story position, never stored.
enum class ChapterStatus : std::int32_t { Locked = 0, Uncomplate = 1, Complate = 2 };

// Member names, the dictionary keys of the saves.
std::string_view ToString(MiniGameType type);
std::string_view ToString(FightElementType type);
inline constexpr std::array<FightElementType, 9> AllFightElementTypes = {
    FightElementType::Fire, FightElementType::Water, FightElementType::Ice,
    FightElementType::Soil, FightElementType::Wind, FightElementType::Thunder,
    FightElementType::Wood, FightElementType::Light, FightElementType::Dark,
};
// The value of a member name ("Fire" …); false for any other text.
bool TryParseFightElementType(std::string_view name, FightElementType& out);

// The two fixed story positions.
inline constexpr StoryBase OpeningStory{0, 10000, 10000001};
inline constexpr StoryBase FirstStory{1, 10001, 10001001};

struct MiniGameBase {
    MiniGameType Type = MiniGameType::LinkGame;
    std::int32_t Count = 0;

    MiniGameBase() = default;
    MiniGameBase(MiniGameType type, std::int32_t count) : Type(type), Count(count) {}

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Type", s.Type);
        v("Count", s.Count);
    }
    friend bool operator==(const MiniGameBase&, const MiniGameBase&) = default;
};

struct MiniGameData {
    OrderedDict<MiniGameBase> Datas;  // "LinkGame", then "BubbleGame"
    std::int32_t AllCompleteCount = 0;

    MiniGameData();

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Datas", s.Datas);
        v("AllCompleteCount", s.AllCompleteCount);
    }
    friend bool operator==(const MiniGameData&, const MiniGameData&) = default;
};

struct FightElement {
    std::int32_t Level = 0;
    FightElementType ElementType = FightElementType::Fire;
    std::int32_t CurValue = 0;  // may stand above MaxValue until the next level-up check
    std::int32_t MaxValue = 0;
    std::int32_t Unlocked = 0;  // 1 or 0

    FightElement() = default;
    explicit FightElement(FightElementType type) : Level(1), ElementType(type), MaxValue(10) {}

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Level", s.Level);
        v("ElementType", s.ElementType);
        v("CurValue", s.CurValue);
        v("MaxValue", s.MaxValue);
        v("Unlocked", s.Unlocked);
    }
    friend bool operator==(const FightElement&, const FightElement&) = default;
};

struct FightData {
    OrderedDict<FightElement> FightElements;  // one per element, Fire … Dark

    FightData();

    FightElement* Element(FightElementType type) { return FightElements.Find(ToString(type)); }
    const FightElement* Element(FightElementType type) const { return FightElements.Find(ToString(type)); }

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("FightElements", s.FightElements);
    }
    friend bool operator==(const FightData&, const FightData&) = default;
};

struct RoleData {
    std::int32_t Id = 0;
    std::int32_t LoveLevel = 0;
    std::int32_t LoveValue = 0;
    std::int32_t LoveMaxValue = 0;
    std::optional<std::string> Name;
    std::optional<std::string> LoveTitle;
    std::optional<std::string> Birthday;
    std::optional<std::string> Hobby;
    std::optional<std::string> HeadPath;
    std::optional<std::vector<std::string>> LovePhotoBgs;
    ::hs::FightData FightData;

    RoleData() = default;
    // Texts from the Girl row `id` and the love title of level 0; a missing row is
    // logged ("girl 表无数据 id={0}") and leaves the texts absent and the numbers 0.
    RoleData(std::int32_t id, std::int32_t loveValue);

    // Affection from `level` to the next: 10 × (level + 1), so 10, 20, 30, … and the
    // levels fall at totals of 10, 30, 60, 100, …
    static std::int32_t LoveMaxValueOf(std::int32_t level);
    // All the affection she has gained: the marks of the levels below plus LoveValue.
    std::int64_t TotalLove() const;
    // Adds n (may be negative) to LoveValue; at LoveMaxValue the level rises, the value
    // carries over and the title follows the LoveTitle row of the new level. With no row
    // for the next level she stays, her value held at the mark. A level once reached is
    // kept (the value stops at 0). Answers how many levels she rose. Does not save.
    int GainLove(std::int32_t n);

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Id", s.Id);
        v("LoveLevel", s.LoveLevel);
        v("LoveValue", s.LoveValue);
        v("LoveMaxValue", s.LoveMaxValue);
        v("Name", s.Name);
        v("LoveTitle", s.LoveTitle);
        v("Birthday", s.Birthday);
        v("Hobby", s.Hobby);
        v("HeadPath", s.HeadPath);
        v("LovePhotoBgs", s.LovePhotoBgs);
        v("FightData", s.FightData);
    }
    friend bool operator==(const RoleData&, const RoleData&) = default;
};

struct StoryData {
    StoryBase StoryUnlocked{1, 10001, 0};
    StoryBase StoryComplete{0, 0, 0};
    StoryBase StoryGoing{0, 0, 0};  // Segment 0: no chapter is being played

    StoryData() = default;
    static StoryData InitStoryModel() { return StoryData(); }

    // Story operations; all but InitDoing and ClearDoing end with Changed().
    void DoChapter(StoryBase storyBase);
    // False (logged) when the chapter has no row: its end is unknown, nothing moves.
    bool DoNextSegment(StoryBase storyBase);
    void CompleteChapter(StoryBase storyBase);
    void UnlockNextChapter(StoryBase storyBase);
    void CompleteVolume(StoryBase storyBase);
    void UnlockNextVolume(StoryBase storyBase);
    void InitDoing() { StoryGoing = OpeningStory; }
    void ClearDoing() { StoryGoing = StoryBase(0, 0, 0); }

    // Complate up to StoryComplete.Chapter, then Uncomplate up to StoryUnlocked.Chapter.
    ChapterStatus GetChapterStatus(std::int32_t chapterId) const;

    void Changed() const { m_link.Changed(); }
    ModelLink m_link;  // bound by the owner through PlayerInfo::Link

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("StoryUnlocked", s.StoryUnlocked);
        v("StoryComplete", s.StoryComplete);
        v("StoryGoing", s.StoryGoing);
    }
    friend bool operator==(const StoryData&, const StoryData&) = default;
};

struct GuideData {
    bool NewPlayerTag = false;  // true once the opening story has been played through
    bool MiniGameUnlock = false;
    bool StatusUnlock = false;
    bool DiaryUnlock = false;

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("NewPlayerTag", s.NewPlayerTag);
        v("MiniGameUnlock", s.MiniGameUnlock);
        v("StatusUnlock", s.StatusUnlock);
        v("DiaryUnlock", s.DiaryUnlock);
    }
    friend bool operator==(const GuideData&, const GuideData&) = default;
};

struct PlayerInfo {
    ::hs::MiniGameData MiniGameData;
    std::vector<RoleData> RoleModels;
    ::hs::StoryData StoryData;
    ::hs::FightData FightData;
    ::hs::GuideData GuideData;
    std::int32_t TotalLovePoint = 0;
    std::int32_t MainRoleId = 1;
    // Line id (decimal text) -> the option the player last took there, 1-based. At a
    // branch line: the rule that was taken, 1-based, or 0 when none held (NextId).
    // Absent in older saves, which read as no choices made.
    OrderedDict<std::int32_t> StoryChoices;

    // A new player: Fire unlocked, heroine 1 met.
    PlayerInfo();
    static PlayerInfo InitPlayerModel() { return PlayerInfo(); }

    bool IsNew() const { return !GuideData.NewPlayerTag; }

    // The owner links the model it holds (and its StoryData): `changed` saves it, the
    // model's events go on `events`.
    void Link(ModelLink::ChangedFn changed, EventBus* events);
    void Unlink();
    // Ends every operation that changes the model.
    void Changed() const { m_link.Changed(); }
    ModelLink m_link;

    // The recorded option (or branch outcome) at a line; nullopt when none is recorded.
    std::optional<std::int32_t> ChoiceAt(std::int32_t lineId) const;
    // Whether a branch condition holds for this save: choice (the option last taken
    // there), love (her total affection is at least n), top (she has the highest total
    // among the heroines met; a tie goes to the lower id), met (she is in RoleModels).
    // A heroine not met has no affection: love and top are false for her.
    bool Holds(const StoryBranch& branch) const;
    // The first rule that holds (0-based), or −1.
    int PickBranch(const std::vector<StoryBranch>& branches) const;
    const RoleData* Role(std::int32_t id) const;

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("MiniGameData", s.MiniGameData);
        v("RoleModels", s.RoleModels);
        v("StoryData", s.StoryData);
        v("FightData", s.FightData);
        v("GuideData", s.GuideData);
        v("TotalLovePoint", s.TotalLovePoint);
        v("MainRoleId", s.MainRoleId);
        v("StoryChoices", s.StoryChoices);
    }
    friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

template <> const ObjectType& ObjectTypeOf<MiniGameBase>();
template <> const ObjectType& ObjectTypeOf<MiniGameData>();
template <> const ObjectType& ObjectTypeOf<FightElement>();
template <> const ObjectType& ObjectTypeOf<FightData>();
template <> const ObjectType& ObjectTypeOf<RoleData>();
template <> const ObjectType& ObjectTypeOf<StoryBase>();
template <> const ObjectType& ObjectTypeOf<StoryData>();
template <> const ObjectType& ObjectTypeOf<GuideData>();
template <> const ObjectType& ObjectTypeOf<PlayerInfo>();

} // namespace hs
