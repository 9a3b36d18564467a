#include "data/DRGirl.h"
#include "data/DRStoryDialog.h"
#include "platform/core/log.h"
#include "support/tables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using hs::test::ParseTable;

namespace {

// A dialogue line with the given NextRule and NextId 99.
std::string Line(std::string_view nextRule) {
    return "\t1\t\t蓝汐\t你好\t" + std::string(nextRule) + "\t99\t\t\t\t\t\t\n";
}

struct RuleCase {
    const char* name;
    const char* rule;
    std::vector<ChoiceDictionary::Entry> choices;
    std::vector<std::string> errors;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }


} // namespace

// Guards against choices lost, reordered or duplicated, and against malformed choices
// failing the whole line instead of being logged and dropped.
class NextRules : public ::testing::TestWithParam<RuleCase> {};
TEST_P(NextRules, BuildTheChoicesInOrder) {
    const RuleCase& c = GetParam();
    LogCapture log;
    auto p = ParseTable<DRStoryDialog>(Line(c.rule));
    ASSERT_TRUE(p.ok) << p.error;
    const DRStoryDialog* d = p.Row(1);
    EXPECT_TRUE(d->HasNextDic());
    EXPECT_EQ(d->NextDic().Entries(), c.choices);
    std::vector<std::string> errors;
    for (const LogEntry& e : log.Entries())
        if (e.level == LogLevel::Error) errors.push_back(e.message);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(d->NextId(), 99);
}
INSTANTIATE_TEST_SUITE_P(Cases, NextRules, ::testing::Values(
    RuleCase{"TwoChoices", "A|12,B|13", {{"A", 12}, {"B", 13}}, {}},
    RuleCase{"SameTextTwiceKeepsPlaceTakesLastId", "A|12,B|5,A|13", {{"A", 13}, {"B", 5}}, {}},
    RuleCase{"SameTextOnly", "A|12,A|13", {{"A", 13}}, {}},
    RuleCase{"TrailingComma", "A|12,", {{"A", 12}}, {"NextRule is invalid, a_choice.Length=1"}},
    RuleCase{"TwoBars", "A|12|13", {}, {"NextRule is invalid, a_choice.Length=3"}},
    RuleCase{"BadChoiceBetweenGoodOnes", "A|1,oops,B|2", {{"A", 1}, {"B", 2}}, {"NextRule is invalid, a_choice.Length=1"}},
    RuleCase{"Empty", "", {}, {}},
    RuleCase{"ChineseText", "我也不知道|1000000112,大概是天赋吧|1000000115", {{"我也不知道", 1000000112}, {"大概是天赋吧", 1000000115}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a choice pointing at a non-number loading as line 0 (a silent end).
TEST(NextRules, NonNumericTargetFailsTheRow) {
    auto p = ParseTable<DRStoryDialog>(Line("A|12,B|x13"), DataForm::Text, "StoryDialog.txt");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error.rfind("StoryDialog.txt:1: ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find("x13"), std::string::npos) << p.error;
}

// Guards against "absent" and "empty" being confused: a parsed line always has its
// (maybe empty) choices, a row never parsed has none.
TEST(NextRules, EmptyRuleGivesPresentEmptyChoices) {
    EXPECT_FALSE(DRStoryDialog().HasNextDic());
    auto p = ParseTable<DRStoryDialog>(Line(""));
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.Row(1)->HasNextDic());
    EXPECT_TRUE(p.Row(1)->NextDic().empty());
    EXPECT_EQ(p.Row(1)->NextDic().Find("A"), nullptr);
}

// Guards against empty photo names being dropped, which would shift the album's lock levels.
TEST(GirlRows, LovePhotoBgKeepsEmptyPieces) {
    auto p = ParseTable<DRGirl>("\t1\t\t蓝汐\t7月7日\t烘焙\thead_lanxi\ta,b,,c\n\t2\t\t白诗音\t12月22日\t读书\thead_shiyin\t\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.Row(1)->LovePhotoBgs(), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(p.Row(2)->LovePhotoBgs(), std::vector<std::string>{""});
    EXPECT_EQ(p.Row(1)->LovePhotoBg(), "a,b,,c");
}
