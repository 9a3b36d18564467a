// The save-slot list: its order, when it is rebuilt, its pooled entries and the name an
// entry sends when tapped.
#include "login_fixture.h"

#include "shell/GameEvents.h"
#include "ui/ArchiveSlot.h"
#include "ui/ArchiveUILogic.h"

#include <ostream>
#include <vector>

using namespace hs;
using namespace hs::test::meta;

namespace {

struct CompareCase {
    const char* name;
    std::optional<std::string> x, y;
    int expected;  // Compare(x, y)
};
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

struct SaveTimeOrder : ::testing::TestWithParam<CompareCase> {};

ArchiveBaseInfo Slot(std::optional<std::string> time) {
    ArchiveBaseInfo info;
    info.Name = "s";
    info.SaveTime = std::move(time);
    return info;
}

struct ArchiveList : MetaScreensTest {
    // A slot with a fixed creation text, as if made at that time.
    void AddSlot(const std::string& name, const std::string& time) {
        ArchiveBaseInfo info;
        info.Name = name;
        info.SaveTime = time;
        archive->m_archiveInfo.Datas.Add(name, info);
    }
    std::vector<std::string> ShownNames(ArchiveUILogic* list) {
        std::vector<std::string> names;
        for (GameObject* e : list->Entries()) names.push_back(e->GetComponent<ArchiveSlot>()->NameText()->Text());
        return names;
    }
};

} // namespace

// Guards against comparing the texts as times, byte by byte, or the wrong way round.
TEST_P(SaveTimeOrder, ComparesTheTextsNewestFirst) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(ArchiveUILogic::OrderByUpdateTimeComparer{}.Compare(Slot(c.x), Slot(c.y)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTimeOrder,
    ::testing::Values(
        // Month 9 reads greater than month 10 as text: September goes first.
        CompareCase{"OneDigitMonthBeforeTwoDigit", "2025/9/1 8:00:00", "2025/10/1 8:00:00", -1},
        CompareCase{"TwoDigitMonthAfterOneDigit", "2025/10/1 8:00:00", "2025/9/1 8:00:00", 1},
        CompareCase{"OneDigitDayBeforeTwoDigit", "2025/3/7 9:05:03", "2025/3/17 9:05:03", -1},
        // Our culture sorts ':' before digits, so hour 1 is less than hour 10.
        CompareCase{"ColonSortsBeforeDigits", "2025/3/1 1:00:00", "2025/3/1 10:00:00", 1},
        CompareCase{"EqualTextsGoAfter", "2025/3/1 8:00:00", "2025/3/1 8:00:00", 1},
        CompareCase{"LaterSecondFirst", "2025/3/1 8:00:01", "2025/3/1 8:00:00", -1},
        CompareCase{"AbsentGoesAfterAText", std::nullopt, "2025/3/1 8:00:00", 1},
        CompareCase{"ATextGoesBeforeAbsent", "2025/3/1 8:00:00", std::nullopt, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a list in creation or time order instead of text order.
TEST_F(ArchiveList, ListsSlotsInDescendingTextOrder) {
    AddSlot("十月", "2025/10/2 8:00:00");
    AddSlot("九月", "2025/9/30 8:00:00");
    AddSlot("三月", "2025/3/1 8:00:00");
    auto* list = Open<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"九月", "三月", "十月"}));
}

// Guards against a rebuild on every open (the list is built once and on ArchiveAddEvent),
// and against a rebuild that makes new entries instead of reusing the pooled ones.
TEST_F(ArchiveList, RebuildsOnlyForNewSlotsAndReusesItsEntries) {
    AddSlot("A", "2025/1/1 8:00:00");
    auto* list = Open<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ShownNames(list), std::vector<std::string>{"A"});
    GameObject* first = list->Entries()[0];

    AddSlot("B", "2025/1/2 8:00:00");  // in the list, but no event
    list->Close(true);
    app->Step();
    ASSERT_EQ(Open<ArchiveUILogic>(UIFormId::ArchiveUI), list) << "the pooled instance comes back";
    EXPECT_EQ(ShownNames(list), std::vector<std::string>{"A"});

    engine->events.Fire<ArchiveAddEvent>(nullptr);
    EXPECT_EQ(ShownNames(list), std::vector<std::string>{"A"}) << "not before the event is delivered";
    app->Step();
    EXPECT_EQ(ShownNames(list), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(list->Entries()[0], first) << "the first entry object is reused for the new first slot";
    EXPECT_EQ(list->Content()->ChildCount(), 2u);
    EXPECT_EQ(list->PooledCount(), 0u);
}

// Guards against the empty-list hint staying over the entries (or missing when empty).
TEST_F(ArchiveList, EmptyHintShowsOnlyWithoutSlots) {
    auto* list = Open<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    GameObject* empty = list->gameObject().Find("Panel/Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(list->Entries().empty());
    EXPECT_TRUE(empty->ActiveSelf());
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("第一个"));
    engine->events.Fire<ArchiveAddEvent>(nullptr);
    app->Step();
    EXPECT_EQ(list->Entries().size(), 1u);
    EXPECT_FALSE(empty->ActiveSelf());
}

// Guards against an entry sending anything but its shown name (spaces, Chinese and
// symbols exactly as typed) or skipping the Open sound.
TEST_F(ArchiveList, TappingAnEntrySendsItsNameExactly) {
    const std::string name = " 小星 ★ 2 ";
    AddSlot(name, "2025/1/1 8:00:00");
    auto* list = Open<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    std::vector<std::string> heard;
    engine->events.On<ArchiveChoiceEvent>([&](const void*, const ArchiveChoiceEvent& e) { heard.push_back(e.m_ArchiveName); });
    ASSERT_EQ(list->Entries().size(), 1u);
    Click(list->Entries()[0]);
    app->Step();
    EXPECT_EQ(heard, std::vector<std::string>{name});
    EXPECT_EQ(Played("ui_open"), 1);
}

// Guards against a destroyed list instance still answering ArchiveAddEvent (a use after free).
TEST_F(ArchiveList, ADestroyedInstanceNoLongerListens) {
    auto* list = Open<ArchiveUILogic>(UIFormId::ArchiveUI);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(engine->events.Check(ArchiveAddEvent::EventId));
    GameObject* obj = &list->gameObject();
    list->Close(true);
    app->Step();
    engine->world.Destroy(obj);
    app->Step();
    EXPECT_FALSE(engine->events.Check(ArchiveAddEvent::EventId));
    engine->events.Fire<ArchiveAddEvent>(nullptr);
    app->Step(2);
}
