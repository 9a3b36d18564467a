// Line matches with one branch, clearing with colour scores, barriers, line and colour clearers.
#include "Match3Fixture.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace m3test {
namespace {

struct MatchCase {
    const char* name;
    std::vector<std::string> picture;
    int x, y;                                // the sweet, standing in its own cell
    std::set<std::pair<int, int>> cells;     // the match; empty: none
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchSearch : public Match3Test, public ::testing::WithParamInterface<MatchCase> {};

// Guards run lengths, the row-before-column rule, branch length and the single branch.
TEST_P(MatchSearch, FindsTheMatchTheSweetMakes) {
    const MatchCase& c = GetParam();
    Lay(c.picture);
    auto match = board->MatchSweets(board->GetSweet(c.x, c.y), c.x, c.y);
    std::set<std::pair<int, int>> got;
    for (auto* s : match) got.insert({s->X(), s->Y()});
    EXPECT_EQ(got, c.cells);
    EXPECT_EQ(match.size(), got.size()) << "a sweet appears twice";
}

INSTANTIATE_TEST_SUITE_P(
    Board, MatchSearch,
    ::testing::Values(
        MatchCase{"RowOfThree", {"RRRY"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}}},
        MatchCase{"RowOfTwoIsNone", {"RRY"}, 0, 0, {}},
        MatchCase{"RowOfFiveIsOneMatch", {"RRRRR"}, 2, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        MatchCase{"OtherColourStopsTheRun", {"RRBRR"}, 1, 0, {}},
        MatchCase{"AnyIsNoWildcard", {"RAR"}, 0, 0, {}},
        MatchCase{"ColumnOfThree", {"R", "R", "R"}, 0, 1, {{0, 0}, {0, 1}, {0, 2}}},
        MatchCase{"LShapeWhole", {"R..", "R..", "RRR"}, 0, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        MatchCase{"TShapeWhole", {"RRR", ".R.", ".R."}, 1, 0, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}},
        MatchCase{"PlusThroughTheSweet", {".R.", "RRR", ".R."}, 1, 1, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}},
        MatchCase{"ColumnRunWithRowBranch", {"RYY", "R..", "RRR"}, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        MatchCase{"BranchOfOneIsLeftOut", {"R..", "RRR"}, 1, 1, {{0, 1}, {1, 1}, {2, 1}}},
        MatchCase{"OnlyTheFirstBranchIsAdded", {"R.R", "R.R", "RRR"}, 1, 2, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        MatchCase{"NoColourNoMatch", {"#RR"}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards a cross of a row and a column run being matched column-first.
TEST_F(Match3Test, RowRunComesFirstWithTheColumnAsBranch) {
    Lay({"R..", "R..", "RRR"});
    auto match = board->MatchSweets(board->GetSweet(0, 2), 0, 2);
    ASSERT_EQ(match.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(match[i]->Y(), 2);
    EXPECT_EQ(match[3]->X(), 0);
    EXPECT_EQ(match[4]->X(), 0);
}

struct ScoreCase {
    const char* name;
    char letter;
    int before, after;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ClearScore : public Match3Test, public ::testing::WithParamInterface<ScoreCase> {};

// Guards the colour scores: RED up, BLUE down but never below 0, the rest nothing.
TEST_P(ClearScore, ClearingThreeChangesTheScoreByColour) {
    const ScoreCase& c = GetParam();
    Lay({std::string(3, c.letter)});
    board->playerScore = c.before;
    EXPECT_TRUE(board->ClearAllMatchedSweet() || c.letter == '#');
    if (c.letter == '#')
        for (int x = 0; x < 3; ++x) board->ClearSweet(x, 0);
    EXPECT_EQ(board->playerScore, c.after);
    EXPECT_EQ(Picture(), std::vector<std::string>{"..."});
}

INSTANTIATE_TEST_SUITE_P(
    Board, ClearScore,
    ::testing::Values(ScoreCase{"RedAddsOneEach", 'R', 0, 3}, ScoreCase{"BlueAtZeroStaysZero", 'B', 0, 0},
                      ScoreCase{"BlueTakesOneEach", 'B', 5, 2}, ScoreCase{"BlueStopsAtZero", 'B', 2, 0},
                      ScoreCase{"Yellow", 'Y', 4, 4}, ScoreCase{"Purple", 'P', 4, 4}, ScoreCase{"Green", 'G', 4, 4},
                      ScoreCase{"Pink", 'K', 4, 4}, ScoreCase{"NoColour", '#', 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the cell staying occupied by a cleared sweet, a double clear, and the cleared
// picture vanishing before (or long after) its animation.
TEST_F(Match3Test, ClearedSweetLeavesTheGridAtOnceAndGoesAfterItsClip) {
    Lay({"R."});
    hs::GameSweet* s = board->GetSweet(0, 0);
    hs::SweetRef ref(s);
    EXPECT_TRUE(board->ClearSweet(0, 0));
    EXPECT_TRUE(s->ClearedComponent()->IsClearing());
    EXPECT_EQ(board->GetSweet(0, 0)->Type(), SweetsType::EMPTY);
    EXPECT_FALSE(board->ClearSweet(0, 0));  // the hole cannot be cleared
    EXPECT_FALSE(board->ClearSweet(1, 0));
    EXPECT_EQ(s->gameObject().GetComponent<hs::SweetAnimator>()->CurrentClip(), "SweetClear");
    app->StepSeconds(0.1f);
    EXPECT_TRUE(ref);
    app->StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

// Guards a sweet without an animator being destroyed (it stays as it is, off the grid).
TEST_F(Match3Test, SweetWithoutAnimatorStaysOffTheGrid) {
    json prefabs = Prefabs();
    prefabs.insert(prefabs.begin(), json{{"type", "NORMAL"}, {"prefab", {{"name", "Still"}, {"components", {
        {{"type", "GameSweet"}}, {{"type", "MovedSweet"}}, {{"type", "ColorSweet"}, {"colorSprites", ColorLooks()}},
        {{"type", "ClearedSweet"}}}}}}});
    Lay({"RRR"}, {{"sweetPrefabs", prefabs}});
    hs::SweetRef first(board->GetSweet(0, 0));
    EXPECT_TRUE(board->ClearAllMatchedSweet());
    EXPECT_EQ(board->playerScore, 3);
    app->StepSeconds(2);
    EXPECT_TRUE(first);
    EXPECT_NE(board->GetSweet(0, 0), first.get());
    EXPECT_EQ(LiveChildren("Still"), 3);
}

// Guards a barrier between two cleared cells being cleared twice (a stray hole object).
TEST_F(Match3Test, BarrierBesideTwoClearedCellsIsClearedOnce) {
    Lay({"R..", "R#.", "RRR"});
    hs::GameSweet* barrier = board->GetSweet(1, 1);
    EXPECT_TRUE(board->ClearAllMatchedSweet());
    EXPECT_TRUE(barrier->ClearedComponent()->IsClearing());
    EXPECT_EQ(board->playerScore, 5);  // the barrier scores nothing
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "...", "..."}));
    EXPECT_EQ(LiveChildren("Empty"), 9);
}

// Guards a barrier cleared from beside clearing its own neighbours in turn.
TEST_F(Match3Test, ClearedBarrierClearsNoBarrierBesideIt) {
    Lay({"R##"});
    board->ClearSweet(0, 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"..#"}));
}

// Guards a colour clearer set to ANY missing sweets, or clearing what has no colour.
TEST_F(Match3Test, ColourClearerWithAnyClearsEveryColouredSweet) {
    Lay({"RYB.", "KG*."});
    EXPECT_TRUE(board->ClearSweet(2, 1));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"....", "...."}));
    EXPECT_EQ(board->playerScore, 0);  // RED then BLUE
}

// Guards a colour clear that takes other colours along.
TEST_F(Match3Test, ClearColorTakesOnlyThatColour) {
    Lay({"RYR", "YRB"});
    board->ClearColor(ColorType::RED);
    EXPECT_EQ(Picture(), (std::vector<std::string>{".Y.", "Y.B"}));
    EXPECT_EQ(board->playerScore, 3);
}

// Guards line clearers not cascading through each other, or clearing a sweet twice.
TEST_F(Match3Test, LineClearersCascadeAndClearEachSweetOnce) {
    Lay({"Y-|", "BGR", "KPY"});
    EXPECT_TRUE(board->ClearSweet(1, 0));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "BG.", "KP."}));
    EXPECT_EQ(board->playerScore, 1);
    EXPECT_EQ(LiveChildren("Empty"), 5);
    board->ClearColumn(0);
    board->ClearRow(1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "...", ".P."}));
}

// Guards a long match leaving no special sweet when that is asked for, or one in a cell
// the clear did not empty.
TEST_F(Match3Test, LongMatchesLeaveSpecialSweets) {
    Lay({"RRRRY", "BBBBB"}, {{"lineClearMatchSize", 4}, {"rainbowMatchSize", 5}});
    EXPECT_TRUE(board->ClearAllMatchedSweet());
    auto pic = Picture();
    EXPECT_EQ(std::count(pic[0].begin(), pic[0].end(), '-'), 1) << pic[0];
    EXPECT_EQ(std::count(pic[1].begin(), pic[1].end(), '*'), 1) << pic[1];
    EXPECT_EQ(pic[0][4], 'Y');
    for (int x = 0; x < 5; ++x)
        if (pic[0][x] == '-') {
            EXPECT_EQ(board->GetSweet(x, 0)->ColoredComponent()->Color(), ColorType::RED);
        }
    ExpectConsistent();
}

} // namespace
} // namespace m3test
