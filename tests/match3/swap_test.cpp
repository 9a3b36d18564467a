// Swapping by drag: neighbours only, clearing swaps, rainbow candies, refill and chains.
#include "Match3Fixture.h"

#include <ostream>

namespace m3test {
namespace {

// Guards a swap that makes no match being undone or half-done.
TEST_F(Match3Test, SwapWithoutMatchStandsAndKeepsTheDrag) {
    Lay({"RY", "BG"});
    hs::GameSweet* r = board->GetSweet(0, 0);
    hs::GameSweet* y = board->GetSweet(1, 0);
    EXPECT_EQ(Swap(0, 0, 1, 0), 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"YR", "BG"}));
    EXPECT_EQ(board->pressedSweet.get(), r);
    EXPECT_EQ(board->enteredSweet.get(), y);
    ExpectConsistent();
    app->StepSeconds(0.2f);
    EXPECT_EQ(r->gameObject().Position(), board->CorrectPositon(1, 0));
    // The next drag starts from the new arrangement.
    Swap(1, 0, 1, 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"YG", "BR"}));
    ExpectConsistent();
}

struct NoSwapCase {
    const char* name;
    std::vector<std::string> picture;
    int x1, y1, x2, y2;
};
void PrintTo(const NoSwapCase& c, std::ostream* os) { *os << c.name; }

class NoSwap : public Match3Test, public ::testing::WithParamInterface<NoSwapCase> {};

// Guards swaps of sweets that are not orthogonal neighbours or cannot move.
TEST_P(NoSwap, GridIsUnchanged) {
    const NoSwapCase& c = GetParam();
    Lay(c.picture);
    Swap(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Picture(), c.picture);
    ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Board, NoSwap,
    ::testing::Values(NoSwapCase{"Diagonal", {"RRY", "YBR", "BRR"}, 1, 1, 2, 2},
                      NoSwapCase{"TwoApart", {"RYR", "BYB"}, 0, 0, 2, 0},
                      NoSwapCase{"ItselfIsNoNeighbour", {"RY"}, 0, 0, 0, 0},
                      NoSwapCase{"WithABarrier", {"R#RR"}, 0, 0, 1, 0},
                      NoSwapCase{"WithAHole", {"R.RR"}, 0, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards a swap that forms a line not clearing it, not scoring it or not refilling.
TEST_F(Match3Test, ClearingSwapScoresAndRefills) {
    Lay({"RYR", "BRK"});
    const std::size_t routines = engine->routines.Count();
    EXPECT_EQ(Swap(1, 0, 1, 1), 3);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "BYK"}));
    EXPECT_EQ(board->pressedSweet.get(), nullptr);
    EXPECT_EQ(board->enteredSweet.get(), nullptr);
    EXPECT_GT(engine->routines.Count(), routines);
    app->StepSeconds(0.15f);
    EXPECT_TRUE(Like(Picture(), {"+++", "BYK"}));
    ExpectConsistent();
}

// Guards the second search being skipped: the entered sweet's line clears too.
TEST_F(Match3Test, SwapClearsALineFormedByTheEnteredSweet) {
    Lay({"YRBB", "GBKP"});
    // The pressed RED makes nothing below; the BLUE it swaps with lines up above.
    EXPECT_EQ(Swap(1, 0, 1, 1), 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Y...", "GRKP"}));
}

// Guards matches forming as sweets fall being left on the board.
TEST_F(Match3Test, FallingSweetsThatLineUpAreClearedToo) {
    Lay({"PYG", "PKY", "RGR", "PRB"});
    hs::SweetRef p0(board->GetSweet(0, 0)), p1(board->GetSweet(0, 1)), p3(board->GetSweet(0, 3));
    EXPECT_EQ(Swap(1, 3, 1, 2), 3);
    // Row 2 goes; column 0 drops onto the PURPLE below and makes three.
    app->StepSeconds(0.5f);
    for (const hs::SweetRef* r : {&p0, &p1, &p3})
        EXPECT_TRUE(!*r || r->get()->ClearedComponent()->IsClearing());
    app->StepSeconds(3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_TRUE(board->MatchSweets(board->GetSweet(x, y), x, y).empty());
    ExpectConsistent();
}

// Guards a rainbow swap needing a line, or clearing the wrong colour.
TEST_F(Match3Test, RainbowSwapClearsTheOtherSweetsColour) {
    Lay({"*YR", "BYK"});
    Swap(0, 0, 1, 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"..R", "B.K"}));
    EXPECT_EQ(board->pressedSweet.get(), nullptr);
}

// Guards two rainbows (no colour to take) clearing less than every coloured sweet.
TEST_F(Match3Test, TwoRainbowsClearEverything) {
    Lay({"**R", "BYK"});
    Swap(1, 0, 0, 0);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "..."}));
}

// Guards the rainbow being cleared when its partner cannot be.
TEST_F(Match3Test, RainbowStaysWhenItsPartnerCannotBeCleared) {
    json prefabs = Prefabs();
    prefabs.insert(prefabs.begin(), json{{"type", "NORMAL"}, {"prefab", {{"name", "Hard"}, {"components", {
        {{"type", "GameSweet"}}, {{"type", "MovedSweet"}}, {{"type", "ColorSweet"}, {"colorSprites", ColorLooks()}}}}}}});
    Lay({"*Y", "BG"}, {{"sweetPrefabs", prefabs}});
    hs::GameSweet* candy = board->GetSweet(0, 0);
    Swap(0, 0, 1, 0);
    EXPECT_FALSE(candy->ClearedComponent()->IsClearing());
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Y*", "BG"}));
    EXPECT_EQ(board->pressedSweet.get(), nullptr);  // it still took the clearing path
}

// Guards a sweet that is still playing its clear animation being swapped back into the
// grid, which would orphan the sweet that holds its old cell.
TEST_F(Match3Test, ClearingSweetCannotBeSwapped) {
    Lay({"RRRY", "BGKP"});
    hs::GameSweet* ghost = board->GetSweet(2, 0);
    board->ClearAllMatchedSweet();
    board->PressSweet(ghost);
    board->EnterSweet(board->GetSweet(3, 0));
    board->ReleaseSweet();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...Y", "BGKP"}));
    ExpectConsistent();
}

// Guards input after the clock has run out.
TEST_F(Match3Test, NoSwapOnceTheGameIsOver) {
    Lay({"RYR", "BRK"});
    board->gameOver = true;
    board->PressSweet(board->GetSweet(1, 0));
    EXPECT_EQ(board->pressedSweet.get(), nullptr);
    board->gameOver = false;
    board->PressSweet(board->GetSweet(1, 0));
    board->EnterSweet(board->GetSweet(1, 1));
    board->gameOver = true;
    board->ReleaseSweet();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RYR", "BRK"}));
}

// Guards the pause flag blocking swaps (only the clock stops).
TEST_F(Match3Test, SwapsStillWorkWhilePaused) {
    Lay({"RYR", "BRK"});
    board->m_Pause = true;
    EXPECT_EQ(Swap(1, 0, 1, 1), 3);
}

} // namespace
} // namespace m3test
