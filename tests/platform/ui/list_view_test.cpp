// The recycling list view: cell reuse, counts, scrolling to an index, selection, snapping.
#include "platform/ui/label.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui_fixture.h"

#include <set>
#include <string>
#include <vector>

using namespace hs;
using namespace hs::test;

namespace {

struct Item {
    std::string text;
};
struct Context {
    int SelectedIndex = -1;
    int contentUpdates = 0;
};
using TextList = ListViewOf<Item, Context>;

class TextCell : public ListCellOf<Item, Context> {
public:
    int inits = 0;
    void Initialize() override { ++inits; }
    void UpdateContent(const Item& item) override {
        ++GetContext()->contentUpdates;
        auto* l = gameObject().Find("Text")->GetComponent<Label>();
        l->SetText(item.text);
        l->color.a = Index() == GetContext()->SelectedIndex ? 1.0f : 0.7f;
    }
    void UpdatePosition(float n, float local) override {
        ListCell::UpdatePosition(n, local);
        gameObject().GetComponent<RectTransform>()->anchoredPosition.x += 1;
    }
    const char* TypeName() const override { return "TextCell"; }
};

class ListViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine->world.Registry().Register<TextList>("TextList");
        engine->world.Registry().Register<TextCell>("TextCell");
        const nlohmann::json cell = {
            {"name", "Cell"},
            {"rect", {{"anchor", "topStretch"}, {"size", {-20, 100}}}},
            {"components", {{{"type", "Image"}}, {{"type", "TextCell"}}}},
            {"children", {{{"name", "Text"}, {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}}, {"components", {{{"type", "Label"}}}}}}}};
        root = Build(CanvasNode("C", 0,
                                {{{"name", "List"},
                                  {"rect", {{"size", {600, 500}}}},
                                  {"components", {{{"type", "TextList"}, {"cellSize", 100}, {"spacing", 10}, {"paddingHead", 20},
                                                   {"paddingTail", 30}, {"cell", cell}}}}}}));
        list = root->Find("List")->GetComponent<TextList>();
    }
    std::vector<Item> Items(int n) {
        std::vector<Item> v;
        for (int i = 0; i < n; ++i) v.push_back({"第" + std::to_string(i) + "章"});
        return v;
    }
    // Every cell in view shows its own item.
    void ExpectCellsShowTheirItems() {
        for (int i : list->VisibleIndices()) {
            GameObject* c = list->CellAt(i);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->ActiveSelf());
            EXPECT_EQ(c->Find("Text")->GetComponent<Label>()->Text(), list->items[static_cast<std::size_t>(i)].text) << i;
        }
    }
    GameObject* root = nullptr;
    TextList* list = nullptr;
};

// Guards against a list that makes a cell per item, or shows stale items in reused cells.
TEST_F(ListViewTest, CellsAreReusedAsTheListScrolls) {
    list->UpdateContents(Items(200));
    const int made = list->CellObjectCount();
    EXPECT_LE(made, 7);  // 500 px of 110 px rows, plus the partly shown ones
    ExpectCellsShowTheirItems();
    std::set<int> seen;
    for (float p = 0; p <= list->MaxScroll(); p += 37) {
        list->SetScrollPosition(p);
        for (int i : list->VisibleIndices()) seen.insert(i);
        ExpectCellsShowTheirItems();
    }
    list->SetScrollPosition(list->MaxScroll());
    for (int i : list->VisibleIndices()) seen.insert(i);
    EXPECT_EQ(seen.size(), 200u) << "every item came into view";
    EXPECT_LE(list->CellObjectCount(), 7) << "scrolling made no more cells than fit on screen";
    int inits = 0;
    for (std::size_t i = 0; i < list->gameObject().ChildCount(); ++i)
        if (auto* c = list->gameObject().Child(i)->GetComponent<TextCell>()) inits += c->inits;
    EXPECT_EQ(inits, list->CellObjectCount()) << "Initialize runs once per cell object";
}

// Guards against geometry mistakes: padding, spacing, the end of the list, and the
// cell's own adjustment after the view placed it.
TEST_F(ListViewTest, GeometryAndEnds) {
    list->UpdateContents(Items(10));
    // 20 + 10*100 + 9*10 + 30 = 1140 px of content in a 500 px view.
    EXPECT_FLOAT_EQ(list->MaxScroll(), 640);
    EXPECT_FLOAT_EQ(list->PositionOfIndex(3), 20 + 3 * 110);
    EXPECT_FLOAT_EQ(list->PositionOfIndex(3, 0.5f), 20 + 3 * 110 + 50 - 250);
    auto* rt = list->CellAt(0)->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -(20 + 50));
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 1);
    // Cell 0's rectangle: its top 20 px below the list's top (UI y 1210).
    const Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.y + r.h, 1210 - 20);
    list->SetScrollPosition(5000);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 640);
    EXPECT_EQ(list->VisibleIndices().back(), 9);
}

// Guards against a shrinking list leaving cells of removed items on screen or the scroll
// position past the new end.
TEST_F(ListViewTest, CountChangesHideAndClamp) {
    list->UpdateContents(Items(30));
    list->SetScrollPosition(2000);
    list->UpdateContents(Items(3));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(list->VisibleIndices(), (std::vector<int>{0, 1, 2}));
    int active = 0;
    for (std::size_t i = 0; i < list->gameObject().ChildCount(); ++i) active += list->gameObject().Child(i)->ActiveSelf();
    EXPECT_EQ(active, 3);
    ExpectCellsShowTheirItems();
    list->UpdateContents({});
    EXPECT_TRUE(list->VisibleIndices().empty());
    list->UpdateContents(Items(5));
    ExpectCellsShowTheirItems();
}

