// The player model: a new player's saved form, and the operations' arithmetic and saves.
#include "player_fixture.h"

#include "player/JsonForm.h"
#include "shell/GameEvents.h"

#include <functional>
#include <ostream>

namespace hs::test {
namespace {

// The nine elements as saved; only Fire may be unlocked.
std::string Elements(int fireUnlocked) {
    std::string s = "{\"FightElements\":{";
    const char* names[] = {"Fire", "Water", "Ice", "Soil", "Wind", "Thunder", "Wood", "Light", "Dark"};
    for (int i = 0; i < 9; ++i) {
        if (i) s += ',';
        s += fmt::format("\"{0}\":{{\"Level\":1,\"ElementType\":{1},\"CurValue\":0,\"MaxValue\":10,\"Unlocked\":{2}}}",
                         names[i], i, i == 0 ? fireUnlocked : 0);
    }
    return s + "}}";
}

std::string NewPlayerJson() {
    return std::string(R"({"MiniGameData":{"Datas":{"LinkGame":{"Type":0,"Count":0},"BubbleGame":{"Type":1,"Count":0}},"AllCompleteCount":0},)") +
           R"("RoleModels":[{"Id":1,"LoveLevel":0,"LoveValue":0,"LoveMaxValue":10,"Name":"兰溪","LoveTitle":"陌生人","Birthday":"7月7日","Hobby":"烘焙\"星星\"和海","HeadPath":"head_lanxi","LovePhotoBgs":["photo_1","photo_2","","photo_4"],)" +
           "\"FightData\":" + Elements(0) + "}]," +
           R"("StoryData":{"StoryUnlocked":{"Volume":1,"Chapter":10001,"Segment":0},"StoryComplete":{"Volume":0,"Chapter":0,"Segment":0},"StoryGoing":{"Volume":0,"Chapter":0,"Segment":0}},)" +
           "\"FightData\":" + Elements(1) + "," +
           R"("GuideData":{"NewPlayerTag":false,"MiniGameUnlock":false,"StatusUnlock":false,"DiaryUnlock":false},"TotalLovePoint":0,"MainRoleId":1,"StoryChoices":{},"StoryEffectsRun":[]})";
}

using PlayerModel = PlayerTest;

// Guards against any drift of member names, order, values or escaping in the saved form.
TEST_F(PlayerModel, NewPlayerFileIsExactlyTheSavedFormAndReadsBackEqual) {
    Archive().LoadPlayerInfo("小明");
    const std::string file = ReadFile(DataFile("小明.json"));
    EXPECT_EQ(file, NewPlayerJson());

    bool lossy = true;
    auto back = ToObject<PlayerInfo>(file, &lossy);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(*back, Player());
    EXPECT_EQ(ToJson(*back), file);
}

// Guards against the level-up check using >= instead of >, reading the wrong row, or
// running past the last row of the level table.
struct LevelCase {
    const char* name;
    int level, cur, max;
    int result, curAfter, maxAfter, levelAfter;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
class LevelUp : public PlayerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelUp, RaisesOnlyAboveTheMarkAndTakesTheNextMarkFromTheTable) {
    const LevelCase& c = GetParam();
    Archive().LoadPlayerInfo("p");
    FightElement& fire = *Player().FightData.Element(FightElementType::Fire);
    fire.Level = c.level;
    fire.CurValue = c.cur;
    fire.MaxValue = c.max;
    const std::string fileBefore = ReadFile(DataFile("p.json"));
    EXPECT_EQ(Archive().LevelUpUpdate(), c.result);
    EXPECT_EQ(fire.Level, c.levelAfter);
    EXPECT_EQ(fire.CurValue, c.curAfter);
    EXPECT_EQ(fire.MaxValue, c.maxAfter);
    if (c.result > 0)
        EXPECT_EQ(ReadFile(DataFile("p.json")), ToJson(Player())) << "a level-up is saved";
    else
        EXPECT_EQ(ReadFile(DataFile("p.json")), fileBefore) << "no level-up, no write";
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelUp,
    ::testing::Values(LevelCase{"EqualIsNotEnough", 1, 10, 10, -1, 10, 10, 1},
                      LevelCase{"OneAboveRaises", 1, 11, 10, 2, 1, 100, 2},
                      LevelCase{"OneLevelPerCall", 1, 500, 10, 2, 490, 100, 2},
                      LevelCase{"SecondRowFromTable", 2, 150, 100, 3, 50, 300, 3},
                      LevelCase{"LastRowIsTheCap", 3, 9999, 300, -1, 9999, 300, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against one call raising two elements, or the walk not starting at Fire.
TEST_F(PlayerModel, TwoElementsAboveTheirMarksRiseOnePerCallInElementOrder) {
    Archive().LoadPlayerInfo("p");
    FightData& fight = *Archive().m_fight_data;
    fight.Element(FightElementType::Water)->CurValue = 20;
    fight.Element(FightElementType::Fire)->CurValue = 30;

    EXPECT_EQ(Archive().LevelUpUpdate(), 2);
    EXPECT_EQ(fight.Element(FightElementType::Fire)->Level, 2);
    EXPECT_EQ(fight.Element(FightElementType::Water)->Level, 1);
    EXPECT_EQ(Archive().LevelUpUpdate(), 2);
    EXPECT_EQ(fight.Element(FightElementType::Water)->Level, 2);
    EXPECT_EQ(fight.Element(FightElementType::Water)->CurValue, 10);
    EXPECT_EQ(Archive().LevelUpUpdate(), -1);
}

// Guards against AddFightExp skipping the unlock for 0 experience or touching other fields.
TEST_F(PlayerModel, AddFightExpUnlocksTheElementEvenForNoExperience) {
    Archive().LoadPlayerInfo("p");
    FightElement before = *Player().FightData.Element(FightElementType::Water);
    EXPECT_FALSE(Archive().AddFightExp("Water", 0));
    FightElement after = *Player().FightData.Element(FightElementType::Water);
    EXPECT_EQ(after.Unlocked, 1);
    after.Unlocked = before.Unlocked;
    EXPECT_EQ(after, before);

    // A name that is no element is refused without a change.
    const std::string file = ReadFile(DataFile("p.json"));
    LogCapture log;
    EXPECT_FALSE(Archive().AddFightExp("Fier", 50));
    EXPECT_TRUE(log.Contains("Fier"));
    EXPECT_EQ(ReadFile(DataFile("p.json")), file);
}

// Guards against Love2Exp crediting the wrong element or amount, and the level-up that follows.
TEST_F(PlayerModel, Love2ExpTurnsOnePointIntoAThousandFireExperience) {
    Archive().LoadPlayerInfo("p");
    Player().TotalLovePoint = 1;
    Archive().Love2Exp();
    EXPECT_EQ(Player().TotalLovePoint, 0);
    EXPECT_EQ(Player().FightData.Element(FightElementType::Fire)->CurValue, 1000);
    EXPECT_EQ(Archive().LevelUpUpdate(), 2);
    EXPECT_EQ(Player().FightData.Element(FightElementType::Fire)->CurValue, 990);
}

// Guards against a heroine joining twice (two records would split her affection and pay
// the love points twice), or GetRoleDataById answering a later entry.
TEST_F(PlayerModel, AddRoleTwiceKeepsOneEntryAndLookupFindsIt) {
    Archive().LoadPlayerInfo("p");
    const int points = Player().TotalLovePoint;
    LogCapture log;
    Archive().AddRole(2);
    Archive().AddRole(2);
    Archive().AddRole(1);
    ASSERT_EQ(Player().RoleModels.size(), 2u);
    EXPECT_EQ(Player().TotalLovePoint, points + 5);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AddRole: heroine 2 is already in the save; not added again."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AddRole: heroine 1 is already in the save; not added again."));
    EXPECT_EQ(Archive().GetRoleDataById(2), &Player().RoleModels[1]);
    EXPECT_EQ(Player().RoleModels[1].LoveValue, 5);
    EXPECT_EQ(Player().RoleModels[1].Name, "诗音");
    EXPECT_EQ(Archive().GetRoleDataById(7), nullptr);
}

// Guards against a missing heroine row crashing or half-filling the record.
TEST_F(PlayerModel, HeroineWithoutRowIsLoggedAndKeepsNoTexts) {
    LogCapture log;
    RoleData role(3, 5);
    EXPECT_TRUE(log.Has(LogLevel::Error, "girl 表无数据 id=3"));
    EXPECT_EQ(role.Id, 3);
    EXPECT_EQ(role.LoveValue, 0);
    EXPECT_EQ(role.LoveMaxValue, 0);
    EXPECT_FALSE(role.Name.has_value());
    EXPECT_FALSE(role.LovePhotoBgs.has_value());
    EXPECT_EQ(role.FightData, FightData());
    const std::string json = ToJson(role);
    EXPECT_NE(json.find(R"("Name":null,"LoveTitle":null,"Birthday":null,"Hobby":null,"HeadPath":null,"LovePhotoBgs":null)"),
              std::string::npos)
        << json;
}

// Guards against DoNextSegment moving the position at a chapter's end, or not announcing it.
TEST_F(PlayerModel, DoNextSegmentAdvancesInsideAChapterAndAnnouncesItsEnd) {
    Archive().LoadPlayerInfo("p");
    StoryData& story = *Archive().m_story_model;
    std::vector<StoryBase> completed;
    engine_->events.On<ChapterComplateEvent>([&](const void*, const ChapterComplateEvent& e) { completed.push_back(e.m_StoryBase); });

    story.DoChapter(StoryBase(1, 10001, 10001002));
    story.DoNextSegment(story.StoryGoing);
    EXPECT_EQ(story.StoryGoing, StoryBase(1, 10001, 10001003));
    EXPECT_EQ(story.StoryComplete.Segment, 10001002);

    const StoryData before = story;
    story.DoNextSegment(story.StoryGoing);  // the chapter's last segment
    EXPECT_EQ(story, before) << "no position field changes at the end";
    EXPECT_TRUE(completed.empty()) << "events arrive on the next frame";
    app_->Step();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], StoryBase(1, 10001, 10001003));
    EXPECT_EQ(ToObject<PlayerInfo>(ReadFile(DataFile("p.json")))->StoryData, story) << "saved either way";
}

