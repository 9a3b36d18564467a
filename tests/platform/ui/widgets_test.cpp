// Dropdowns, input fields, rectangles, layout groups, tweens and part lookup.
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_tweens.h"

#include <SDL_keycode.h>
#include <fmt/format.h>

#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using namespace hs::test;

namespace {

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* root = Build(CanvasNode(
            "C", 0,
            {{{"name", "Drop"},
              {"rect", {{"anchor", "top"}, {"pos", {0, -200}}, {"size", {500, 100}}}},
              {"components", {{{"type", "Image"}}, {{"type", "Dropdown"}, {"options", {"第一卷", "第二卷", "未解锁"}}}}},
              {"children", {{{"name", "Label"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}}, {"components", {{{"type", "Label"}}}}}}}}}));
        drop = root->Find("Drop")->GetComponent<Dropdown>();
        caption = root->Find("Drop/Label")->GetComponent<Label>();
        drop->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    Dropdown* drop = nullptr;
    Label* caption = nullptr;
    std::vector<int> changes;
};

struct ValueCase {
    const char* name;
    int start, set, value;
    bool notified;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class DropdownValueTest : public DropdownTest, public ::testing::WithParamInterface<ValueCase> {};

// Guards against out-of-range selections and change notices for no change (the chapter
// list is rebuilt on every notice).
TEST_P(DropdownValueTest, SetValueClampsAndNotifiesOnlyChanges) {
    const ValueCase& c = GetParam();
    drop->SetValueWithoutNotify(c.start);
    drop->SetValue(c.set);
    EXPECT_EQ(drop->Value(), c.value);
    EXPECT_EQ(changes.size(), c.notified ? 1u : 0u);
    if (c.notified) {
        EXPECT_EQ(changes.back(), c.value);
    }
    EXPECT_EQ(caption->Text(), drop->Options()[static_cast<std::size_t>(c.value)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, DropdownValueTest,
                         ::testing::Values(ValueCase{"Change", 0, 1, 1, true}, ValueCase{"Same", 1, 1, 1, false},
                                           ValueCase{"PastTheEndClamps", 0, 9, 2, true},
                                           ValueCase{"PastTheEndWhenAtTheEnd", 2, 9, 2, false},
                                           ValueCase{"NegativeClamps", 2, -3, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against ClearOptions keeping the old selection (then a later select of the same
// index would not notify) or notifying by itself.
TEST_F(DropdownTest, ClearResetsSelectionSilently) {
    drop->SetValue(2);
    changes.clear();
    drop->ClearOptions();
    EXPECT_EQ(drop->Value(), 0);
    EXPECT_TRUE(changes.empty());
    drop->AddOption("第一卷");
    drop->AddOption("第二卷");
    drop->SetValue(1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    drop->SetOptionText(1, "未解锁");
    EXPECT_EQ(caption->Text(), "未解锁");
    LogCapture log;
    drop->SetOptionText(5, "x");
    EXPECT_TRUE(log.Contains("has no option 5"));
}

// Guards against an option list that opens under other screens, picks the wrong option,
// or stays open.
TEST_F(DropdownTest, PopupOverEverythingPicksAnOption) {
    GameObject* cover = Build(CanvasNode("Cover", 500, {}));
    (void)cover;
    Tap({540, 250});  // the dropdown: screen y 200..300
    ASSERT_TRUE(drop->IsExpanded());
    app->Step();
    GameObject* item = drop->PopupItem(2);
    ASSERT_NE(item, nullptr);
    const Rect r = item->GetComponent<RectTransform>()->CanvasRect();
    const Vec2 centre = UiToScreen({r.x + r.w / 2, r.y + r.h / 2});
    EXPECT_EQ(ui->Raycast(centre), item) << "the list lies over everything";
    Tap(centre);
    EXPECT_FALSE(drop->IsExpanded());
    EXPECT_EQ(drop->Value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    app->Step();
    // A press outside closes it without choosing.
    Tap({540, 250});
    ASSERT_TRUE(drop->IsExpanded());
    Tap({50, 1800});
    EXPECT_FALSE(drop->IsExpanded());
    EXPECT_EQ(changes.size(), 1u);
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* root = Build(CanvasNode(
            "C", 0,
            {{{"name", "Nick"},
              {"rect", {{"size", {600, 100}}}},
              {"components", {{{"type", "Image"}}, {{"type", "InputField"}, {"placeholder", "请输入存档名"}, {"characterLimit", 6}}}}}}));
        field = root->Find("Nick")->GetComponent<InputField>();
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    Label* Shown() { return field->gameObject().Find("Text")->GetComponent<Label>(); }
    GameObject* Placeholder() { return field->gameObject().Find("Placeholder"); }
    InputField* field = nullptr;
    std::vector<std::string> values, ended;
};

// Guards against IME text being lost, shown twice, or cut in the middle of a character,
// and against edits that split multi-byte characters.
TEST_F(InputFieldTest, ImeCompositionCommitAndEditing) {
    EXPECT_TRUE(Placeholder()->ActiveSelf());
    Tap({540, 960});
    ASSERT_TRUE(field->IsFocused());
    Text("xin", true);  // composing
    app->Step();
    EXPECT_EQ(Shown()->Text(), "xin");
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(Placeholder()->ActiveSelf());
    Key(SDLK_BACKSPACE);  // belongs to the IME while composing
    Text("心之", false);
    app->Step();
    EXPECT_EQ(field->Text(), "心之");
    EXPECT_EQ(Shown()->Text(), "心之");
    Key(SDLK_LEFT);
    Text("A");
    app->Step();
    EXPECT_EQ(field->Text(), "心A之");
    Key(SDLK_BACKSPACE);
    Key(SDLK_END);
    Key(SDLK_BACKSPACE);
    app->Step();
    EXPECT_EQ(field->Text(), "心");
    EXPECT_EQ(values, (std::vector<std::string>{"心之", "心A之", "心之", "心"}));
    Key(SDLK_RETURN);
    app->Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"心"}));
}

// Guards against over-long names, control characters and broken UTF-8 reaching the save
// slot list through the name field.
TEST_F(InputFieldTest, LimitAndCleaning) {
    Tap({540, 960});
    Text(std::string("魔法学院的\n晚") + "\x01" + "上好");  // 9 printable characters, limit 6
    app->Step();
    EXPECT_EQ(field->Text(), "魔法学院的晚");
    Text("再");
    app->Step();
    EXPECT_EQ(field->Text(), "魔法学院的晚");
    field->SetText(std::string("a") + "\xFF\xFE" + "b");
    EXPECT_EQ(field->Text(), "ab");
    // A press elsewhere ends the edit.
    Tap({50, 50});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    // Typing while not focused goes nowhere.
    Text("x");
    app->Step();
    EXPECT_EQ(field->Text(), "ab");
}

struct RectCase {
    const char* name;
    nlohmann::json rect;
    Rect expect;  // UI space inside a 1000 x 600 parent at (40, 100)
};
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectTransformTest : public UiTest, public ::testing::WithParamInterface<RectCase> {};

// Guards against anchor, pivot and offset arithmetic errors (layouts would drift).
TEST_P(RectTransformTest, RectangleInItsParent) {
    const RectCase& c = GetParam();
    GameObject* root = Build(CanvasNode(
        "C", 0,
        {{{"name", "Parent"},
          {"rect", {{"anchor", "bottomLeft"}, {"pos", {40, 100}}, {"size", {1000, 600}}}},
          {"children", {{{"name", "Child"}, {"rect", c.rect}}}}}}));
    const Rect r = root->Find("Parent/Child")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
    EXPECT_FLOAT_EQ(r.w, c.expect.w);
    EXPECT_FLOAT_EQ(r.h, c.expect.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTest,
    ::testing::Values(RectCase{"Centre", {{"size", {200, 100}}}, {440, 350, 200, 100}},
                      RectCase{"CentreMoved", {{"size", {200, 100}}, {"pos", {10, -20}}}, {450, 330, 200, 100}},
                      RectCase{"StretchInset", {{"anchor", "stretch"}, {"size", {-40, -60}}}, {60, 130, 960, 540}},
                      RectCase{"TopStretchBelowTheTop", {{"anchor", "topStretch"}, {"pos", {0, -30}}, {"size", {-80, 60}}},
                               {80, 610, 920, 60}},
                      RectCase{"BottomRightCorner", {{"anchor", "bottomRight"}, {"pos", {-10, 10}}, {"size", {100, 50}}},
                               {930, 110, 100, 50}},
                      RectCase{"PivotTopLeft", {{"pivot", {0, 1}}, {"size", {100, 100}}}, {540, 300, 100, 100}},
                      RectCase{"FractionAnchors", {{"anchorMin", {0.25, 0}}, {"anchorMax", {0.75, 0.5}}, {"size", {0, 0}}},
                               {290, 100, 500, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against scale being ignored (a pressed-button bounce) and wrong local points.
TEST_F(UiTest, ScaleAndScreenToLocal) {
    GameObject* root = Build(CanvasNode("C", 0, {{{"name", "Box"}, {"rect", {{"size", {200, 100}}}}, {"scale", {2, 2}},
                                                  {"children", {{{"name", "In"}, {"rect", {{"size", {50, 50}}, {"pos", {25, 0}}}}}}}}}));
    auto* box = root->Find("Box")->GetComponent<RectTransform>();
    EXPECT_EQ(box->CanvasRect(), (Rect{340, 860, 400, 200}));
    EXPECT_EQ(root->Find("Box/In")->GetComponent<RectTransform>()->CanvasRect(), (Rect{540, 910, 100, 100}));
    Vec2 local;
    ASSERT_TRUE(box->ScreenToLocal({640, 910}, local));  // UI (640, 1010)
    EXPECT_FLOAT_EQ(local.x, 50);
    EXPECT_FLOAT_EQ(local.y, 25);
    EXPECT_NEAR(box->WorldPosition().x, 0, 1e-4);
}

// Guards against a slot list laid out in the wrong order, overlapping, or not growing.
TEST_F(UiTest, VerticalLayoutStacksChildrenInOrder) {
    nlohmann::json kids = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        kids.push_back({{"name", fmt::format("E{}", i)}, {"rect", {{"size", {100, 80 + 20 * i}}}}});
    GameObject* root = Build(CanvasNode(
        "C", 0,
        {{{"name", "Content"},
          {"rect", {{"anchor", "top"}, {"size", {600, 10}}}},
          {"components", {{{"type", "VerticalLayout"}, {"spacing", 10}, {"padding", {5, 5, 20, 20}}, {"fitContent", true}}}},
          {"children", kids}}}));
    root->Find("Content/E1")->SetActive(false);
    app->Step();
    renderer->DrawNow();
    const Rect e0 = root->Find("Content/E0")->GetComponent<RectTransform>()->CanvasRect();
    const Rect e2 = root->Find("Content/E2")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(e0.y + e0.h, 1920 - 20);
    EXPECT_FLOAT_EQ(e0.h, 80);
    EXPECT_FLOAT_EQ(e0.w, 590);
    EXPECT_FLOAT_EQ(e2.y + e2.h, e0.y - 10) << "the hidden child takes no room";
    const Rect content = root->Find("Content")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(content.h, 20 + 80 + 10 + 120 + 20);
}

// Guards against fades that miss their end value, run on after their target died, or
// clamp colours the main menu tweens toward 255.
TEST_F(UiTest, TweensReachTheirEndAndStopWithTheirTarget) {
    GameObject* root = Build(CanvasNode("C", 0, {{{"name", "Img"}, {"components", {{{"type", "Image"}}}}}},
                                        {{{"type", "CanvasGroup"}}}));
    auto* img = root->Find("Img")->GetComponent<Image>();
    auto* group = root->GetComponent<CanvasGroup>();
    bool done = false;
    FadeAlpha(*img, 0, 0.5f, Ease::Linear, [&] { done = true; });
    FadeAlpha(*group, 0.25f, 0.5f);
    TweenColor(*img, Color{255, 255, 255, 255}, 2.0f);
    app->StepSeconds(0.25f);
    EXPECT_GT(img->color.r, 1.0f);
    app->StepSeconds(0.3f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(img->DrawColor(1).r, 1.0f) << "drawn colours are clamped";
    engine->world.Destroy(root);
    app->StepSeconds(2.0f);  // the colour tween dies with its object (ASan watches)
    EXPECT_EQ(engine->tweens.Count(), 0u);
}

// Guards against silent nulls when a layout lacks a part the code expects.
TEST_F(UiTest, FindPartLogsWhatIsMissing) {
    GameObject* root = Build(CanvasNode("StoryUI", 0, {{{"name", "Panel"}, {"children", {{{"name", "Ok"}, {"components", {{{"type", "Button"}}}}}}}}}));
    LogCapture log;
    EXPECT_NE(FindPart<Button>(*root, "Panel/Ok"), nullptr);
    EXPECT_EQ(FindPart<Button>(*root, "Panel/Cancel"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Form 'StoryUI' has no part 'Panel/Cancel'."));
    EXPECT_EQ(FindPart<Label>(*root, "Panel/Ok"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Form 'StoryUI': part 'Panel/Ok' has no Label."));
}

// Guards against bad layout values crashing the build of a form or being taken as given.
TEST_F(UiTest, BadLayoutFieldsKeepDefaults) {
    LogCapture log;
    GameObject* root = Build(CanvasNode(
        "C", 0,
        {{{"name", "L"},
          {"rect", {{"anchor", "sideways"}, {"size", "big"}}},
          {"components", {{{"type", "Label"}, {"fontSize", -5}, {"color", "#12"}, {"align", "diagonal"}, {"text", 7}}}}}}));
    auto* l = root->Find("L")->GetComponent<Label>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->fontSize, 36);
    EXPECT_EQ(l->hAlign, HAlign::Left);
    EXPECT_EQ(l->Text(), "");
    EXPECT_EQ(root->Find("L")->GetComponent<RectTransform>()->sizeDelta, (Vec2{100, 100}));
    EXPECT_GE(log.Entries().size(), 5u);
    renderer->DrawNow();
}

} // namespace

namespace {

class ScrollTest : public UiTest {
protected:
    // A save-slot style list: a viewport with a content column of n entries 150 px high.
    ScrollRect* SlotList(int n) {
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < n; ++i)
            entries.push_back({{"name", "Slot" + std::to_string(i)},
                               {"rect", {{"size", {0, 150}}}},
                               {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        GameObject* root = Build(CanvasNode(
            "C", 0,
            {{{"name", "View"},
              {"rect", {{"size", {800, 600}}}},
              {"components", {{{"type", "ScrollRect"}}}},
              {"children", {{{"name", "Content"},
                             {"rect", {{"anchor", "topStretch"}, {"size", {0, 0}}}},
                             {"components", {{{"type", "VerticalLayout"}, {"spacing", 10}, {"fitContent", true}}}},
                             {"children", entries}}}}}}));
        view = root->Find("View");
        return view->GetComponent<ScrollRect>();
    }
    GameObject* view = nullptr;
};

// Guards against a list that can not be dragged, scrolls past its ends, or lets its
// entries be pressed outside the viewport.
TEST_F(ScrollTest, DragScrollsClampedAndClipped) {
    ScrollRect* s = SlotList(8);  // 8 * 150 + 7 * 10 = 1270 px in a 600 px view
    renderer->DrawNow();
    EXPECT_FLOAT_EQ(s->MaxOffset().y, 670);
    // View spans screen y 660..1260.
    Down({540, 1200});
    app->Step();
    for (int k = 1; k <= 4; ++k) {
        Move({540, 1200.0f - 100.0f * static_cast<float>(k)});
        app->Step();
    }
    app->Step(2);
    Up({540, 800});
    app->Step(3);
    EXPECT_NEAR(s->ScrollOffset().y, 400, 0.5f);
    EXPECT_NEAR(s->NormalizedPosition().y, 400.0f / 670.0f, 1e-3);
    s->SetScrollOffset({0, 5000});
    EXPECT_FLOAT_EQ(s->ScrollOffset().y, 670);
    // Slot 0 now lies above the viewport: a press there (inside its rectangle, outside the
    // view) does not reach it.
    const Rect r = view->Find("Content/Slot0")->GetComponent<RectTransform>()->CanvasRect();
    ASSERT_GT(r.y, 1260.0f);
    EXPECT_NE(ui->Raycast(UiToScreen({540, r.y + r.h / 2})), view->Find("Content/Slot0"));
    EXPECT_EQ(ui->Raycast({540, 1200}), view->Find("Content/Slot7"));
}

// Guards against a flick that stops dead, or one that runs past the end.
TEST_F(ScrollTest, FlickCarriesOnAndStopsAtTheEnd) {
    ScrollRect* s = SlotList(30);
    renderer->DrawNow();
    Down({540, 1200});
    app->Step();
    Move({540, 1100});
    app->Step();
    Move({540, 1000});
    app->Step();
    Up({540, 1000});
    app->Step();
    const float atRelease = s->ScrollOffset().y;
    app->StepSeconds(0.5f);
    EXPECT_GT(s->ScrollOffset().y, atRelease + 50) << "the list kept moving";
    app->StepSeconds(10);
    EXPECT_LE(s->ScrollOffset().y, s->MaxOffset().y);
    const float settled = s->ScrollOffset().y;
    app->StepSeconds(1);
    EXPECT_FLOAT_EQ(s->ScrollOffset().y, settled) << "and came to rest";
}

// Guards against a toggle that does not flip, notifies without a change, or leaves its
// mark showing while off.
TEST_F(UiTest, ToggleFlipsAndShowsItsMark) {
    GameObject* root = Build(CanvasNode(
        "C", 0,
        {{{"name", "T"},
          {"rect", {{"size", {100, 100}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", false}}}},
          {"children", {{{"name", "Checkmark"}, {"components", {{{"type", "Image"}, {"color", "gold"}}}}}}}}}));
    auto* t = root->Find("T")->GetComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(root->Find("T/Checkmark")->ActiveSelf());
    Tap({540, 960});
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(root->Find("T/Checkmark")->ActiveSelf());
    t->SetIsOn(true);
    Tap({540, 960});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(root->Find("T/Checkmark")->ActiveSelf());
}

// Guards against a pressed button staying shrunk, or shrinking when it should not.
TEST_F(UiTest, PressScaleComesBack) {
    GameObject* root = Build(CanvasNode("C", 0, {{{"name", "B"}, {"rect", {{"size", {300, 120}}}},
                                                  {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"pressScale", 0.9}}}}}}));
    GameObject* b = root->Find("B");
    Down({540, 960});
    app->Step();
    renderer->DrawNow();
    EXPECT_FLOAT_EQ(b->LocalScale().x, 0.9f);
    Up({540, 960});
    app->Step();
    renderer->DrawNow();
    EXPECT_FLOAT_EQ(b->LocalScale().x, 1.0f);
}

} // namespace
