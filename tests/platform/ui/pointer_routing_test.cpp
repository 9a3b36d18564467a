// Pointer routing: who gets the pointer, and the order of the notifications.
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using namespace hs::test;

namespace {

// Writes every notification it gets into a shared journal.
class Recorder : public Component, public PointerHandler {
public:
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    Vec2 dragSum{};
    Vec2 lastWorld{};
    void Note(const char* what) { if (journal) journal->push_back(tag + ":" + what); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("exit"); }
    void OnPointerDown(const PointerEventData& e) override { lastWorld = e.worldPosition; Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData& e) override { dragSum += e.delta; Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
    const char* TypeName() const override { return "Recorder"; }
};

nlohmann::json FullButton(const std::string& name) {
    return {{"name", name},
            {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
            {"components", {{{"type", "Image"}, {"color", "#ffffff"}}, {{"type", "Button"}}}}};
}

class RoutingTest : public UiTest {
protected:
    Button* ButtonOf(GameObject* root, const std::string& path) { return root->Find(path)->GetComponent<Button>(); }
    int Clicks(Button* b) {
        auto n = std::make_shared<int>(0);
        b->onClick.AddListener([n] { ++*n; });
        counters.push_back(n);
        return static_cast<int>(counters.size()) - 1;
    }
    std::vector<std::shared_ptr<int>> counters;
    int Count(int i) { return *counters[static_cast<std::size_t>(i)]; }
};

struct TopCase {
    const char* name;
    int orderA, orderB;
    bool aWins;
};
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

class TopmostTest : public RoutingTest, public ::testing::WithParamInterface<TopCase> {};

// Guards against the pointer going to a canvas below, or to both.
TEST_P(TopmostTest, HigherSortingOrderTakesTheClick) {
    const TopCase& c = GetParam();
    GameObject* a = Build(CanvasNode("A", c.orderA, {FullButton("Btn")}));
    GameObject* b = Build(CanvasNode("B", c.orderB, {FullButton("Btn")}));
    const int ca = Clicks(ButtonOf(a, "Btn")), cb = Clicks(ButtonOf(b, "Btn"));
    Tap({540, 960});
    EXPECT_EQ(Count(ca), c.aWins ? 1 : 0);
    EXPECT_EQ(Count(cb), c.aWins ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, TopmostTest,
                         ::testing::Values(TopCase{"FirstHigher", 10, 2, true}, TopCase{"SecondHigher", 2, 10, false},
                                           TopCase{"EqualLaterWins", 7, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against pass-through layers still swallowing the pointer: a group that does not
// block, a graphic that is no raycast target, and a filter that says no.
TEST_F(RoutingTest, PassThroughLayersLetThePointerReachBelow) {
    GameObject* under = Build(CanvasNode("Under", 0, {FullButton("Btn")}));
    const int cu = Clicks(ButtonOf(under, "Btn"));

    GameObject* group = Build(CanvasNode("Group", 5, {FullButton("Btn")}, {{{"type", "CanvasGroup"}, {"blocksRaycasts", false}}}));
    const int cg = Clicks(ButtonOf(group, "Btn"));
    Tap({540, 960});
    EXPECT_EQ(Count(cu), 1);
    EXPECT_EQ(Count(cg), 0);
    group->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    Tap({540, 960});
    EXPECT_EQ(Count(cg), 1);
    EXPECT_EQ(Count(cu), 1);

    group->Find("Btn")->GetComponent<Image>()->raycastTarget = false;
    Tap({540, 960});
    EXPECT_EQ(Count(cu), 2);

    // The guide mask's way: the filter takes only the left half (UI space, y up).
    auto* img = group->Find("Btn")->GetComponent<Image>();
    img->raycastTarget = true;
    std::vector<Vec2> asked;
    img->pointerFilter = [&](Vec2 p) { asked.push_back(p); return p.x < 540; };
    Tap({300, 1820});
    EXPECT_EQ(Count(cg), 2);
    ASSERT_FALSE(asked.empty());
    EXPECT_FLOAT_EQ(asked.back().y, 100) << "the filter sees UI space, y up";
    Tap({800, 960});
    EXPECT_EQ(Count(cu), 3);
    EXPECT_EQ(Count(cg), 2);
}

// Guards against buttons that click while disabled or inside a non-interactable group,
// and against a release outside the button still counting as a click.
TEST_F(RoutingTest, ClickNeedsInteractableAndReleaseOnTheButton) {
    nlohmann::json small = {{"name", "Btn"},
                            {"rect", {{"size", {200, 100}}}},
                            {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                            {"children", {{{"name", "Text"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
                                           {"components", {{{"type", "Label"}, {"text", "确定"}, {"raycastTarget", true}}}}}}}};
    GameObject* root = Build(CanvasNode("C", 0, {small}, {{{"type", "CanvasGroup"}}}));
    Button* b = ButtonOf(root, "Btn");
    const int c = Clicks(b);
    Tap({540, 960});  // on the label: bubbles up to the button
    EXPECT_EQ(Count(c), 1);
    b->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(Count(c), 1);
    b->interactable = true;
    root->GetComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(Count(c), 1);
    root->GetComponent<CanvasGroup>()->interactable = true;
    Down({540, 960});
    Up({900, 300});
    app->Step();
    EXPECT_EQ(Count(c), 1);
    EXPECT_EQ(b->CurrentState(), Button::State::Normal) << "released presses leave the pressed look";
}

// Guards against a wrong drag sequence: notifications out of order, a click after a drag,
// lost movement, or a drag starting before the pointer really moved.
TEST_F(RoutingTest, DragSequenceOnASceneSprite) {
    std::vector<std::string> journal;
    GameObject* obj = engine->world.CreateObject("Sweet");
    obj->SetPosition({1, 1});
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->size = {4, 4};
    auto* rec = obj->AddComponent<Recorder>();
    rec->journal = &journal;
    rec->tag = "s";
    const Vec2 at = renderer->camera.WorldToCanvas({1, 1});

    Down(at);
    Move(at + Vec2{4, 0});  // under the threshold: still a press
    app->Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"s:enter", "s:down"}));
    EXPECT_NEAR(rec->lastWorld.x, 1, 0.02f);
    EXPECT_NEAR(rec->lastWorld.y, 1, 0.02f);
    Move(at + Vec2{30, 0});
    Move(at + Vec2{60, -20});
    app->Step();
    Move(at + Vec2{90, -40});
    Up(at + Vec2{90, -40});
    app->Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"s:enter", "s:down", "s:begin", "s:drag", "s:drag", "s:up", "s:end"}));
    EXPECT_FLOAT_EQ(rec->dragSum.x, 86) << "every pixel moved arrives as drag delta";
    EXPECT_FLOAT_EQ(rec->dragSum.y, -40);

    journal.clear();
    Tap(at);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "s:click"), journal.end());
}

// Guards against UI over the world not shielding it, and against hits outside a sprite.
TEST_F(RoutingTest, UiIsHitBeforeTheWorld) {
    GameObject* obj = engine->world.CreateObject("Piece");
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->size = {1, 1};
    sr->sortingOrder = 1000;
    obj->AddComponent<Recorder>();
    EXPECT_EQ(ui->Raycast({540, 960}), obj);
    EXPECT_EQ(ui->Raycast({540, 700}), nullptr);
    GameObject* panel = Build(CanvasNode("Panel", -50, {FullButton("Btn")}));
    EXPECT_EQ(ui->Raycast({540, 960}), panel->Find("Btn"));
    sr->receivesPointer = false;
    panel->SetActive(false);
    EXPECT_EQ(ui->Raycast({540, 960}), nullptr);
}

// Guards against a drag on a button inside a list clicking the button instead of
// scrolling the list, and against the button keeping its pressed look.
TEST_F(RoutingTest, DragOverAButtonInAListScrollsTheList) {
    nlohmann::json cell = {{"name", "Cell"},
                           {"rect", {{"anchor", "topStretch"}, {"size", {0, 100}}}},
                           {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
    GameObject* root = Build(CanvasNode("C", 0,
                                        {{{"name", "List"},
                                          {"rect", {{"size", {600, 500}}}},
                                          {"components", {{{"type", "ListView"}, {"cellSize", 100}, {"cell", cell}}}}}}));
    auto* list = root->Find("List")->GetComponent<ListView>();
    list->SetCount(50);
    int clicks = 0;
    for (int i : list->VisibleIndices()) list->CellAt(i)->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Button* pressed = list->CellAt(1)->GetComponent<Button>();
    // The list spans screen y 710..1210; cell 1 is at 810..910.
    Down({540, 860});
    app->Step();
    EXPECT_EQ(pressed->CurrentState(), Button::State::Pressed);
    Move({540, 760});
    app->Step();
    Move({540, 660});
    app->Step(2);  // held still before letting go: no fling
    Up({540, 660});
    app->Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 200);
    EXPECT_NE(pressed->CurrentState(), Button::State::Pressed);
}

// Guards against use of freed objects when the pressed object dies mid-press, and
// against a second finger taking over a press in progress.
TEST_F(RoutingTest, DyingTargetsAndSecondFingers) {
    GameObject* root = Build(CanvasNode("C", 0, {FullButton("Btn")}));
    const int c = Clicks(ButtonOf(root, "Btn"));
    Down({540, 960}, 1);
    app->Step();
    Down({100, 100}, 2);  // ignored while finger 1 is down
    Up({100, 100}, 2);
    app->Step();
    EXPECT_EQ(Count(c), 0);
    Up({540, 960}, 1);
    app->Step();
    EXPECT_EQ(Count(c), 1);

    Down({540, 960}, 1);
    app->Step();
    engine->world.Destroy(root);
    app->Step();
    Move({560, 990}, 1);
    Up({560, 990}, 1);
    app->Step();  // nothing to deliver to, nothing crashes
    EXPECT_EQ(Count(c), 1);
    EXPECT_EQ(ui->PressedObject(), nullptr);
}

// Guards against losing the "went down this frame" state the dialogue relies on, even
// when the press lands on nothing.
TEST_F(RoutingTest, PointerStateOfTheFrame) {
    Down({10, 10});
    app->Step();
    EXPECT_TRUE(ui->PointerWentDown());
    EXPECT_TRUE(ui->PointerHeld());
    app->Step();
    EXPECT_FALSE(ui->PointerWentDown());
    Up({10, 10});
    app->Step();
    EXPECT_TRUE(ui->PointerWentUp());
    EXPECT_FALSE(ui->PointerHeld());
}

} // namespace
