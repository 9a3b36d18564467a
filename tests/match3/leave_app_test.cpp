// Leaving the app mid-round: the board pauses behind its own pause panel, the clock
// keeps what was left, and the player resumes from the panel on return.
#include "GameFixture.h"

using namespace m3game;

namespace {

// Guards against a call or a switch of apps eating the 60-second round, and against the
// return resuming by itself before the player is back at the board.
TEST_F(Match3Game, LeavingMidRoundOpensThePausePanel) {
    app->StepSeconds(3);
    ASSERT_FALSE(board->m_Pause);
    const float left = board->gameTime;
    engine->SetInBackground(true);
    app->Step();
    EXPECT_TRUE(board->m_Pause);
    EXPECT_TRUE(Shown(ui->PausePanel));
    EXPECT_EQ(Sound().CurrentMusicAsset(), "");
    app->StepSeconds(10);  // the app kept running frames: still nothing may move
    engine->SetInBackground(false);
    app->StepSeconds(2);
    EXPECT_TRUE(board->m_Pause);
    EXPECT_TRUE(Shown(ui->PausePanel));
    EXPECT_EQ(board->gameTime, left);
    ui->m_pausePanel->m_continueBtn->Click();
    app->StepSeconds(1);
    EXPECT_FALSE(board->m_Pause);
    EXPECT_EQ(Sound().CurrentMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    EXPECT_NEAR(board->gameTime, left - 1, 0.05f);
}

// Guards against leaving over the result panel laying the pause panel over the score, or
// leaving twice (blur, then hidden) pausing a paused game again.
TEST_F(Match3Game, LeavingAfterTheRoundOrWhilePausedChangesNothing) {
    board->gameTime = 0.1f;
    PlayToTheEnd();
    engine->SetInBackground(true);
    app->Step();
    EXPECT_FALSE(Shown(ui->PausePanel));
    EXPECT_TRUE(Shown(ui->GameOverPanel));
    engine->SetInBackground(false);
    app->Step();

    ui->m_gameOverPanel->m_againBtn->Click();
    app->StepSeconds(1);
    ASSERT_FALSE(board->gameOver);
    ui->m_pauseBtn->Click();
    app->Step();
    const std::size_t sounds = Sound().PlayedLog().size();
    engine->SetInBackground(true);
    app->Step();
    EXPECT_EQ(Sound().PlayedLog().size(), sounds) << "a second pause click";
    EXPECT_TRUE(Shown(ui->PausePanel));
    EXPECT_TRUE(board->m_Pause);
}

} // namespace