// Guards against CompleteChapter unlocking past a volume's end instead of announcing it,
// and CompleteVolume not opening the next volume's first chapter.
TEST_F(PlayerModel, CompletingChaptersUnlocksWithinAVolumeThenAcrossVolumes) {
    Archive().LoadPlayerInfo("p");
    Archive().SetNew();
    StoryData& story = *Archive().m_story_model;
    std::vector<StoryBase> volumes;
    engine_->events.On<VolumeComplateEvent>([&](const void*, const VolumeComplateEvent& e) { volumes.push_back(e.m_StoryBase); });

    story.CompleteChapter(StoryBase(1, 10001, 10001003));
    EXPECT_EQ(story.StoryUnlocked, StoryBase(1, 10002, 10002001));
    EXPECT_EQ(story.StoryComplete, StoryBase(1, 10001, 10001003));
    EXPECT_EQ(story.StoryGoing, StoryBase(0, 0, 0));

    story.CompleteChapter(StoryBase(1, 10002, 10002002));  // last chapter of volume 1
    EXPECT_EQ(story.StoryUnlocked, StoryBase(1, 10002, 10002001)) << "unchanged until CompleteVolume";
    app_->Step();
    ASSERT_EQ(volumes.size(), 1u);
    story.CompleteVolume(volumes[0]);
    EXPECT_EQ(story.StoryUnlocked, StoryBase(2, 10003, 10002002));
    EXPECT_EQ(story.StoryComplete, StoryBase(1, 10002, 10002002));
    EXPECT_EQ(ToObject<PlayerInfo>(ReadFile(DataFile("p.json")))->StoryData, story);

    // Past the last volume there is nothing to unlock; the position must not point nowhere.
    LogCapture log;
    story.CompleteVolume(StoryBase(2, 10003, 10003004));
    EXPECT_EQ(story.StoryUnlocked, StoryBase(2, 10003, 10002002));
    EXPECT_TRUE(log.Contains("No volume after"));
}