// Guards against ScrollToIndex jumping, overshooting or ignoring its duration.
TEST_F(ListViewTest, ScrollToIndexAnimatesAndLands) {
    list->UpdateContents(Items(40));
    list->ScrollToIndex(10, 0.5f, Ease::InOutQuint, 0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "starts in the next tween step";
    app->StepSeconds(0.25f);
    const float target = list->PositionOfIndex(10, 0.5f);
    EXPECT_GT(list->ScrollPosition(), 0);
    EXPECT_LT(list->ScrollPosition(), target);
    app->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), target);
    EXPECT_NE(list->CellAt(10), nullptr);
    list->ScrollToIndex(1000);  // clamped to the last item and the list's end
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->MaxScroll());
}

// Guards against selection changes that do not redraw, or redraw when nothing changed.
TEST_F(ListViewTest, SelectionRefreshesOnlyOnChange) {
    list->UpdateContents(Items(5));
    list->context.SelectedIndex = -1;
    list->SetSelection(2);
    list->context.SelectedIndex = list->SelectedIndex();
    list->Refresh();
    EXPECT_FLOAT_EQ(list->CellAt(2)->Find("Text")->GetComponent<Label>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(list->CellAt(1)->Find("Text")->GetComponent<Label>()->color.a, 0.7f);
    const int before = list->context.contentUpdates;
    list->SetSelection(2);
    EXPECT_EQ(list->context.contentUpdates, before);
}

// Guards against a snapping list (the photo album) stopping between cells or not
// reporting the index it settled on.
TEST_F(ListViewTest, SnapSettlesOnTheNearestCell) {
    list->snap = true;
    list->spacing = 0;
    list->paddingHead = list->paddingTail = 0;
    list->Relayout();
    list->UpdateContents(Items(8));
    std::vector<int> settled;
    list->onSettled.AddListener([&](int i) { settled.push_back(i); });
    // Drag up by 160 px (1.6 cells) slowly, then let go.
    Down({540, 1000});
    app->Step();
    for (int k = 1; k <= 16; ++k) {
        Move({540, 1000.0f - 10.0f * static_cast<float>(k)});
        app->Step();
    }
    app->Step(5);
    Up({540, 840});
    app->Step();
    app->StepSeconds(0.5f);
    ASSERT_FALSE(settled.empty());
    EXPECT_EQ(settled.back(), 2);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 200);
}

} // namespace

namespace {

class ListAxisTest : public ListViewTest, public ::testing::WithParamInterface<bool> {};

// Guards against a horizontal list (the photo album) scrolling against the finger or
// placing its cells on the wrong axis.
TEST_P(ListAxisTest, DragTowardsTheHeadBringsLaterCells) {
    const bool vertical = GetParam();
    list->vertical = vertical;
    if (!vertical) list->cellTemplate["rect"] = {{"anchor", "leftStretch"}, {"size", {100, -20}}};
    list->spacing = 0;
    list->paddingHead = list->paddingTail = 0;
    list->Relayout();
    list->UpdateContents(Items(10));
    // The list: 600 x 500 at the centre (screen x 240..840, y 710..1210).
    const Vec2 from{vertical ? 540.0f : 800.0f, vertical ? 1150.0f : 960.0f};
    const Vec2 step{vertical ? 0.0f : -30.0f, vertical ? -30.0f : 0.0f};
    Down(from);
    app->Step();
    for (int k = 1; k <= 5; ++k) {
        Move(from + step * static_cast<float>(k));
        app->Step();
    }
    app->Step(2);
    Up(from + step * 5);
    app->Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 150);
    const Rect c1 = list->CellAt(1)->GetComponent<RectTransform>()->CanvasRect();
    const Rect c2 = list->CellAt(2)->GetComponent<RectTransform>()->CanvasRect();
    if (vertical) {
        EXPECT_FLOAT_EQ(c1.y - c2.y, 100) << "cell 2 lies below cell 1";
        EXPECT_FLOAT_EQ(c1.y + c1.h, 1210 - 100 + 150);
    } else {
        EXPECT_FLOAT_EQ(c2.x - c1.x, 100) << "cell 2 lies right of cell 1";
        EXPECT_FLOAT_EQ(c1.x, 240 + 100 - 150 + 1);  // TextCell nudges itself one unit right
    }
}

INSTANTIATE_TEST_SUITE_P(Axes, ListAxisTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Vertical" : "Horizontal"); });

} // namespace

namespace {

// Guards the mouse wheel on a list: a notch away scrolls towards the first cell, towards
// the player towards the last, clamped at both ends, over a cell as over empty room, and
// a wheel outside the list leaves it where it is.
TEST_F(ListViewTest, TheWheelScrollsTheListUnderThePointer) {
    list->UpdateContents(Items(30));
    app->Step();
    auto wheel = [&](float notches, Vec2 at) {
        InputEvent e{InputEvent::Kind::Wheel, at};
        e.wheel = notches;
        Input().Push(e);
        app->Step();
    };
    const Vec2 centre{540, 960};  // over a cell
    wheel(-2, centre);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2 * engine->Get<UiSystem>()->wheelStep);
    wheel(1, centre);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), engine->Get<UiSystem>()->wheelStep);
    wheel(5, centre);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "scrolled past the first cell";
    wheel(-1000, centre);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->MaxScroll());
    const float end = list->ScrollPosition();
    wheel(3, {20, 20});  // beside the list
    EXPECT_FLOAT_EQ(list->ScrollPosition(), end);
}

} // namespace
