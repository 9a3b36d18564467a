// The status screen: elements, the love-point exchange, heroine relations and the hover
// tip, through the pointer.
#include "main_screens_fixture.h"

#include "ui/MyStatusUILogic.h"
#include "ui/RobotUILogic.h"

#include <ostream>

namespace hs::test::screens_main {
namespace {

constexpr const char* kDialogAsset = "Assets/Res/UI/UIForms/DialogForm.json";

struct StatusTest : MainScreensTest {
    MyStatusUILogic* screen = nullptr;

    void OpenScreen() {
        screen = OpenAndWait<MyStatusUILogic>(UIFormId::MyStatusUI);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->MagicSlots().size(), 9u);
        ASSERT_EQ(screen->RelationSlots().size(), 6u);
    }
    MagicSlot* Slot(FightElementType t) { return screen->MagicSlots().at(t); }
    RelationSlot* Heroine(int id) { return screen->RelationSlots().at(id); }
    FightElement& Element(FightElementType t) { return *Player().FightData.Element(t); }
    std::vector<UIForm*> Dialogs() { return ui->GetUIForms(kDialogAsset); }
    DialogForm* OnlyDialog() {
        auto all = Dialogs();
        return all.size() == 1 ? dynamic_cast<DialogForm*>(all[0]->Logic()) : nullptr;
    }
    void PressDialog(DialogForm* d, const char* button) { Click(d->gameObject().Find(button)); }
};

struct ElementCase {
    const char* label;
    FightElementType type;
    FightElement element;
    const char* level;
    const char* exp;
    float fill;
};
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.label; }

struct ElementDisplayTest : StatusTest, ::testing::WithParamInterface<ElementCase> {};

// Guards against a wrong experience text or bar, and against a locked element hiding its
// level or a bad mark in a save breaking the bar.
TEST_P(ElementDisplayTest, ShowsLevelExperienceAndBarOfTheSave) {
    const ElementCase& c = GetParam();
    NewSlot();
    FightElement e = c.element;
    e.ElementType = c.type;
    Element(c.type) = e;
    OpenScreen();
    MagicSlot* slot = Slot(c.type);
    EXPECT_EQ(TextOf(slot->LevelText()), c.level);
    EXPECT_EQ(TextOf(slot->ExpText()), c.exp);
    EXPECT_FLOAT_EQ(slot->ExpBarTop()->fillAmount, c.fill);
}

FightElement Make(int level, int cur, int max, int unlocked) {
    FightElement e;
    e.Level = level;
    e.CurValue = cur;
    e.MaxValue = max;
    e.Unlocked = unlocked;
    return e;
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementDisplayTest,
    ::testing::Values(ElementCase{"QuarterFull", FightElementType::Fire, Make(3, 250, 1000, 1), "Lv.3", "250 / 1000", 0.25f},
                      ElementCase{"Locked", FightElementType::Water, Make(2, 40, 100, 0), "Lv.2", "未觉醒", 0.0f},
                      ElementCase{"AboveTheMark", FightElementType::Dark, Make(1, 15, 10, 1), "Lv.1", "15 / 10", 1.0f},
                      ElementCase{"ZeroMark", FightElementType::Ice, Make(4, 5, 0, 1), "Lv.4", "5 / 0", 0.0f},
                      ElementCase{"NegativeExperience", FightElementType::Wind, Make(2, -30, 100, 1), "Lv.2", "-30 / 100", 0.0f}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against a save without one of the element entries crashing the screen or
// offering an exchange for it.
TEST_F(StatusTest, ElementMissingFromTheSaveShowsLockedAndExplainsOnItsButton) {
    NewSlot();
    OrderedDict<FightElement> kept;
    for (auto& [name, e] : Player().FightData.FightElements)
        if (name != "Thunder") kept.Add(name, e);
    Player().FightData.FightElements = kept;
    LogCapture log;
    OpenScreen();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MagicSlot: the save has no element 'Thunder'."));
    EXPECT_EQ(TextOf(Slot(FightElementType::Thunder)->ExpText()), "未觉醒");
    Click(Slot(FightElementType::Thunder)->AddBtn());
    ASSERT_TRUE(WaitForForm(UIFormId::RobotUI));
    EXPECT_TRUE(Dialogs().empty());
}

// Guards against the exchange paying into the pressed element, taking more than one
// point, not saving, or leaving the screen open.
TEST_F(StatusTest, ConfirmingOnWaterTradesOnePointForFireExperienceAndCloses) {
    NewSlot().TotalLovePoint = 3;
    Element(FightElementType::Water).Unlocked = 1;
    const FightElement waterBefore = Element(FightElementType::Water);
    OpenScreen();
    const int clicks = Played("ui_click");
    Click(Slot(FightElementType::Water)->AddBtn());
    ASSERT_TRUE(WaitForForm(UIFormId::DialogForm));
    SettleSounds();
    EXPECT_EQ(Played("ui_click"), clicks + 1);
    DialogForm* dialog = OnlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DialogMode(), 2);
    EXPECT_EQ(TextOf(dialog->TitleText()), "提示");
    EXPECT_EQ(TextOf(dialog->MessageText()), "是否用1点好感点兑换1000魔力经验？");

    PressDialog(dialog, "Panel/Mode2/ConfirmButton");
    app->Step(2);
    EXPECT_EQ(Player().TotalLovePoint, 2);
    EXPECT_EQ(Element(FightElementType::Fire).CurValue, 1000);
    EXPECT_EQ(Element(FightElementType::Water), waterBefore);
    EXPECT_FALSE(HasForm(UIFormId::MyStatusUI));
    const auto saved = SavedSlot();
    EXPECT_EQ(saved["TotalLovePoint"].get<int>(), 2);
    EXPECT_EQ(saved["FightData"]["FightElements"]["Fire"]["CurValue"].get<int>(), 1000);
}

// Guards against cancel trading anyway or closing the screen.
TEST_F(StatusTest, CancellingTheExchangeChangesNothingAndKeepsTheScreen) {
    NewSlot().TotalLovePoint = 3;
    OpenScreen();
    Click(Slot(FightElementType::Fire)->AddBtn());
    ASSERT_TRUE(WaitForForm(UIFormId::DialogForm));
    PressDialog(OnlyDialog(), "Panel/Mode2/CancelButton");
    app->Step(2);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Player().TotalLovePoint, 3);
    EXPECT_EQ(Element(FightElementType::Fire).CurValue, 0);
    EXPECT_TRUE(HasForm(UIFormId::MyStatusUI));
}

