// What OnEnd and a branch NextRule say, read the one way the game and the check share.
#include "data/DRStoryDialog.h"
#include "data/StoryRules.h"
#include "platform/core/log.h"
#include "support/tables.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace hs;
using hs::test::ParseTable;

namespace {

// Guards the effect list: several effects, arguments kept as text, empty pieces left out,
// and the bare name still one effect with no arguments.
TEST(StoryRules, OnEndSplitsIntoEffectsWithArguments) {
    const auto calls = ParseStoryEffects("AddLove:2:+10;;AddLove;Shake:");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Name, "AddLove");
    EXPECT_EQ(calls[0].Args, (std::vector<std::string>{"2", "+10"}));
    EXPECT_EQ(calls[1].Name, "AddLove");
    EXPECT_TRUE(calls[1].Args.empty());
    EXPECT_EQ(calls[2].Args, (std::vector<std::string>{""}));
    EXPECT_TRUE(ParseStoryEffects("").empty());
}

struct LoveArgsCase {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    std::int32_t girl, amount;
};
void PrintTo(const LoveArgsCase& c, std::ostream* os) { *os << c.name; }

class AddLoveArgs : public ::testing::TestWithParam<LoveArgsCase> {};
// Guards the forms AddLove takes and refuses.
TEST_P(AddLoveArgs, ReadOrRefuse) {
    const LoveArgsCase& c = GetParam();
    std::int32_t girl = -1, amount = -1;
    std::string problem;
    EXPECT_EQ(ParseAddLoveArgs(c.args, girl, amount, problem), c.ok) << problem;
    if (c.ok) {
        EXPECT_EQ(girl, c.girl);
        EXPECT_EQ(amount, c.amount);
    } else {
        EXPECT_FALSE(problem.empty());
    }
}
INSTANTIATE_TEST_SUITE_P(Forms, AddLoveArgs,
    ::testing::Values(LoveArgsCase{"Bare", {}, true, 0, 2},
                      LoveArgsCase{"Plus", {"2", "+10"}, true, 2, 10},
                      LoveArgsCase{"Minus", {"1", "-3"}, true, 1, -3},
                      LoveArgsCase{"NoSign", {"3", "5"}, true, 3, 5},
                      LoveArgsCase{"OneArgument", {"2"}, false, 0, 0},
                      LoveArgsCase{"NotAnId", {"蓝汐", "5"}, false, 0, 0},
                      LoveArgsCase{"ZeroId", {"0", "5"}, false, 0, 0},
                      LoveArgsCase{"NotAnAmount", {"2", "十"}, false, 0, 0},
                      LoveArgsCase{"ThreeArguments", {"2", "5", "6"}, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards a branch line: no buttons (NextDic empty), the rules in order with their
// targets, a condition that does not read kept as a rule that never holds (logged),
// and a target that is no number failing the row as a choice's does.
TEST(StoryRules, BranchLinesParseIntoRules) {
    LogCapture log;
    auto p = ParseTable<DRStoryDialog>(
        "\t1\t\t旁白\t……\t?choice:5=2|11,love:1>=30|12,top:2|13,met:4|14,mood:1|15,met:x|16\t20\t\t\t\t\t\t\n");
    ASSERT_TRUE(p.ok) << p.error;
    const DRStoryDialog* d = p.Row(1);
    EXPECT_TRUE(d->IsBranch());
    EXPECT_TRUE(d->NextDic().empty()) << "a branch is no choice";
    ASSERT_EQ(d->Branches().size(), 6u);
    using K = StoryBranch::Kind;
    const K kinds[] = {K::Choice, K::Love, K::Top, K::Met, K::Invalid, K::Invalid};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(d->Branches()[i].kind, kinds[i]) << i;
        EXPECT_EQ(d->Branches()[i].Target, static_cast<int>(11 + i)) << i;
    }
    EXPECT_EQ(d->Branches()[0].A, 5);
    EXPECT_EQ(d->Branches()[0].B, 2);
    EXPECT_EQ(d->Branches()[1].B, 30);
    EXPECT_TRUE(log.Has(LogLevel::Error, "NextRule branch is invalid on line 1: 'mood' is not a condition the game knows (choice, love, top, met)"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "NextRule branch is invalid on line 1: 'met:x' is not met:<girlId>"));

    EXPECT_FALSE(ParseTable<DRStoryDialog>("\t1\t\t旁白\t……\t?met:1|十\t20\t\t\t\t\t\t\n").ok);
}

} // namespace
