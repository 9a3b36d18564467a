// Chapter selection: the volume list, chapter states, the answers of a pressed chapter,
// and starting a chapter.
#include "story_fixture.h"

#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/DialogForm.h"
#include "story/StoryChoiceUILogic.h"

#include <ostream>

namespace hs::test {
namespace {

struct ChapterSelectionTest : StoryTest {
    void SetUp() override {
        StoryTest::SetUp();
        Story(Segment(10000001, "Dialog", "", "DialogEnd", "", "", "", 1) + Segment(10001001, "", "", "DialogEnd") +
                  Segment(10001002, "", "", "GameCompleteOnce", "去历练馆完成一次历练吧！") + Segment(10001003, "", "", "Tips", "敬请期待") +
                  Segment(10002001, "", "", "DialogEnd") + Segment(10003001, "", "", "DialogEnd"),
              Dialog({1, "旁白", "开始。", "", 0}));
        NewSlot();
    }
    StoryChoiceUILogic* Open() {
        EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::StoryChoiceUI).has_value());
        app->UpdateUntil(30, [&] { return Form<StoryChoiceUILogic>(UIFormId::StoryChoiceUI) != nullptr; });
        StoryChoiceUILogic* f = Form<StoryChoiceUILogic>(UIFormId::StoryChoiceUI);
        app->Step();  // lay the list out
        return f;
    }
    std::vector<std::pair<int, ChapterStatus>> Items(StoryChoiceUILogic* f) {
        std::vector<std::pair<int, ChapterStatus>> out;
        for (const auto& item : f->ChapterList()->items) out.emplace_back(item.m_chapterId, item.m_Status);
        return out;
    }
    StoryChoiceChapterCell* Cell(StoryChoiceUILogic* f, int index) {
        GameObject* obj = f->ChapterList()->CellAt(index);
        return obj ? obj->GetComponent<StoryChoiceChapterCell>() : nullptr;
    }
    DialogForm* OpenedDialog() {
        app->UpdateUntil(30, [&] { return Form<DialogForm>(UIFormId::DialogForm) != nullptr; });
        return Form<DialogForm>(UIFormId::DialogForm);
    }
};

using S = ChapterStatus;

// Guards the state of a save just past its opening story: volumes 0 and 1 and one "未解锁"
// entry, volume 1 selected, its first chapter open and the rest locked; the opening completed.
TEST_F(ChapterSelectionTest, JustPastTheOpeningStory) {
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    Dropdown* dd = f->VolumeDropdown();
    EXPECT_EQ(dd->Options(), (std::vector<std::string>{"序章", "第一卷 星辉", "未解锁"}));
    EXPECT_EQ(dd->Value(), 1);
    EXPECT_EQ(Items(f), (std::vector<std::pair<int, ChapterStatus>>{{10001, S::Uncomplate}, {-1, S::Locked}}));
    ASSERT_NE(Cell(f, 0), nullptr);
    EXPECT_EQ(Cell(f, 0)->NameText()->Text(), "第一章 机器人");
    EXPECT_EQ(Cell(f, 0)->ChapterStart(), StoryBase(1, 10001, 10001001));
    EXPECT_EQ(Cell(f, 0)->StatusImage()->sprite, "icon_story");
    EXPECT_EQ(Cell(f, 1)->NameText()->Text(), "未解锁");
    EXPECT_EQ(Cell(f, 1)->StatusImage()->sprite, "icon_lock");
    // The cell's nudge to the right is made once per placement, not once per frame.
    const float x = Cell(f, 0)->gameObject().GetComponent<RectTransform>()->anchoredPosition.x;
    app->Step(30);
    EXPECT_EQ(Cell(f, 0)->gameObject().GetComponent<RectTransform>()->anchoredPosition.x, x);

    dd->SetValue(0);
    EXPECT_EQ(Items(f), (std::vector<std::pair<int, ChapterStatus>>{{10000, S::Complate}}));
    app->Step();
    EXPECT_EQ(Cell(f, 0)->StatusImage()->sprite, "icon_diary");
}

// Guards the "未解锁" entry: it lists the next volume's chapters, all locked and unnamed.
TEST_F(ChapterSelectionTest, TheLockedVolumeListsLockedChapters) {
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    f->VolumeDropdown()->SetValue(2);
    app->Step();
    EXPECT_EQ(Items(f), (std::vector<std::pair<int, ChapterStatus>>{{-1, S::Locked}}));
    EXPECT_EQ(Cell(f, 0)->NameText()->Text(), "未解锁");
}

struct ClickCase {
    const char* name;
    int volumeIndex, cellIndex;
    StoryBase going;  // the save's going position
    int mode;
    const char* title;
    const char* message;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
struct ChapterClickTest : ChapterSelectionTest, ::testing::WithParamInterface<ClickCase> {};

// Guards what a pressed chapter answers, by its state.
TEST_P(ChapterClickTest, Answers) {
    const ClickCase& c = GetParam();
    StoryModel().StoryGoing = c.going;
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    f->VolumeDropdown()->SetValue(c.volumeIndex);
    app->Step();
    StoryChoiceChapterCell* cell = Cell(f, c.cellIndex);
    ASSERT_NE(cell, nullptr);
    Click(&cell->gameObject());
    DialogForm* d = OpenedDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DialogMode(), c.mode);
    EXPECT_EQ(d->TitleText()->Text(), c.title);
    EXPECT_EQ(d->MessageText()->Text(), c.message);
    EXPECT_EQ(StoryModel().StoryGoing, c.going) << "a press alone must not start anything";
}