struct RefusalCase {
    const char* label;
    FightElementType type;
    int lovePoints;
    const char* robotText;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

struct ExchangeRefusalTest : StatusTest, ::testing::WithParamInterface<RefusalCase> {};

// Guards against an exchange being offered for a locked element or without love points.
TEST_P(ExchangeRefusalTest, RobotExplainsAndNoDialogOpens) {
    const RefusalCase& c = GetParam();
    NewSlot().TotalLovePoint = c.lovePoints;
    OpenScreen();
    Click(Slot(c.type)->AddBtn());
    ASSERT_TRUE(WaitForForm(UIFormId::RobotUI));
    auto* robot = Form<RobotUILogic>(UIFormId::RobotUI);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(TextOf(robot->TipsText()), c.robotText);
    app->Step(3);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Player().TotalLovePoint, c.lovePoints);
    EXPECT_TRUE(HasForm(UIFormId::MyStatusUI));
}

INSTANTIATE_TEST_SUITE_P(Refusals, ExchangeRefusalTest,
    ::testing::Values(RefusalCase{"LockedElement", FightElementType::Light, 5, MagicSlot::LockedTips},
                      RefusalCase{"NoLovePoints", FightElementType::Fire, 0, MagicSlot::NoLovePointTips},
                      RefusalCase{"NegativeLovePoints", FightElementType::Fire, -2, MagicSlot::NoLovePointTips}),
    [](const auto& info) { return std::string(info.param.label); });

// Guards against two dialogs opened by quick presses trading a love point that is gone
// (the save going below zero).
TEST_F(StatusTest, SecondDialogOfQuickPressesCannotTradeTheLastPointAgain) {
    NewSlot().TotalLovePoint = 1;
    OpenScreen();
    Slot(FightElementType::Fire)->OnAddBtnClick();
    Slot(FightElementType::Fire)->OnAddBtnClick();  // before the first dialog is up
    ASSERT_TRUE(app->UpdateUntil(20, [&] { return Dialogs().size() == 2; }));
    auto dialogs = Dialogs();
    auto* first = dynamic_cast<DialogForm*>(dialogs[0]->Logic());
    auto* second = dynamic_cast<DialogForm*>(dialogs[1]->Logic());
    LogCapture log;
    first->OnConfirmButtonClick();
    second->OnConfirmButtonClick();
    app->Step(2);
    EXPECT_EQ(Player().TotalLovePoint, 0);
    EXPECT_EQ(Element(FightElementType::Fire).CurValue, 1000);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MagicSlot: no love point left to exchange."));
    EXPECT_EQ(SavedSlot()["TotalLovePoint"].get<int>(), 0);
}

// Guards against the screen showing the save of an earlier opening.
TEST_F(StatusTest, EveryOpeningDrawsTheCurrentSaveAgain) {
    NewSlot();
    OpenScreen();
    EXPECT_EQ(TextOf(Slot(FightElementType::Water)->ExpText()), "未觉醒");
    EXPECT_TRUE(Heroine(2)->LockedMask()->ActiveSelf());
    screen->Close();
    app->Step(2);

    archive->AddFightExp("Water", 5);
    archive->AddRole(2);
    OpenScreen();
    EXPECT_EQ(TextOf(Slot(FightElementType::Water)->ExpText()), "5 / 10");
    EXPECT_FLOAT_EQ(Slot(FightElementType::Water)->ExpBarTop()->fillAmount, 0.5f);
    EXPECT_FALSE(Heroine(2)->LockedMask()->ActiveSelf());
    EXPECT_EQ(TextOf(Heroine(2)->NameText()), "白诗音");
    EXPECT_EQ(TextOf(Heroine(2)->LoveValueText()), "5/10") << "her value against the mark of her next level";
    EXPECT_EQ(TextOf(Heroine(2)->LoveTitleText()), "初识");
}

