// The roles screen and its photo album: which heroines can be chosen, what the info block
// and the album show for one, stepping and dragging through the photos, and what a
// reopened (or reused) screen shows.
#include "login_fixture.h"

#include "platform/ui/image.h"
#include "ui/RolesUILogic.h"
#include "ui/RolesUIPhotoAlbum.h"

#include <ostream>
#include <vector>

using namespace hs;
using namespace hs::test::meta;

namespace {

struct PhotoCase {
    const char* name;
    int lockLevel;
    const char* tips;
};
void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.name; }

struct PhotoHint : ::testing::TestWithParam<PhotoCase> {};

struct RolesScreen : MetaScreensTest {
    RolesUILogic* form = nullptr;
    void SetUp() override {
        MetaScreensTest::SetUp();
        archive->LoadPlayerInfo("小星");
        RoleData* lanxi = archive->GetRoleDataById(1);
        ASSERT_NE(lanxi, nullptr);
        ASSERT_TRUE(archive->AddLove(1, 25));  // level 1 at 10, then 15 of the next 20
        form = Open<RolesUILogic>(UIFormId::RolesUI);
        ASSERT_NE(form, nullptr);
    }
    PhotoScrollView* Album() { return form->Album(); }
    // The visible cell showing a photo index, or null.
    PhotoCell* Cell(int index) {
        GameObject* c = Album()->CellAt(index);
        return c ? c->GetComponent<PhotoCell>() : nullptr;
    }
    // Chooses a heroine by pressing her slot, then lets the album settle and load.
    void Choose(int id) {
        Click(form->Slot(id));
        app->StepSeconds(0.5f);
    }
    std::vector<std::string> Pictures() {
        std::vector<std::string> v;
        for (const auto& p : Album()->items) v.push_back(p.m_ImagePath);
        return v;
    }
};

} // namespace

// Guards against a hint on an unlocked photo, and a locked photo promising a condition
// that does not exist: with no title for its level there is no way to open it, and it says so.
TEST_P(PhotoHint, LockHintNeverPromisesWhatCannotHappen) {
    const PhotoCase& c = GetParam();
    EXPECT_EQ(PhotoItemData("black", c.lockLevel).m_tips, c.tips);
    EXPECT_EQ(PhotoItemData("black", c.lockLevel).m_ImagePath, "black");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoHint,
    ::testing::Values(PhotoCase{"Unlocked", -1, ""}, PhotoCase{"LevelZero", 0, ""},
                      PhotoCase{"LevelWithoutATitle", 2, "未解锁\n还没有解锁它的方法"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a screen that shows somebody before anyone is chosen.
TEST_F(RolesScreen, StartsWithAnEmptyInfoBlockAndAlbum) {
    for (Label* l : {form->Info().m_Name, form->Info().m_Love, form->Info().m_Birthday, form->Info().m_Hobby}) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Text(), "");
    }
    EXPECT_EQ(Album()->Count(), 0);
    EXPECT_EQ(form->CurSelectRoleId(), 0);
}

// Guards against a heroine never met being choosable, or her slot looking met.
TEST_F(RolesScreen, AHeroineNotMetIsLockedAndCannotBeChosen) {
    RoleSlot* met = form->Slot(1);
    RoleSlot* locked = form->Slot(2);
    ASSERT_NE(met, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(met->LockedMask()->ActiveSelf());
    EXPECT_EQ(met->NameText()->Text(), "蓝汐");
    EXPECT_TRUE(locked->LockedMask()->ActiveSelf());
    EXPECT_TRUE(locked->gameObject().ActiveSelf()) << "a locked slot is shown, with its mask";
    Choose(2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "roledata is null"));
    EXPECT_EQ(form->CurSelectRoleId(), 0);
    EXPECT_EQ(form->Info().m_Name->Text(), "");
    EXPECT_EQ(Album()->Count(), 0);
}

// Guards against wrong info texts, photos unlocked one level too early or late, or locked
// photos that do not show "black" with their lock level.
TEST_F(RolesScreen, ChoosingAHeroineFillsTheInfoAndTheAlbum) {
    Choose(1);
    EXPECT_EQ(form->Info().m_Name->Text(), "蓝汐");
    EXPECT_EQ(form->Info().m_Love->Text(), "好感度：15/20\u3000朋友");
    EXPECT_EQ(form->Info().m_Birthday->Text(), "生日：7月7日");
    EXPECT_EQ(form->Info().m_Hobby->Text(), "");
    EXPECT_EQ(form->CurSelectRoleId(), 1);
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"photo_lanxi_1", "photo_lanxi_2", "black", "black"}));
    EXPECT_EQ(Album()->items[1].m_tips, "");
    EXPECT_EQ(Album()->items[2].m_tips, "未解锁\n解锁条件：关系达到“好友”") << "photo i opens at level i";
    EXPECT_EQ(Album()->items[3].m_tips, "未解锁\n解锁条件：关系达到“知己”");
    // The scroll back to the first photo settles on it, and it is drawn.
    EXPECT_EQ(Album()->context.SelectedIndex, 0);
    PhotoCell* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PhotoImage()->sprite, "photo_lanxi_1");
    EXPECT_FLOAT_EQ(first->PhotoImage()->Alpha(), 1);
}