INSTANTIATE_TEST_SUITE_P(
    States, ChapterClickTest,
    ::testing::Values(
        ClickCase{"Locked", 1, 1, {}, 1, "提示", "当前章节未解锁，请先完成上一章节"},
        ClickCase{"Completed", 0, 0, {}, 1, "提示", "《序章 星辉之门》已完成，可在日记界面查看"},
        ClickCase{"Open", 1, 0, {}, 2, "请确认", "是否开启《第一章 机器人》"},
        ClickCase{"InProgressDialog", 1, 0, {1, 10001, 10001001}, 1, "请确认", "去完成对话吧"},
        ClickCase{"InProgressGame", 1, 0, {1, 10001, 10001002}, 1, "请确认", "去历练馆完成一次历练吧！"},
        ClickCase{"InProgressTips", 1, 0, {1, 10001, 10001003}, 1, "请确认", "敬请期待"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the reminder of a condition that has none: logged, and an empty message.
TEST_F(ChapterSelectionTest, UnknownConditionHasNoReminder) {
    LogCapture log;
    EXPECT_EQ(StoryChoiceChapterCell::GetSegmentTips(nullptr), "");
    DRStorySegment odd;
    std::string row = Segment(7, "", "", "Later", "x");
    row.pop_back();  // the line break
    ASSERT_TRUE(odd.ParseDataRow(row));
    EXPECT_EQ(StoryChoiceChapterCell::GetSegmentTips(&odd), "");
    EXPECT_TRUE(log.Has(LogLevel::Error, "段完成条件类型异常 type=Later"));
}

// Guards starting a chapter: confirming closes the form at once and puts the save on the
// chapter's first segment, written to disk; the engine triggers it from the next frame.
TEST_F(ChapterSelectionTest, ConfirmStartsTheChapter) {
    EnterMainScene();
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    Click(&Cell(f, 0)->gameObject());
    DialogForm* d = OpenedDialog();
    ASSERT_NE(d, nullptr);
    Click(FindPartObject(d->gameObject(), "Panel/Mode2/ConfirmButton"));
    EXPECT_FALSE(HasForm(UIFormId::StoryChoiceUI));
    EXPECT_EQ(StoryModel().StoryGoing, StoryBase(1, 10001, 10001001));
    archive->LoadPlayerInfo("小星");
    EXPECT_EQ(archive->m_story_model->StoryGoing, StoryBase(1, 10001, 10001001));
    app->Step(2);
    EXPECT_EQ(archive->m_story_model->StoryGoing.Segment, 10001002) << "the engine did not take the chapter over";
}

// Guards the close button and the volume that cannot be: an unlocked volume of 0 logs and
// selects nothing; a volume index without a row keeps the list.
TEST_F(ChapterSelectionTest, BadVolumesAreLogged) {
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    LogCapture log;
    f->initChapterList(7);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "没有此卷 7"));
    EXPECT_EQ(f->ChapterList()->items.size(), 2u);
    StoryModel().StoryUnlocked = StoryBase(0, 10000, 0);
    f->flushVolume();
    EXPECT_TRUE(log.Has(LogLevel::Error, "initVolume: illegal volume 0"));
    EXPECT_EQ(f->VolumeDropdown()->Options(), (std::vector<std::string>{"序章", "未解锁"}));
    Click(FindPartObject(f->gameObject(), "Panel/Close"));
    EXPECT_FALSE(HasForm(UIFormId::StoryChoiceUI));
}

// Guards the rebuild on every open: a reused form shows the save it is opened for.
TEST_F(ChapterSelectionTest, ReopenShowsTheCurrentSave) {
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    f->Close(true);
    app->Step();
    StoryModel().StoryComplete = StoryBase(1, 10002, 10002001);
    StoryModel().StoryUnlocked = StoryBase(2, 10003, 10003001);
    StoryChoiceUILogic* again = Open();
    ASSERT_EQ(again, f);
    EXPECT_EQ(again->VolumeDropdown()->Options(), (std::vector<std::string>{"序章", "第一卷 星辉", "第二卷 雾森"}));
    EXPECT_EQ(again->VolumeDropdown()->Value(), 2);
    EXPECT_EQ(Items(again), (std::vector<std::pair<int, ChapterStatus>>{{10003, S::Uncomplate}}));
}

// Guards the end of the story: once the last chapter of the last volume is complete the
// form says the story is over (and not before), every chapter reads as completed, and no
// "未解锁" entry is left in the volume list.
TEST_F(ChapterSelectionTest, TheFinishedStorySaysSo) {
    StoryChoiceUILogic* f = Open();
    ASSERT_NE(f, nullptr);
    GameObject* finished = FindPartObject(f->gameObject(), "Panel/Finished");
    ASSERT_NE(finished, nullptr);
    EXPECT_FALSE(finished->ActiveInHierarchy());
    f->Close(true);
    app->Step();
    // One chapter short of the end: still playing.
    StoryModel().StoryComplete = StoryBase(1, 10002, 10002001);
    StoryModel().StoryUnlocked = StoryBase(2, 10003, 10003001);
    Open();
    EXPECT_FALSE(finished->ActiveInHierarchy());
    f->Close(true);
    app->Step();

    StoryModel().CompleteChapter(StoryBase(2, 10003, 10003001));
    app->Step();
    StoryChoiceUILogic* again = Open();
    ASSERT_EQ(again, f);
    EXPECT_TRUE(finished->ActiveInHierarchy());
    EXPECT_EQ(again->VolumeDropdown()->Options(), (std::vector<std::string>{"序章", "第一卷 星辉", "第二卷 雾森"}));
    EXPECT_EQ(Items(again), (std::vector<std::pair<int, ChapterStatus>>{{10003, S::Complate}}));
}

} // namespace
} // namespace hs::test