// Guards against a copy of a model, or the model of a slot left behind, saving into the
// file of the slot being played or firing the story's events: only the held model is linked.
TEST_F(PlayerModel, OnlyTheModelTheArchiveHoldsSavesAndFires) {
    Archive().LoadPlayerInfo("a");
    const std::shared_ptr<PlayerInfo> leftBehind = Archive().m_player_model;
    Archive().LoadPlayerInfo("b");
    StoryData copy = *Archive().m_story_model;
    ArchiveInfo listCopy = Archive().m_archiveInfo;
    int chapterEvents = 0;
    engine_->events.On<ChapterComplateEvent>([&](const void*, const ChapterComplateEvent&) { ++chapterEvents; });
    const std::string fileA = ReadFile(DataFile("a.json")), fileB = ReadFile(DataFile("b.json"));

    copy.DoChapter(StoryBase(1, 10001, 10001003));
    copy.DoNextSegment(copy.StoryGoing);  // the chapter's last segment
    leftBehind->StoryData.DoChapter(StoryBase(1, 10002, 10002001));
    leftBehind->StoryData.DoNextSegment(StoryBase(1, 10001, 10001003));
    listCopy.AddNewArchive("c");
    app_->Step();
    EXPECT_EQ(ReadFile(DataFile("a.json")), fileA);
    EXPECT_EQ(ReadFile(DataFile("b.json")), fileB);
    EXPECT_EQ(DataFiles(), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(chapterEvents, 0);

    // The held ones still save and fire, and so does a model assigned over the held one.
    *Archive().m_player_model = *leftBehind;
    Archive().m_story_model->DoNextSegment(StoryBase(1, 10001, 10001003));
    Archive().m_archiveInfo.AddNewArchive("c");
    app_->Step();
    EXPECT_EQ(chapterEvents, 1);
    EXPECT_EQ(ToObject<PlayerInfo>(ReadFile(DataFile("b.json")))->StoryData.StoryGoing, StoryBase(1, 10002, 10002001));
    EXPECT_TRUE(ToObject<ArchiveInfo>(ReadFile(DataFile("ArchiveInfo.json")))->Datas.ContainsKey("c"));
}

// Guards against SetNew leaving the opening story in progress or unlocking the wrong chapter.
TEST_F(PlayerModel, AfterSetNewOnlyTheFirstChapterIsOpen) {
    Archive().LoadPlayerInfo("p");
    EXPECT_TRUE(Player().IsNew());
    Archive().m_story_model->InitDoing();
    Archive().SetNew();
    EXPECT_FALSE(Player().IsNew());
    const StoryData& story = *Archive().m_story_model;
    EXPECT_EQ(story.StoryGoing, StoryBase(0, 0, 0));
    EXPECT_EQ(story.GetChapterStatus(10001), ChapterStatus::Uncomplate);
    EXPECT_EQ(story.GetChapterStatus(10000), ChapterStatus::Complate);
    EXPECT_EQ(story.GetChapterStatus(1), ChapterStatus::Complate);
    EXPECT_EQ(story.GetChapterStatus(10002), ChapterStatus::Locked);
    EXPECT_EQ(ToObject<PlayerInfo>(ReadFile(DataFile("p.json")))->GuideData.NewPlayerTag, true);
}

// Guards against any changing operation forgetting to write the save: after each, the
// file is exactly the model in memory.
struct Operation {
    const char* name;
    std::function<void(ArchiveComponent&)> run;
};
void PrintTo(const Operation& c, std::ostream* os) { *os << c.name; }
class EveryChangeIsSaved : public PlayerTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(EveryChangeIsSaved, FileEqualsTheModelAfterTheOperation) {
    Archive().LoadPlayerInfo("p");
    Archive().m_player_model->TotalLovePoint = 3;
    Archive().m_fight_data->Element(FightElementType::Ice)->CurValue = 50;
    const std::string before = ToJson(Player());
    GetParam().run(Archive());
    const std::string now = ToJson(Player());
    EXPECT_NE(now, before) << "the operation changes the model";
    EXPECT_EQ(ReadFile(DataFile("p.json")), now);
}

INSTANTIATE_TEST_SUITE_P(Operations, EveryChangeIsSaved,
    ::testing::Values(
        Operation{"SetNew", [](ArchiveComponent& a) { a.SetNew(); }},
        Operation{"LinkGameComplate", [](ArchiveComponent& a) { a.LinkGameComplate(); }},
        Operation{"BubbleGameComplate", [](ArchiveComponent& a) { a.BubbleGameComplate(); }},
        Operation{"AddFightExp", [](ArchiveComponent& a) { a.AddFightExp("Thunder", 7); }},
        Operation{"LevelUpUpdate", [](ArchiveComponent& a) { a.LevelUpUpdate(); }},
        Operation{"Love2Exp", [](ArchiveComponent& a) { a.Love2Exp(); }},
        Operation{"AddRole", [](ArchiveComponent& a) { a.AddRole(2); }},
        Operation{"DoChapter", [](ArchiveComponent& a) { a.m_story_model->DoChapter(StoryBase(1, 10001, 10001001)); }},
        Operation{"DoNextSegment", [](ArchiveComponent& a) {
            a.m_story_model->StoryGoing = StoryBase(1, 10001, 10001001);
            a.m_story_model->DoNextSegment(a.m_story_model->StoryGoing);
        }},
        Operation{"CompleteChapter", [](ArchiveComponent& a) { a.m_story_model->CompleteChapter(StoryBase(1, 10001, 10001003)); }},
        Operation{"CompleteVolume", [](ArchiveComponent& a) { a.m_story_model->CompleteVolume(StoryBase(1, 10002, 10002002)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the mini-game counters mixing the two games up.
TEST_F(PlayerModel, EachMiniGameCountsItselfAndTheTotal) {
    Archive().LoadPlayerInfo("p");
    Archive().LinkGameComplate();
    Archive().LinkGameComplate();
    Archive().BubbleGameComplate();
    const MiniGameData& m = Player().MiniGameData;
    EXPECT_EQ(m.Datas.Find("LinkGame")->Count, 2);
    EXPECT_EQ(m.Datas.Find("BubbleGame")->Count, 1);
    EXPECT_EQ(Archive().GetMiniGameComplateCount(), 3);
}

// Guards against operations dereferencing a model that was never loaded.
TEST_F(PlayerModel, WithNoSlotLoadedOperationsAnswerNeutrallyAndWriteNothing) {
    ArchiveComponent& a = Archive();
    a.SetNew();
    a.LinkGameComplate();
    a.Love2Exp();
    a.AddRole(2);
    EXPECT_FALSE(a.AddFightExp("Fire", 3));
    EXPECT_EQ(a.LevelUpUpdate(), -1);
    EXPECT_EQ(a.GetGoingStory(), StoryBase());
    EXPECT_EQ(a.GetGoingChapter(), 0);
    EXPECT_EQ(a.GetMiniGameComplateCount(), 0);
    EXPECT_EQ(a.GetRoleDataById(1), nullptr);
    EXPECT_FALSE(a.SavePlayerInfo());
    EXPECT_TRUE(DataFiles().empty());
}

// Guards against counters wrapping to negative numbers on hostile saves.
TEST_F(PlayerModel, ExperienceAndCountsStopAtTheLargestNumber) {
    Archive().LoadPlayerInfo("p");
    Player().FightData.Element(FightElementType::Fire)->CurValue = INT32_MAX - 1;
    Archive().AddFightExp("Fire", 1000);
    EXPECT_EQ(Player().FightData.Element(FightElementType::Fire)->CurValue, INT32_MAX);
    Player().MiniGameData.AllCompleteCount = INT32_MAX;
    Archive().LinkGameComplate();
    EXPECT_EQ(Archive().GetMiniGameComplateCount(), INT32_MAX);
}

} // namespace
} // namespace hs::test
