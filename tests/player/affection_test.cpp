// Affection that rises and levels, the choice record, and the branch conditions read
// from the save.
#include "data/StoryRules.h"
#include "player_fixture.h"
#include "player/JsonForm.h"
#include "ui/AffectionText.h"

#include <ostream>

namespace hs::test {
namespace {

// Three titles: the level stops at 2.
constexpr const char* kThreeTitles = "\t0\t\t陌生人\n\t1\t\t点头之交\n\t2\t\t普通同学\n";

struct Affection : PlayerTest {
    void SetUp() override {
        MakeGame(false);
        DataTableStore& store = *engine_->dataTables;
        ParseInto<DRGirl>(store, kGirlTable, "Girl.txt");
        ParseInto<DRLoveTitle>(store, kThreeTitles, "LoveTitle.txt");
        ParseInto<DRLevelExp>(store, kLevelExpTable, "LevelExp.txt");
        ParseInto<DRStoryChapter>(store, kChapterTable, "StoryChapter.txt");
        ParseInto<DRStoryVolume>(store, kVolumeTable, "StoryVolume.txt");
        Archive().LoadPlayerInfo("p");
    }
    RoleData& Lanxi() { return *Archive().GetRoleDataById(1); }
    std::vector<ArchiveComponent::LoveLevelUp> News() {
        std::vector<ArchiveComponent::LoveLevelUp> out;
        ArchiveComponent::LoveLevelUp up;
        while (Archive().TakeLoveLevelUp(up)) out.push_back(up);
        return out;
    }
};

// Guards the level rule: 10 to level 1, 20 more to level 2, the value carrying over, the
// title following the level, a love point per level and one notice per level, all saved.
TEST_F(Affection, RisingPastTheMarkRaisesTheLevelAndCarriesTheRest) {
    EXPECT_EQ(Lanxi().LoveMaxValue, 10) << "a new heroine's mark follows the rule";
    ASSERT_TRUE(Archive().AddLove(1, 9));
    EXPECT_EQ(Lanxi().LoveLevel, 0);
    EXPECT_TRUE(News().empty());
    ASSERT_TRUE(Archive().AddLove(1, 4));  // 13: level 1 with 3 over
    EXPECT_EQ(Lanxi().LoveLevel, 1);
    EXPECT_EQ(Lanxi().LoveValue, 3);
    EXPECT_EQ(Lanxi().LoveMaxValue, 20);
    EXPECT_EQ(Lanxi().LoveTitle, "点头之交");
    EXPECT_EQ(Lanxi().TotalLove(), 13);
    EXPECT_EQ(Player().TotalLovePoint, 1);
    const auto news = News();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].Name, "兰溪");
    EXPECT_EQ(news[0].Title, "点头之交");
    EXPECT_EQ(ReadFile(DataFile("p.json")), ToJson(Player())) << "the rise was not saved";

    // Exactly at the mark is enough.
    ASSERT_TRUE(Archive().AddLove(1, 17));
    EXPECT_EQ(Lanxi().LoveLevel, 2);
    EXPECT_EQ(Lanxi().LoveValue, 0);
    EXPECT_EQ(Lanxi().LoveTitle, "普通同学");
    EXPECT_EQ(Lanxi().TotalLove(), 30);
}

// Guards the top of the ladder and the floor: past the last title the level stays and the
// value stops at the mark; a fall never takes a level away.
TEST_F(Affection, TheLastTitleIsTheTopAndALevelIsNeverLost) {
    ASSERT_TRUE(Archive().AddLove(1, 500));  // two levels at once, then the top
    EXPECT_EQ(Lanxi().LoveLevel, 2);
    EXPECT_EQ(Lanxi().LoveValue, 30);
    EXPECT_EQ(Lanxi().LoveMaxValue, 30);
    EXPECT_EQ(Lanxi().LoveTitle, "普通同学");
    const auto news = News();
    ASSERT_EQ(news.size(), 2u) << "each level is told";
    EXPECT_EQ(news[0].Level, 1);
    EXPECT_EQ(news[1].Level, 2);
    EXPECT_EQ(Player().TotalLovePoint, 2);

    ASSERT_TRUE(Archive().AddLove(1, -100));
    EXPECT_EQ(Lanxi().LoveLevel, 2);
    EXPECT_EQ(Lanxi().LoveValue, 0);
    EXPECT_TRUE(News().empty());
}

// Guards a heroine not met: nothing changes and nothing is made up for her.
TEST_F(Affection, AHeroineNotMetIsNeverChanged) {
    const std::string file = ReadFile(DataFile("p.json"));
    LogCapture log;
    EXPECT_FALSE(Archive().AddLove(2, 10));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AddLove: heroine 2 has not joined this save; 10 affection not given."));
    EXPECT_EQ(Player().RoleModels.size(), 1u);
    EXPECT_EQ(ReadFile(DataFile("p.json")), file);
}

