// The match-3 procedure and screen in the whole game: binding, the result and its save,
// pause and continue, again, exit.
#include "GameFixture.h"

#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/rect_transform.h"
#include "shell/GameEvents.h"
#include "story/ProcedureMainScene.h"

#include <ostream>

namespace m3game {
namespace {

// Guards the clock running before the screen is bound, or the screen not reset.
TEST_F(Match3Game, ClockStartsOnceTheScreenIsBound) {
    EXPECT_EQ(board->UI(), ui);
    EXPECT_FALSE(Shown(ui->PausePanel));
    EXPECT_FALSE(Shown(ui->GameOverPanel));
    EXPECT_NEAR(board->gameTime, 60, 0.05f);
    app->StepSeconds(0.5f);
    EXPECT_NEAR(board->gameTime, 59.5f, 0.05f);
    EXPECT_EQ(ui->TimeText->Text(), "60");  // 59.5 rounds to the nearest
    app->StepSeconds(1.2f);
    EXPECT_EQ(ui->TimeText->Text(), "58");
}

// Guards against the board shrinking back to a corner of the screen: on a 540-pixel
// wide window its cells are big enough for a fingertip and the board spans the width
// between the margins, on screen under the score cards and over the help box.
TEST_F(Match3Game, TheBoardFillsTheWidthWithCellsBigEnoughToTouch) {
    const hs::Camera& cam = engine->Get<hs::Renderer>()->camera;
    const float windowScale = 540.0f / hs::Camera::CanvasWidth;
    EXPECT_GE(cam.PixelsPerUnit() * windowScale, 44.0f);
    const hs::Vec2 left = cam.WorldToCanvas(board->CorrectPositon(0, 0) - hs::Vec2{0.5f, 0});
    const hs::Vec2 right = cam.WorldToCanvas(board->CorrectPositon(board->xColumn - 1, 0) + hs::Vec2{0.5f, 0});
    EXPECT_GE(left.x, 0.0f);
    EXPECT_LE(right.x, hs::Camera::CanvasWidth);
    EXPECT_GE(right.x - left.x, 0.85f * hs::Camera::CanvasWidth);
    const hs::Vec2 top = cam.WorldToCanvas(board->CorrectPositon(0, 0) + hs::Vec2{0, 0.5f});
    const hs::Vec2 bottom = cam.WorldToCanvas(board->CorrectPositon(0, board->yRow - 1) - hs::Vec2{0, 0.5f});
    const hs::Rect cards = ui->gameObject().Find("TopBar/ScoreCard")->GetComponent<hs::RectTransform>()->CanvasRect();
    const hs::Rect help = ui->gameObject().Find("Hint")->GetComponent<hs::RectTransform>()->CanvasRect();
    EXPECT_GT(top.y, hs::Camera::CanvasHeight - cards.y);  // canvas y grows down, UI y up
    EXPECT_LT(bottom.y, hs::Camera::CanvasHeight - (help.y + help.h));
}


// Guards the result showing the lagging counter, the experience or the completion
// going missing, or either being counted twice.
TEST_F(Match3Game, GameOverShowsTheRealScoreAndSavesItOnce) {
    const int exp = Fire().CurValue;
    const int games = LinkGames();
    ASSERT_TRUE(app->UpdateUntil(62 * 60, [&] { return board->gameTime < 0.2f; }));
    board->playerScore = 12;
    PlayToTheEnd();
    EXPECT_TRUE(Shown(ui->GameOverPanel));
    EXPECT_EQ(ui->m_gameOverPanel->m_scoreText->Text(), "12");
    ASSERT_NE(ui->m_gameOverPanel->m_reasonText, nullptr);
    EXPECT_EQ(ui->m_gameOverPanel->m_reasonText->Text(), "时间到！");  // the only way this game ends
    EXPECT_NE(ui->PlayerScoreText->Text(), "12");  // the counter stopped where it was
    EXPECT_EQ(ui->TimeText->Text(), "0");
    EXPECT_EQ(Fire().CurValue, exp + 12);
    EXPECT_EQ(LinkGames(), games + 1);
    app->StepSeconds(3);
    EXPECT_EQ(LinkGames(), games + 1);
    EXPECT_EQ(board->gameObject().ChildCount(), 0u);  // the board was emptied
    // Saved at once: a fresh load of the slot sees it.
    archive->LoadPlayerInfo("小葵的存档");
    EXPECT_EQ(Fire().CurValue, exp + 12);
    EXPECT_EQ(LinkGames(), games + 1);
}

// Guards a game with no score not counting, or not unlocking a locked "Fire".
TEST_F(Match3Game, ScoreZeroStillCountsAndUnlocksFire) {
    Fire().Unlocked = 0;
    const int exp = Fire().CurValue;
    const int games = LinkGames();
    ASSERT_TRUE(app->UpdateUntil(62 * 60, [&] { return board->gameTime < 0.2f; }));
    board->playerScore = 0;
    PlayToTheEnd();
    EXPECT_EQ(ui->m_gameOverPanel->m_scoreText->Text(), "0");
    EXPECT_EQ(Fire().Unlocked, 1);
    EXPECT_EQ(Fire().CurValue, exp);
    EXPECT_EQ(LinkGames(), games + 1);
}

// Guards the pause losing time, not stopping the music, or continue not restarting it.
TEST_F(Match3Game, PauseInTheLastSecondKeepsTheRemainingTime) {
    ASSERT_TRUE(app->UpdateUntil(62 * 60, [&] { return board->gameTime < 0.8f; }));
    const float left = board->gameTime;
    ui->m_pauseBtn->Click();
    EXPECT_TRUE(board->m_Pause);
    EXPECT_TRUE(Shown(ui->PausePanel));
    EXPECT_EQ(Sound().CurrentMusicAsset(), "");
    app->StepSeconds(5);
    EXPECT_EQ(board->gameTime, left);
    EXPECT_FALSE(board->gameOver);
    ui->m_pausePanel->m_continueBtn->Click();
    EXPECT_FALSE(board->m_Pause);
    EXPECT_FALSE(Shown(ui->PausePanel));
    app->Step(1);  // the music starts in the next sound step
    EXPECT_EQ(Sound().CurrentMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    app->StepSeconds(left - 0.1f);
    EXPECT_FALSE(board->gameOver);
    app->StepSeconds(0.2f);
    EXPECT_TRUE(board->gameOver);
}

// Guards pause on the result panel hiding the result, or continue restarting the game.
TEST_F(Match3Game, PauseOverTheResultPanelDoesNotRestart) {
    board->gameTime = 0.1f;
    PlayToTheEnd();
    const int games = LinkGames();
    ui->m_pauseBtn->Click();
    EXPECT_TRUE(Shown(ui->PausePanel));
    EXPECT_TRUE(Shown(ui->GameOverPanel));
    EXPECT_EQ(Sound().CurrentMusicAsset(), "");
    ui->m_pausePanel->m_continueBtn->Click();
    app->StepSeconds(2);
    EXPECT_FALSE(Shown(ui->PausePanel));
    EXPECT_TRUE(Shown(ui->GameOverPanel));
    EXPECT_TRUE(board->gameOver);
    EXPECT_EQ(board->gameTime, 0);
    EXPECT_EQ(LinkGames(), games);
}

// Guards again keeping the clock, the score or the labels, or losing the saved result.
TEST_F(Match3Game, AgainStartsAFreshGameAndEachGameCounts) {
    const int games = LinkGames();
    const int exp = Fire().CurValue;
    board->gameTime = 0.1f;
    board->playerScore = 4;
    PlayToTheEnd();
    ui->m_gameOverPanel->m_againBtn->Click();
    app->Step(1);
    EXPECT_FALSE(Shown(ui->GameOverPanel));
    EXPECT_EQ(ui->PlayerScoreText->Text(), "0");
    EXPECT_EQ(board->playerScore, 0);
    EXPECT_FALSE(board->gameOver);
    EXPECT_NEAR(board->gameTime, 60, 0.05f);
    EXPECT_EQ(Fire().CurValue, exp + 4);
    app->StepSeconds(3);
    EXPECT_EQ(board->GetSweet(4, 4)->Type(), hs::SweetsType::NORMAL);  // a new board filled in
    board->gameTime = 0.1f;
    board->playerScore = 3;
    PlayToTheEnd();
    EXPECT_EQ(ui->m_gameOverPanel->m_scoreText->Text(), "3");
    EXPECT_EQ(Fire().CurValue, exp + 7);
    EXPECT_EQ(LinkGames(), games + 2);
}

struct ExitCase {
    const char* name;
    bool fromResult;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitTo : public Match3Game, public ::testing::WithParamInterface<ExitCase> {};

// Guards an exit button that does not lead back to the main scene.
TEST_P(ExitTo, ExitReturnsToTheMainScene) {
    hs::Button* exit = nullptr;
    if (GetParam().fromResult) {
        board->gameTime = 0.1f;
        PlayToTheEnd();
        exit = ui->m_gameOverPanel->m_exitBtn;
    } else {
        ui->m_pauseBtn->Click();
        exit = ui->m_pausePanel->m_exitBtn;
    }
    ASSERT_NE(exit, nullptr);
    exit->Click();
    app->Step(2);
    EXPECT_EQ(engine->procedures.GetData(hs::Constant::NextSceneId), hs::Constant::Scene::MainSceneId);
    EXPECT_FALSE(engine->procedures.IsCurrent<hs::ProcedureLinkGameScene>());
    EXPECT_EQ(proc->m_linkGameUILogic, nullptr);
    EXPECT_EQ(proc->m_LinkGameManeger, nullptr);
    ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<hs::ProcedureMainScene>(); }))
        << "stuck in " << engine->procedures.Current()->Name();
    // And back again: the screen comes from the pool and binds to the new board.
    EnterMatch3();
    EXPECT_FALSE(board->gameOver);
    EXPECT_FALSE(Shown(ui->GameOverPanel));
}

// Guards a scene without a board crashing the procedure or starting a clock.
TEST_F(Match3Game, SceneWithoutABoardLeavesTheProcedureIdle) {
    proc->OnLeave(engine->procedures, false);
    engine->world.Destroy(&board->gameObject());
    app->Step(1);
    hs::LogCapture log;
    proc->OnEnter(engine->procedures);
    EXPECT_TRUE(log.Has(hs::LogLevel::Error, "三消游戏管理器为空"));
    EXPECT_EQ(proc->m_LinkGameManeger, nullptr);
    app->Step(30);
    EXPECT_FALSE(proc->m_ready);
}

INSTANTIATE_TEST_SUITE_P(Match3, ExitTo, ::testing::Values(ExitCase{"FromPause", false}, ExitCase{"FromResult", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace m3game