// Guards against stepping past either end, a locked photo drawn as a bare black box, or a
// locked photo's hint showing while it is not the selected one.
TEST_F(RolesScreen, PrevAndNextStepThroughThePhotosAndStopAtTheEnds) {
    Choose(1);
    Click(form->PrevButton());
    app->StepSeconds(0.4f);
    EXPECT_EQ(Album()->context.SelectedIndex, 0);
    for (int i = 0; i < 5; ++i) {
        Click(form->NextButton());
        app->StepSeconds(0.4f);
    }
    EXPECT_EQ(Album()->context.SelectedIndex, 3);
    PhotoCell* last = Cell(3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->PhotoImage()->sprite, PhotoCell::LockedPicture);
    EXPECT_FLOAT_EQ(last->PhotoImage()->Alpha(), 1);
    EXPECT_EQ(last->TipsText()->Text(), "未解锁\n解锁条件：关系达到“知己”");

    Click(form->PrevButton());
    app->StepSeconds(0.4f);
    EXPECT_EQ(Album()->context.SelectedIndex, 2);
    PhotoCell* locked = Cell(2);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->TipsText()->Text(), "未解锁\n解锁条件：关系达到“好友”");
    for (int i : Album()->VisibleIndices())
        if (i != 2) {
            EXPECT_FLOAT_EQ(Cell(i)->PhotoImage()->Alpha(), 0) << i;
            EXPECT_EQ(Cell(i)->TipsText()->Text(), "") << i;
        }
    EXPECT_GE(Played("ui_click"), 7);
}

// Guards against a drag on the album that moves but never selects the photo it rests on.
TEST_F(RolesScreen, ADragSettlesOnTheNextPhotoAndSelectsIt) {
    Choose(1);
    const Vec2 centre = CentreOf(&Album()->gameObject());
    Drag(centre + Vec2{200, 0}, centre - Vec2{200, 0});
    app->StepSeconds(0.5f);
    EXPECT_EQ(Album()->context.SelectedIndex, 1);
    ASSERT_NE(Cell(1), nullptr);
    EXPECT_FLOAT_EQ(Cell(1)->PhotoImage()->Alpha(), 1);
}

// Guards against a reopened screen forgetting the heroine, or showing old values.
TEST_F(RolesScreen, ReopeningShowsTheSameHeroineWithCurrentValues) {
    Choose(1);
    Click(form->CloseButton());
    EXPECT_FALSE(HasForm(UIFormId::RolesUI));
    ASSERT_TRUE(archive->AddLove(1, 45));  // 15 + 45: levels 2 and 3, 10 of the next 40
    app->Step();
    ASSERT_EQ(Open<RolesUILogic>(UIFormId::RolesUI), form);
    app->StepSeconds(0.5f);
    EXPECT_EQ(form->CurSelectRoleId(), 1);
    EXPECT_EQ(form->Info().m_Love->Text(), "好感度：10/40\u3000知己");
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"photo_lanxi_1", "photo_lanxi_2", "photo_lanxi_3", "photo_lanxi_4"}));
}

// Guards against a screen reused for another save showing the last save's heroine.
TEST_F(RolesScreen, AScreenReusedForASaveThatNeverMetHerShowsNobody) {
    archive->AddRole(2);
    form->Close(true);
    app->Step();
    ASSERT_EQ(Open<RolesUILogic>(UIFormId::RolesUI), form);
    Choose(2);
    ASSERT_EQ(form->CurSelectRoleId(), 2);
    form->Close(true);
    app->Step();
    archive->LoadPlayerInfo("另一个");  // a new save: only heroine 1
    ASSERT_EQ(Open<RolesUILogic>(UIFormId::RolesUI), form);
    EXPECT_EQ(form->CurSelectRoleId(), 0);
    EXPECT_EQ(form->Info().m_Name->Text(), "");
    EXPECT_EQ(Album()->Count(), 0);
    EXPECT_TRUE(form->Slot(2)->LockedMask()->ActiveSelf());
    EXPECT_EQ(form->Slot(2)->NameText()->Text(), "？？？");
}

// Guards against a picture that cannot load leaving the last picture (or a crash), and
// against an older load landing on a cell that shows another heroine by now.
TEST_F(RolesScreen, MissingPicturesAndStaleLoadsShowNothingWrong) {
    RoleData* lanxi = archive->GetRoleDataById(1);
    lanxi->LovePhotoBgs = std::vector<std::string>{"no_such_photo"};
    archive->AddRole(2);
    form->Close(true);
    app->Step();
    ASSERT_EQ(Open<RolesUILogic>(UIFormId::RolesUI), form);
    Choose(1);
    EXPECT_TRUE(log.Contains("Load sprite failed, name=Assets/Res/Img/no_such_photo.png errmsg="));
    ASSERT_NE(Cell(0), nullptr);
    EXPECT_FLOAT_EQ(Cell(0)->PhotoImage()->Alpha(), 0);

    // Two choices in one frame: the first heroine's failing load is no longer wanted when
    // it answers, and only the second heroine's picture may land.
    log.Clear();
    form->Slot(1)->RoleChoice(nullptr);
    form->Slot(2)->RoleChoice(nullptr);
    app->StepSeconds(0.5f);
    EXPECT_FALSE(log.Contains("Load sprite failed"));
    ASSERT_NE(Cell(0), nullptr);
    EXPECT_EQ(Cell(0)->PhotoImage()->sprite, "photo_shiyin_1");
    EXPECT_FLOAT_EQ(Cell(0)->PhotoImage()->Alpha(), 1);
}