// Guards against heroines the player has not met showing, or their slots staying hidden.
TEST_F(StatusTest, KnownHeroinesShowTheirRecordsAndUnknownOnesTheLockedMask) {
    NewSlot();
    archive->AddLove(1, 8);
    OpenScreen();
    for (auto& [id, slot] : screen->RelationSlots()) {
        EXPECT_TRUE(slot->gameObject().ActiveSelf()) << id;
        EXPECT_EQ(slot->LockedMask()->ActiveSelf(), id != 1) << id;
    }
    EXPECT_EQ(TextOf(Heroine(1)->NameText()), "蓝汐");
    EXPECT_EQ(TextOf(Heroine(1)->LoveValueText()), "8/10");
    EXPECT_FALSE(Heroine(1)->Tips()->ActiveSelf());
}

// Guards against the hover tip showing the wrong heroine's numbers, the wrong spacing,
// sitting away from the slot, or staying after the pointer leaves.
TEST_F(StatusTest, HoverOverAKnownHeroineShowsHerAffectionAndTitleNextToTheSlot) {
    NewSlot();
    archive->AddLove(1, 8);
    archive->AddRole(2);
    OpenScreen();
    GameObject* tip = Heroine(2)->Tips();
    ASSERT_NE(tip, nullptr);

    const int hovers = Played("ui_hover");
    HoverOver(Heroine(2));
    ASSERT_TRUE(tip->ActiveSelf());
    EXPECT_EQ(TextOf(tip->Find("Text")->GetComponent<Label>()), "当前好感度：5/10  当前关系：初识");
    SettleSounds();
    EXPECT_EQ(Played("ui_hover"), hovers + 1);
    const Vec2 slotAt = Heroine(2)->gameObject().GetComponent<RectTransform>()->PivotUi();
    const Vec2 tipAt = tip->GetComponent<RectTransform>()->PivotUi();
    EXPECT_NEAR(tipAt.x, slotAt.x + 100, 0.5f);
    EXPECT_NEAR(tipAt.y, slotAt.y + 100, 0.5f);

    PointerAt(InputEvent::Kind::PointerMove, {540, 60});  // the title, away from the slots
    EXPECT_FALSE(tip->ActiveSelf());

    HoverOver(Heroine(1));
    ASSERT_TRUE(tip->ActiveSelf());
    EXPECT_EQ(TextOf(tip->Find("Text")->GetComponent<Label>()), "当前好感度：8/10  当前关系：初识");
}

// Guards against the tip of a slot at either edge running off the screen.
TEST_F(StatusTest, HoverTipsOfTheOuterColumnsStayOnTheScreen) {
    NewSlot();
    archive->AddRole(3);
    OpenScreen();
    for (int id : {1, 3}) {
        HoverOver(Heroine(id));
        GameObject* tip = Heroine(id)->Tips();
        ASSERT_TRUE(tip->ActiveSelf()) << id;
        const Rect r = tip->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_GE(r.x, 0.0f) << id;
        EXPECT_LE(r.x + r.w, 1080.0f) << id;
        PointerAt(InputEvent::Kind::PointerMove, {540, 60});
    }
}

// Guards against an unknown heroine answering the hover.
TEST_F(StatusTest, HoverOverAnUnknownHeroineShowsNoTip) {
    NewSlot();
    OpenScreen();
    const int hovers = Played("ui_hover");
    HoverOver(Heroine(4));
    SettleSounds();
    EXPECT_FALSE(Heroine(4)->Tips()->ActiveSelf());
    EXPECT_EQ(Played("ui_hover"), hovers);
}

// Guards against a slot missing a part crashing the screen instead of saying so.
TEST_F(StatusTest, MagicSlotMissingAPartIsLoggedAndTheScreenStillWorks) {
    nlohmann::json layout = nlohmann::json::parse(test::ReadFile(test::Shipped() / "Res/UI/UIForms/MyStatusUI.json"));
    bool removed = false;
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& n) {
        if (n.value("name", "") == "Fire" && n.contains("children")) {
            auto& kids = n["children"];
            for (auto it = kids.begin(); it != kids.end(); ++it)
                if ((*it)["name"] == "AddBtn") { kids.erase(it); removed = true; break; }
        }
        if (n.contains("children"))
            for (auto& c : n["children"]) strip(c);
    };
    strip(layout);
    ASSERT_TRUE(removed);
    Layout("MyStatusUI", layout.dump());

    NewSlot().TotalLovePoint = 1;
    LogCapture log;
    OpenScreen();
    EXPECT_EQ(log.Count(LogLevel::Error, "MagicSlot has null"), 1);
    EXPECT_EQ(TextOf(Slot(FightElementType::Fire)->ExpText()), "0 / 10");
    Click(Slot(FightElementType::Water)->AddBtn());
    EXPECT_TRUE(WaitForForm(UIFormId::RobotUI));
}

} // namespace
} // namespace hs::test::screens_main
