// The diary: the volumes it offers, the chapters it lists, the text it builds for a
// chapter (and how it copes with broken tables), and what survives a close.
#include "login_fixture.h"

#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "ui/DiaryUILogic.h"

#include <ostream>
#include <vector>

using namespace hs;
using namespace hs::test::meta;

namespace {

using Lines = std::vector<std::string>;

// Rows as the table files hold them.
std::string SegmentRow(int id, const std::string& trigger, int dialogStart, const std::string& tips) {
    return fmt::format("\t{0}\t\t段{0}\t{1}\t\t\t\t{2}\t\tDialogEnd\t\t\t\t{3}\n", id, dialogStart, trigger, tips);
}
std::string DialogRow(long long id, const std::string& role, const std::string& content, long long next, const std::string& rule = "") {
    return fmt::format("\t{0}\t\t{1}\t{2}\t{3}\t{4}\t\t\t\t\t\t\n", id, role, content, rule, next);
}

// Volume 0: the opening; 1: chapters 10001..10002; 2: 10003..10004. Chapters 10008 and
// 10009 belong to no volume and carry broken text.
constexpr const char* kVolumes =
    "\t0\t\t序章\t10000\t10000\t\t\t\t\t\n"
    "\t1\t\t第一卷 星辉\t10001\t10002\t\t\t\t\t\n"
    "\t2\t\t第二卷 雾森\t10003\t10004\t\t\t\t\t\n";
constexpr const char* kChapters =
    "\t10000\t\t序章 星辉之门\t10000001\t10000001\t\t\t\t\n"
    "\t10001\t\t第一章 机器人\t10001001\t10001002\t\t\t\t\n"
    "\t10002\t\t第二章 冰之少女\t10002001\t10002001\t\t\t\t\n"
    "\t10003\t\t第三章 雾之森\t10003001\t10003001\t\t\t\t\n"
    "\t10004\t\t第四章 黑信\t10004001\t10004001\t\t\t\t\n"
    "\t10008\t\t缺行的一章\t10008001\t10008002\t\t\t\t\n"
    "\t10009\t\t绕圈的一章\t10009001\t10009001\t\t\t\t\n";

struct DiaryScreen : MetaScreensTest {
    DiaryUILogic* form = nullptr;
    void SetUp() override {
        MetaScreensTest::SetUp();
        Parse<DRStoryVolume>(kVolumes, "StoryVolume.txt");
        Parse<DRStoryChapter>(kChapters, "StoryChapter.txt");
        Parse<DRStorySegment>(SegmentRow(10000001, "Dialog", 1000000101, "序章的笔记") +
                                  SegmentRow(10001001, "Dialog", 1000100101, "第一段笔记") +
                                  SegmentRow(10001002, "Tips", 0, "第二段只是提示") +
                                  SegmentRow(10002001, "RobotTips", 1000100101, "") +
                                  SegmentRow(10003001, "Dialog", 1000300101, "雾里的笔记") +
                                  SegmentRow(10004001, "Dialog", 1000300101, "黑信的笔记") +
                                  SegmentRow(10008001, "Dialog", 1000800101, "缺行") +
                                  SegmentRow(10009001, "Dialog", 1000900101, "循环"),
                              "StorySegment.txt");
        Parse<DRStoryDialog>(DialogRow(1000000101, "旁白", "很久以前", 0) +
                                 DialogRow(1000100101, "蓝汐", "你好", 1000100102, "问好|1000100102,走开|1000100104") +
                                 DialogRow(1000100102, "我", "你好呀", 1000100103) +
                                 DialogRow(1000100103, "蓝汐", "再见", 0) +
                                 DialogRow(1000100104, "蓝汐", "选项另一边的台词", 0) +
                                 DialogRow(1000300101, "夜绫", "雾散了", -1) +
                                 DialogRow(1000800101, "甲", "下一句不在表里", 1000800199) +
                                 DialogRow(1000900101, "甲", "一", 1000900102) +
                                 DialogRow(1000900102, "乙", "二", 1000900101),
                             "StoryDialog.txt");
        archive->LoadPlayerInfo("小星");
        Story().StoryUnlocked = {2, 10004, 10004001};
        Story().StoryComplete = {2, 10003, 10003001};
    }
    StoryData& Story() { return *archive->m_story_model; }
    DiaryUILogic* OpenDiary() {
        form = Open<DiaryUILogic>(UIFormId::DiaryUI);
        return form;
    }
    std::vector<int> ChapterIds() {
        std::vector<int> ids;
        for (const auto& item : form->ChapterList()->items) ids.push_back(item.ChapterId);
        return ids;
    }
    Lines TextLines() {
        Lines lines;
        for (const auto& item : form->TextList()->items) lines.push_back(item.Message);
        return lines;
    }
    DiaryChapterCell* ChapterCell(int index) {
        GameObject* c = form->ChapterList()->CellAt(index);
        return c ? c->GetComponent<DiaryChapterCell>() : nullptr;
    }
};

struct TextCase {
    const char* name;
    int chapter;
    Lines lines;
    const char* warning;  // a fragment of the warning logged, or nullptr for none
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

struct ChapterText : DiaryScreen, ::testing::WithParamInterface<TextCase> {};

} // namespace

// Guards against a line of a chain lost (the last one above all), choice branches
// followed, notes of other segments given dialogue, and a broken table hanging the
// game or crashing it.
TEST_P(ChapterText, FollowsEachDialogueChainAfterItsNote) {
    const TextCase& c = GetParam();
    EXPECT_EQ(DiaryUILogic::ChapterText(c.chapter), c.lines);
    if (c.warning)
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    else
        for (const auto& e : log.Entries()) EXPECT_LT(e.level, LogLevel::Warning) << e.message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterText,
    ::testing::Values(
        TextCase{"ThreeChainedLines", 10001,
                 {"第一段笔记", "　　蓝汐：你好", "　　我：你好呀", "　　蓝汐：再见", "第二段只是提示"}, nullptr},
        TextCase{"NotADialogGivesOnlyItsNote", 10002, {""}, nullptr},
        TextCase{"ANegativeNextIdEnds", 10003, {"雾里的笔记", "　　夜绫：雾散了"}, nullptr},
        TextCase{"MissingLineAndSegment", 10008, {"缺行", "　　甲：下一句不在表里"}, "is not in the StoryDialog table"},
        TextCase{"AChainThatComesBack", 10009, {"循环", "　　甲：一", "　　乙：二"}, "comes back to line 1000900101"},
        TextCase{"NoSuchChapter", 424242, {}, "chapter 424242 is not in the StoryChapter table"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the path taken: the option the save chose is retold with the lines it led to,
// not the first option's; the book's setting keeps full-width colons and no ASCII spaces.
TEST_F(DiaryScreen, RetellsThePathTheSaveTook) {
    archive->RecordChoice(1000100101, 2);
    const Lines lines = DiaryUILogic::ChapterText(10001);
    EXPECT_EQ(lines, (Lines{"第一段笔记", "　　蓝汐：你好", "　　——我选择了“走开”",
                            "　　蓝汐：选项另一边的台词", "第二段只是提示"}));
    for (const std::string& l : lines) EXPECT_EQ(l.find(' '), std::string::npos) << l;
    EXPECT_EQ(DiaryUILogic::ChapterText(10000), (Lines{"序章的笔记", "　　很久以前"})) << "narration has no name";
}

// Guards against listing locked volumes, not choosing the furthest one, or choosing it
// without the handling of a player's choice.
TEST_F(DiaryScreen, OffersTheUnlockedVolumesAndOpensOnTheLast) {
    ASSERT_NE(OpenDiary(), nullptr);
    Dropdown* volumes = form->VolumeDropdown();
    EXPECT_EQ(volumes->Options(), (Lines{"序章", "第一卷 星辉", "第二卷 雾森"}));
    EXPECT_EQ(volumes->Value(), 2);
    app->Step();
    EXPECT_EQ(Played("ui_confirm"), 1);
    EXPECT_EQ(ChapterIds(), std::vector<int>{10003}) << "only completed chapters";
}

// Guards against a save whose unlocked volume is 0 (or less) listing anything.
TEST_F(DiaryScreen, AnIllegalVolumeIsLoggedAndSelectsNothing) {
    Story().StoryUnlocked.Volume = 0;
    ASSERT_NE(OpenDiary(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "initVolume: illegal volume 0"));
    EXPECT_EQ(form->VolumeDropdown()->Options(), Lines{"序章"});
    EXPECT_EQ(form->ChapterList()->Count(), 0);
    app->Step();
    EXPECT_EQ(Played("ui_confirm"), 0);
}

// Guards against a volume with nothing completed showing chapters (or another volume's).
TEST_F(DiaryScreen, AVolumeWithNothingCompletedListsNothing) {
    Story().StoryComplete = {1, 10002, 10002001};
    ASSERT_NE(OpenDiary(), nullptr);
    EXPECT_EQ(ChapterIds(), std::vector<int>{});
    EXPECT_TRUE(form->gameObject().Find("Panel/ChaptersEmpty")->ActiveSelf());
    form->VolumeDropdown()->SetValue(1);
    EXPECT_EQ(ChapterIds(), (std::vector<int>{10001, 10002}));
    EXPECT_FALSE(form->gameObject().Find("Panel/ChaptersEmpty")->ActiveSelf());
}

// Guards against a pressed chapter not showing its text, its cell not marked, or the
// text list not brought to its second line.
TEST_F(DiaryScreen, PressingAChapterShowsItsTextAndMarksIt) {
    Story().StoryComplete = {1, 10002, 10002001};
    ASSERT_NE(OpenDiary(), nullptr);
    form->VolumeDropdown()->SetValue(1);
    app->Step(2);
    ASSERT_NE(ChapterCell(0), nullptr);
    ASSERT_NE(ChapterCell(1), nullptr);
    Click(ChapterCell(0));
    app->Step();
    EXPECT_EQ(Played("ui_click"), 1);
    EXPECT_EQ(form->ChapterList()->context.SelectedIndex, 0);
    EXPECT_FLOAT_EQ(ChapterCell(0)->Background()->Alpha(), 1);
    EXPECT_FLOAT_EQ(ChapterCell(1)->Background()->Alpha(), 180.0f / 255.0f);
    EXPECT_EQ(TextLines(), (Lines{"第一段笔记", "　　蓝汐：你好", "　　我：你好呀", "　　蓝汐：再见", "第二段只是提示"}));
    EXPECT_EQ(form->TextList()->context.SelectedIndex, 1);
    EXPECT_FALSE(form->gameObject().Find("Panel/Page/Empty")->ActiveSelf());
}

// Guards against text left over from the last reading, a volume list not rebuilt for the
// save as it is now, or a lost chapter selection.
TEST_F(DiaryScreen, ClosingEmptiesTheTextAndOpeningRebuildsTheVolumes) {
    Story().StoryComplete = {1, 10002, 10002001};
    ASSERT_NE(OpenDiary(), nullptr);
    form->VolumeDropdown()->SetValue(1);
    app->Step(2);
    Click(ChapterCell(1));
    ASSERT_FALSE(TextLines().empty());
    Click(form->CloseButton());
    EXPECT_FALSE(HasForm(UIFormId::DiaryUI));
    EXPECT_TRUE(TextLines().empty());

    Story().StoryUnlocked.Volume = 1;
    app->Step();
    ASSERT_EQ(OpenDiary(), form);
    EXPECT_EQ(form->VolumeDropdown()->Options(), (Lines{"序章", "第一卷 星辉"}));
    EXPECT_EQ(form->VolumeDropdown()->Value(), 1);
    EXPECT_TRUE(TextLines().empty());
    EXPECT_TRUE(form->gameObject().Find("Panel/Page/Empty")->ActiveSelf());
    EXPECT_EQ(form->ChapterList()->context.SelectedIndex, 1);
}
