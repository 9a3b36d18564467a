#include "player/PlayerInfo.h"

#include "data/DRGirl.h"
#include "data/DRLoveTitle.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryVolume.h"
#include "platform/core/log.h"
#include "player/Rows.h"
#include "player/StoryEvents.h"

namespace hs {

namespace {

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
    LoveLevel = 0;
    LoveValue = loveValue;
    LoveMaxValue = 100;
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

PlayerInfo::PlayerInfo() {
    if (FightElement* fire = FightData.Element(FightElementType::Fire)) fire->Unlocked = 1;
    RoleModels.emplace_back(1, 0);
}

void PlayerInfo::Link(ModelLink::ChangedFn changed, EventBus* events) {
    m_link.Bind(changed, events);
    StoryData.m_link.Bind(std::move(changed), events);
}

void PlayerInfo::Unlink() {
    m_link.Unbind();
    StoryData.m_link.Unbind();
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
        StoryComplete.Segment = StoryGoing.Segment;
        StoryGoing.Segment = AddClamped(StoryGoing.Segment, 1);
    } else {
        m_link.Fire<ChapterComplateEvent>(this, storyBase);
    }
    Changed();
    return chapter != nullptr;
}

void StoryData::CompleteChapter(StoryBase storyBase) {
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
    if (chapterId <= StoryComplete.Chapter) return ChapterStatus::Complate;
    if (chapterId <= StoryUnlocked.Chapter) return ChapterStatus::Uncomplate;
    return ChapterStatus::Locked;
}

} // namespace hs
