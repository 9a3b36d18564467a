/*
 * Builds a new player's records from the data tables and applies the rules that change or query
 * them. Affection raised by GainLove feeds TotalLove, which Holds compares when PickBranch chooses
 * a story branch. Story progress runs from DoChapter through DoNextSegment to CompleteChapter and
 * CompleteVolume, moving the going, complete and unlocked positions. At a chapter's last segment
 * or a volume's last chapter an event is fired, and moving on takes a separate call.
 */
#include "player/PlayerInfo.h"

#include "data/DRGirl.h"
#include "data/DRLoveTitle.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryVolume.h"
#include "data/StoryRules.h"
#include "platform/core/log.h"
#include "player/Rows.h"
#include "player/StoryEvents.h"

namespace hs {

namespace {

// Indexed by the enum's value, so the order must match FightElementType. The names are also save
// keys, so a renamed one no longer finds its saved entry.
constexpr std::array<std::string_view, 9> kElementNames = {
    "Fire", "Water", "Ice", "Soil", "Wind", "Thunder", "Wood", "Light", "Dark",
};

} // namespace

std::string_view ToString(MiniGameType type) {
    switch (type) {
        case MiniGameType::LinkGame: return "LinkGame";
        case MiniGameType::BubbleGame: return "BubbleGame";
    }
    return {};
}

std::string_view ToString(FightElementType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kElementNames.size() ? kElementNames[i] : std::string_view{};
}

bool TryParseFightElementType(std::string_view name, FightElementType& out) {
    for (std::size_t i = 0; i < kElementNames.size(); ++i)
        if (kElementNames[i] == name) {
            out = static_cast<FightElementType>(i);
            return true;
        }
    return false;
}

MiniGameData::MiniGameData() {
    Datas.Add("LinkGame", MiniGameBase(MiniGameType::LinkGame, 0));
    Datas.Add("BubbleGame", MiniGameBase(MiniGameType::BubbleGame, 0));
}

FightData::FightData() {
    for (FightElementType type : AllFightElementTypes) FightElements.Add(std::string(ToString(type)), FightElement(type));
}

RoleData::RoleData(std::int32_t id, std::int32_t loveValue) : Id(id) {
    const DRGirl* girl = FindRow<DRGirl>(id);
    if (!girl) {
        Log::Error("girl 表无数据 id={0}", id);
        return;
    }
    // loveValue is stored as given, without levelling: 25 stays 25 at level 0, above the mark of
    // 10, until GainLove runs.
    LoveLevel = 0;
    LoveValue = loveValue;
    LoveMaxValue = LoveMaxValueOf(LoveLevel);
    Name = girl->RoleName();
    Birthday = girl->Birthday();
    Hobby = girl->Hobby();
    HeadPath = girl->HeadImg();
    if (const DRLoveTitle* title = FindRow<DRLoveTitle>(LoveLevel))
        LoveTitle = title->TitleName();
    else
        Log::Error("LoveTitle 表无数据 id={0}", LoveLevel);
    LovePhotoBgs = girl->LovePhotoBgs();
}

std::int32_t RoleData::LoveMaxValueOf(std::int32_t level) {
    // Worked in 64 bits because level 214748364 already gives 2147483650, just past INT32_MAX.
    const std::int64_t mark = 10 * (static_cast<std::int64_t>(level < 0 ? 0 : level) + 1);
    return mark > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(mark);
}

std::int64_t RoleData::TotalLove() const {
    // 10 + 20 + … + 10 × LoveLevel below her level.
    const std::int64_t l = LoveLevel < 0 ? 0 : LoveLevel;
    // Closed form of that sum: at level 3 with 7 in hand, 5 × 3 × 4 + 7 = 67.
    return 5 * l * (l + 1) + LoveValue;
}

int RoleData::GainLove(std::int32_t n) {
    // Saves from before affection moved carry the old fixed mark (100); the rule decides now.
    LoveMaxValue = LoveMaxValueOf(LoveLevel);
    LoveValue = AddClamped(LoveValue, n);
    if (LoveValue < 0) LoveValue = 0;
    int rose = 0;
    // One gain can cross several levels: 8 at level 0 plus 25 is 33, less 10 leaves 23, less 20
    // leaves 3 at level 2, if both title rows exist. Each pass raises the level or breaks, so the
    // loop ends.
    while (LoveValue >= LoveMaxValue) {
        const DRLoveTitle* next = LoveLevel < INT32_MAX ? FindRow<DRLoveTitle>(LoveLevel + 1) : nullptr;
        if (!next) {
            LoveValue = LoveMaxValue;  // the last title: she can go no higher
            break;
        }
        LoveValue -= LoveMaxValue;
        LoveLevel += 1;
        LoveMaxValue = LoveMaxValueOf(LoveLevel);
        LoveTitle = next->TitleName();
        ++rose;
    }
    return rose;
}

PlayerInfo::PlayerInfo() {
    if (FightElement* fire = FightData.Element(FightElementType::Fire)) fire->Unlocked = 1;
    // RoleData reads the Girl and LoveTitle tables here, so a player made before they are loaded
    // gets a heroine without texts.
    RoleModels.emplace_back(1, 0);
}

void PlayerInfo::Link(ModelLink::ChangedFn changed, EventBus* events) {
    m_link.Bind(changed, events);
    // The function is copied into the first link and moved only into the second; moving it first
    // would leave nothing to bind here.
    StoryData.m_link.Bind(std::move(changed), events);
}

void PlayerInfo::Unlink() {
    m_link.Unbind();
    StoryData.m_link.Unbind();
}

const RoleData* PlayerInfo::Role(std::int32_t id) const {
    for (const RoleData& role : RoleModels)
        if (role.Id == id) return &role;
    return nullptr;
}

std::optional<std::int32_t> PlayerInfo::ChoiceAt(std::int32_t lineId) const {
    if (const std::int32_t* n = StoryChoices.Find(std::to_string(lineId))) return *n;
    return std::nullopt;
}

bool PlayerInfo::Holds(const StoryBranch& branch) const {
    switch (branch.kind) {
        // An unrecorded choice is nullopt, which equals no number, so it stays distinct from a
        // recorded 0.
        case StoryBranch::Kind::Choice: return ChoiceAt(branch.A) == branch.B;
        case StoryBranch::Kind::Love: {
            const RoleData* role = Role(branch.A);
            return role && role->TotalLove() >= branch.B;
        }
        case StoryBranch::Kind::Top: {
            const RoleData* best = nullptr;
            // The result does not depend on list order: with totals of 30 for ids 3 and 2, id 2
            // wins whichever comes first. With no heroines best stays null and the rule is false.
            for (const RoleData& role : RoleModels)
                if (!best || role.TotalLove() > best->TotalLove() || (role.TotalLove() == best->TotalLove() && role.Id < best->Id))
                    best = &role;
            return best && best->Id == branch.A;
        }
        case StoryBranch::Kind::Met: return Role(branch.A) != nullptr;
        case StoryBranch::Kind::Invalid: return false;
    }
    return false;
}

// Adding 1 to the result gives the numbering StoryChoices uses, with −1 becoming 0 for no rule.
int PlayerInfo::PickBranch(const std::vector<StoryBranch>& branches) const {
    for (std::size_t i = 0; i < branches.size(); ++i)
        if (Holds(branches[i])) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------
// Story operations

void StoryData::DoChapter(StoryBase storyBase) {
    StoryGoing = storyBase;
    Changed();
}

bool StoryData::DoNextSegment(StoryBase storyBase) {
    const DRStoryChapter* chapter = FindRow<DRStoryChapter>(storyBase.Chapter);
    if (!chapter) {
        // Without the row the chapter's end is unknown; stay put rather than run past it.
        Log::Error("StoryChapter 表无数据 id={0} ({1})", storyBase.Chapter, storyBase.ToString());
    } else if (storyBase.Segment < chapter->SegmentEndId()) {
        // Copied before the step: going from segment 5 to 6 leaves 5 as complete.
        StoryComplete.Segment = StoryGoing.Segment;
        StoryGoing.Segment = AddClamped(StoryGoing.Segment, 1);
    } else {
        m_link.Fire<ChapterComplateEvent>(this, storyBase);
    }
    Changed();
    return chapter != nullptr;
}

void StoryData::CompleteChapter(StoryBase storyBase) {
    // Both positions are set before UnlockNextChapter, because that calls Changed() itself and
    // would otherwise save a half-made step.
    StoryComplete = storyBase;
    StoryGoing = StoryBase(0, 0, 0);
    const DRStoryVolume* volume = FindRow<DRStoryVolume>(storyBase.Volume);
    if (!volume)
        Log::Error("StoryVolume 表无数据 id={0} ({1})", storyBase.Volume, storyBase.ToString());
    else if (storyBase.Chapter < volume->ChapterEndId())
        UnlockNextChapter(storyBase);
    else
        m_link.Fire<VolumeComplateEvent>(this, storyBase);
    Changed();
}

void StoryData::UnlockNextChapter(StoryBase storyBase) {
    const std::int32_t next = storyBase.Chapter + 1;
    const DRStoryChapter* chapter = FindRow<DRStoryChapter>(next);
    if (!chapter) Log::Error("StoryChapter 表无数据 id={0}", next);
    StoryUnlocked = StoryBase(storyBase.Volume, next, chapter ? chapter->SegmentStartId() : 0);
    Changed();
}

void StoryData::CompleteVolume(StoryBase storyBase) {
    StoryComplete = storyBase;
    StoryGoing = StoryBase(0, 0, 0);
    UnlockNextVolume(storyBase);
    Changed();
}

void StoryData::UnlockNextVolume(StoryBase storyBase) {
    // At INT32_MAX the clamp returns the same volume, so the test below skips the lookup and
    // nothing is unlocked.
    const std::int32_t next = AddClamped(storyBase.Volume, 1);
    const DRStoryVolume* volume = next != storyBase.Volume ? FindRow<DRStoryVolume>(next) : nullptr;
    if (volume) {
        StoryUnlocked.Volume = next;
        StoryUnlocked.Chapter = volume->ChapterStartId();
        StoryUnlocked.Segment = storyBase.Segment;
    } else {
        // The last volume written so far: nothing further to unlock, and a made-up
        // position would point at chapters that do not exist.
        Log::Warning("No volume after {0}; the unlocked position stays {1}.", storyBase.ToString(),
                     StoryUnlocked.ToString());
    }
    Changed();
}

ChapterStatus StoryData::GetChapterStatus(std::int32_t chapterId) const {
    // Volumes are not compared, so this relies on chapter ids growing from one volume to the next.
    // With 10001 complete and 10002 unlocked, 10002 is Uncomplate and 10003 Locked.
    if (chapterId <= StoryComplete.Chapter) return ChapterStatus::Complate;
    if (chapterId <= StoryUnlocked.Chapter) return ChapterStatus::Uncomplate;
    return ChapterStatus::Locked;
}

} // namespace hs
