// The 60-second clock, the score counter, game over and a new game.
#include "Match3Fixture.h"

#include "shell/GameEvents.h"

namespace m3test {
namespace {

class ClockTest : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        MakeBoard(6, 6);
        board->StartUtil();
        // Let the first fill (and the clears it makes) settle; the clock waits for UpdateUtil.
        app->StepSeconds(6);
        board->playerScore = 0;
        board->currentScore = 0;
        engine->events.On<hs::LinkGameOverEvent>([this](const void*, const hs::LinkGameOverEvent& e) { overScores.push_back(e.m_Score); });
    }
    // Frames as the procedure runs them: the engine's frame, then the board's step.
    void Play(float seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < n; ++i) {
            app->Step(1);
            board->UpdateUtil();
        }
    }
    std::vector<int> overScores;
};

// Guards the game-over event firing twice, late, with the shown instead of the real
// score, or the board not being emptied.
TEST_F(ClockTest, ClockReachingZeroEndsTheGameOnce) {
    Play(59.8f);
    board->playerScore = 17;
    EXPECT_FALSE(board->gameOver);
    EXPECT_TRUE(overScores.empty());
    Play(0.3f);
    EXPECT_TRUE(board->gameOver);
    EXPECT_EQ(board->gameTime, 0);
    Play(5);
    ASSERT_EQ(overScores.size(), 1u);
    EXPECT_EQ(overScores[0], 17);
    EXPECT_LT(board->currentScore, 17);  // the counter lags and stops where it is
    // Emptied, and fill routines still running add nothing.
    EXPECT_EQ(board->gameObject().ChildCount(), 0u);
    EXPECT_EQ(engine->routines.Count(), 0u);
}

// Guards the pause stopping the board (sweets still fall) or losing time.
TEST_F(ClockTest, PauseStopsTheClockOnly) {
    Play(59.5f);
    board->m_Pause = true;
    const float left = board->gameTime;
    board->SetUpGrid();
    board->StartFill();
    Play(10);
    EXPECT_EQ(board->gameTime, left);
    EXPECT_FALSE(board->gameOver);
    EXPECT_FALSE(board->Fill());  // the board kept filling while paused
    board->m_Pause = false;
    Play(left - 0.05f);
    EXPECT_FALSE(board->gameOver);
    Play(0.1f);
    EXPECT_TRUE(board->gameOver);
}

// Guards the counter jumping, stepping faster than once in 0.05 s, or only counting up.
TEST_F(ClockTest, ShownScoreStepsOneAtATimeBothWays) {
    board->playerScore = 6;
    std::vector<int> changes;
    float last = board->currentScore;
    for (int i = 0; i < 120; ++i) {
        app->Step(1);
        board->UpdateUtil();
        if (board->currentScore != last) {
            EXPECT_EQ(std::abs(board->currentScore - last), 1.0f);
            last = board->currentScore;
            changes.push_back(i);
        }
    }
    ASSERT_EQ(changes.size(), 6u);
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_GT((changes[i] - changes[i - 1]) / 60.0f, 0.05f);
    board->playerScore = 2;
    Play(2);
    EXPECT_EQ(board->currentScore, 2);
}

// Guards a new game keeping the old clock, score, flags or grid.
TEST_F(ClockTest, NewGameStartsFromScratch) {
    board->playerScore = 9;
    Play(61);
    ASSERT_TRUE(board->gameOver);
    app->Step(2);
    const float gathered = board->addScoreTime;
    board->m_Pause = true;
    board->StartUtil();
    EXPECT_EQ(board->gameTime, 60);
    EXPECT_EQ(board->playerScore, 0);
    EXPECT_EQ(board->currentScore, 0);
    EXPECT_FALSE(board->gameOver);
    EXPECT_FALSE(board->m_Pause);
    EXPECT_EQ(board->addScoreTime, gathered);
    EXPECT_EQ(Picture(), std::vector<std::string>(6, "......"));
    Play(5);
    ExpectConsistent();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(board->GetSweet(x, y)->Type(), SweetsType::NORMAL);
}

// Guards the board binding to no screen.
TEST_F(ClockTest, InitUIWithoutAScreenIsRefused) {
    EXPECT_FALSE(board->InitUI(nullptr));
    EXPECT_EQ(board->UI(), nullptr);
}

} // namespace
} // namespace m3test