// Guards old saves: a file in the form written before affection moved (fixed mark 100, no
// choice record) loads as it is, plays on under the new rule and gains the record.
TEST_F(Affection, AnOldSaveLoadsUnchangedAndPlaysOn) {
    PlayerInfo old;
    old.RoleModels[0].LoveMaxValue = 100;
    old.RoleModels.emplace_back(2, 5);
    old.RoleModels[1].LoveMaxValue = 100;
    std::string text = ToJson(old);
    const std::string tail = ",\"StoryChoices\":{},\"StoryEffectsRun\":[]}";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
    text = text.substr(0, text.size() - tail.size()) + "}";  // the old form ends at MainRoleId
    WriteFile(DataFile("old.json"), text);

    LogCapture log;
    Archive().LoadPlayerInfo("old");
    for (const auto& e : log.Entries()) EXPECT_LT(e.level, LogLevel::Warning) << "an old save is no damaged save: " << e.message;
    ASSERT_EQ(Player().RoleModels.size(), 2u);
    EXPECT_EQ(Player().RoleModels[1].LoveMaxValue, 100) << "loading changed the record";
    EXPECT_TRUE(Player().StoryChoices.Empty());
    EXPECT_TRUE(Player().StoryEffectsRun.empty());
    EXPECT_EQ(LoveProgressText(Player().RoleModels[1]), "5/10") << "the screens showed the old mark";

    ASSERT_TRUE(Archive().AddLove(2, 6));  // 5 + 6 = 11 under the rule's mark of 10
    EXPECT_EQ(Player().RoleModels[1].LoveLevel, 1);
    EXPECT_EQ(Player().RoleModels[1].LoveValue, 1);
    Archive().RecordChoice(1000500113, 2);
    Archive().LoadPlayerInfo("old");
    EXPECT_EQ(Player().RoleModels[1].LoveLevel, 1);
    EXPECT_EQ(Player().ChoiceAt(1000500113), 2);
}

// Guards the choice record across a reload, and the last choice at a line winning.
TEST_F(Affection, ChoicesAreSavedAndTheLastOneWins) {
    Archive().RecordChoice(101, 2);
    Archive().RecordChoice(205, 1);
    Archive().RecordChoice(101, 1);
    Archive().LoadPlayerInfo("p");
    EXPECT_EQ(Player().ChoiceAt(101), 1);
    EXPECT_EQ(Player().ChoiceAt(205), 1);
    EXPECT_EQ(Player().ChoiceAt(999), std::nullopt);
    EXPECT_NE(ReadFile(DataFile("p.json")).find(R"("StoryChoices":{"101":1,"205":1})"), std::string::npos);
}

struct BranchCase {
    const char* name;
    const char* rule;
    bool holds;
};
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }

struct Branches : Affection, ::testing::WithParamInterface<BranchCase> {};

// Guards each condition against the save: 兰溪 (1) at total 13, 诗音 (2) at 13 too (a
// tie, which goes to the lower id), heroine 3 never met, option 2 taken at line 101.
TEST_P(Branches, HoldsAsTheSaveSays) {
    Archive().AddRole(2);  // joins at 5
    Archive().AddLove(1, 13);
    Archive().AddLove(2, 8);
    Archive().RecordChoice(101, 2);
    std::vector<StoryBranch> rules;
    std::string problem;
    ASSERT_TRUE(ParseBranchRule(std::string("?") + GetParam().rule + "|7", rules, problem)) << problem;
    ASSERT_EQ(rules.size(), 1u);
    ASSERT_NE(rules[0].kind, StoryBranch::Kind::Invalid) << rules[0].Problem;
    EXPECT_EQ(Player().Holds(rules[0]), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Conditions, Branches,
    ::testing::Values(BranchCase{"ChoiceTaken", "choice:101=2", true},
                      BranchCase{"ChoiceNotTaken", "choice:101=1", false},
                      BranchCase{"ChoiceAtALineNeverPassed", "choice:102=1", false},
                      BranchCase{"LoveAtTheMark", "love:1>=13", true},
                      BranchCase{"LoveBelow", "love:1>=14", false},
                      BranchCase{"LoveOfOneNotMet", "love:3>=0", false},
                      BranchCase{"TopTieGoesToTheLowerId", "top:1", true},
                      BranchCase{"TopTieLost", "top:2", false},
                      BranchCase{"TopNotMet", "top:3", false},
                      BranchCase{"Met", "met:2", true},
                      BranchCase{"NotMet", "met:3", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the order of a branch: the first rule that holds wins; none gives −1.
TEST_F(Affection, TheFirstRuleThatHoldsIsTaken) {
    Archive().RecordChoice(101, 1);
    std::vector<StoryBranch> rules;
    std::string problem;
    ASSERT_TRUE(ParseBranchRule("?met:2|5,choice:101=1|6,met:1|7", rules, problem));
    EXPECT_EQ(Player().PickBranch(rules), 1);
    ASSERT_TRUE(ParseBranchRule("?met:2|5,love:1>=99|6", rules, problem));
    EXPECT_EQ(Player().PickBranch(rules), -1);
}

} // namespace
} // namespace hs::test
