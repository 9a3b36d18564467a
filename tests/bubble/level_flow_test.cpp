#include "bubble_fixture.h"

#include "shell/GameEvents.h"

using namespace bubbletest;

namespace {

// The manager stepped every frame as its procedure does once ready, and the over
// events counted.
class LevelFlow : public BubbleFixture {
protected:
    std::vector<int> overScores;
    void SetUp() override {
        BubbleFixture::SetUp();
        engine->AddPhase(FramePhase::Forms, [this](float, float) { manager->UpdateGame(); });
        engine->events.On<BubbleGameOverEvent>([this](const void*, const BubbleGameOverEvent& e) { overScores.push_back(e.m_Score); });
    }
    // Four shots that wipe nothing, far from each other (the fifth is the test's).
    void FourQuietShots() {
        for (int c : {1, 3, 5, 7}) Land(1, c, BubbType::Purple);
    }
};

// Guards against the move-down not rotating the rows, not renumbering the nodes,
// not moving the bubbles, or not filling two fresh rows on a fifth quiet shot.
TEST_F(LevelFlow, FifthQuietShotMovesTheStageDownAndFillsTwoRows) {
    SetStage({"OOOOOOOOOOOOO"});
    FourQuietShots();
    EXPECT_EQ(screen.deals, 4);
    Land(1, 9, BubbType::Purple);
    EXPECT_EQ(screen.deals, 4);  // dealt only after the move
    app->Step();
    EXPECT_EQ(screen.deals, 5);
    const auto pic = Picture();
    ASSERT_GE(pic.size(), 4u);
    EXPECT_EQ(pic[2], "OOOOOOOOOOOOO");
    EXPECT_EQ(pic[3], ".P.P.P.P.P");
    for (int r : {0, 1}) {
        EXPECT_EQ(pic[r].size(), static_cast<std::size_t>(manager->AnchorData().GetRowAnchorsCount(r))) << r;
        EXPECT_EQ(pic[r].find('.'), std::string::npos) << r;
    }
    // Nodes renumbered and every bubble standing on its node's anchor.
    for (int r = 0; r < GameConstant::StageRowCount; ++r)
        for (int c = 0; c < manager->AnchorData().GetRowAnchorsCount(r); ++c) {
            StageNode* n = manager->Node(r, c);
            ASSERT_EQ(n->Row, r);
            ASSERT_EQ(n->Col, c);
            ASSERT_EQ(n->AnchorPos, manager->AnchorData()(r, c));
        }
    for (StageBubble* b : manager->StageBubbles()) EXPECT_EQ(b->gameObject().Position(), b->StageNode->AnchorPos);
    EXPECT_EQ(manager->StageBubbleObjectCount(), 13u + 12u + 13u + 5u);
}

// Guards against the stage moving while the wiped bubbles are still fading.
TEST_F(LevelFlow, FifthShotThatWipesWaitsForTheFadeBeforeMovingDown) {
    SetStage({"OOOOOOOOOOOOO", "..........RR"});
    FourQuietShots();
    EXPECT_EQ(Land(1, 9, BubbType::Red), 3);
    app->StepSeconds(0.5f);
    EXPECT_EQ(Picture()[0], "OOOOOOOOOOOOO") << "moved before the fade ended";
    EXPECT_EQ(screen.deals, 4);
    app->StepSeconds(0.2f);
    EXPECT_EQ(Picture()[2], "OOOOOOOOOOOOO");
    EXPECT_EQ(screen.deals, 5);
    EXPECT_EQ(manager->playerScore, 3);
}

// Guards against the stage moving past its bottom, and against the game not ending.
TEST_F(LevelFlow, FifthShotWithRowSixTakenEndsTheGame) {
    SetStage({"OOOOOOOOOOOOO", "B", "B", "B", "B", "G", "B"});
    ASSERT_FALSE(manager->CanMoveDown());
    LogCapture log;
    manager->playerScore = 7;
    FourQuietShots();
    Land(1, 9, BubbType::Purple);
    app->Step(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "不能下移了"), 1);
    EXPECT_TRUE(manager->gameOver);
    EXPECT_EQ(overScores, std::vector<int>{7});
    EXPECT_EQ(Picture()[6], "B");  // not moved
    EXPECT_EQ(manager->EndResult(), LevelResult::FailToMoveDown);  // for the result panel
}

// Guards against a cleared stage not ending the game, or counting as cleared while
// an earlier wipe is still fading.
TEST_F(LevelFlow, WipingTheLastBubblesPassesOnlyWhenNothingElseFades) {
    SetStage({"RRPP"});
    LogCapture log;
    EXPECT_EQ(Land(1, 2, BubbType::Purple), 3);  // purples go, the reds stay
    EXPECT_EQ(Land(1, 0, BubbType::Red), 3);     // the last bubbles, but purples still fade
    app->Step(2);
    EXPECT_FALSE(log.Has(LogLevel::Info, "通过"));
    EXPECT_FALSE(manager->gameOver);

    SetStage({"RR"});
    const int deals = screen.deals;
    EXPECT_EQ(Land(1, 0, BubbType::Red), 3);
    EXPECT_EQ(screen.deals, deals);  // no bubble after a result
    app->Step(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "通过"), 1);
    EXPECT_TRUE(manager->gameOver);
    EXPECT_EQ(overScores, std::vector<int>{3});  // the time left earns nothing
    EXPECT_EQ(manager->EndResult(), LevelResult::Pass);
}

// Guards against the scene's pace settings being ignored, and against a move-down by
// an odd number of rows leaving rows on anchors of the wrong length: the stage turns
// its type, every bubble moves straight down one row and the grid stays a hex grid.
TEST_F(LevelFlow, APaceOfOneRowEveryThirdShotTurnsTheStageType) {
    manager->initRowCount = 2;
    manager->moveDownFlyTimes = 3;
    manager->moveDownRowNum = 1;
    manager->StartGame();
    EXPECT_EQ(Picture().size(), 2u);
    EXPECT_EQ(manager->StageBubbleObjectCount(), 13u + 12u);

    SetStage({"OOOOOOOOOOOOO", "BBBBBBBBBBBB"});
    Land(2, 1, BubbType::Purple);
    Land(2, 6, BubbType::Purple);
    EXPECT_EQ(Picture()[0], "OOOOOOOOOOOOO");
    Land(2, 11, BubbType::Purple);  // the third: one row comes in at the top
    app->Step();
    EXPECT_EQ(manager->AnchorData().CurrStageType, StageType::OddStage);
    const auto pic = Picture();
    ASSERT_EQ(pic.size(), 4u);
    EXPECT_EQ(pic[0].size(), 12u);
    EXPECT_EQ(pic[0].find('.'), std::string::npos);
    EXPECT_EQ(pic[1], "OOOOOOOOOOOOO");
    EXPECT_EQ(pic[2], "BBBBBBBBBBBB");
    EXPECT_EQ(pic[3], ".P....P....P");
    EXPECT_FLOAT_EQ(manager->Node(1, 0)->AnchorPos.x, -6.0f);  // the long row kept its place across
    EXPECT_FLOAT_EQ(manager->Node(1, 0)->AnchorPos.y, 4.5f - GameConstant::RowHeight);
    for (StageBubble* b : manager->StageBubbles()) EXPECT_EQ(b->gameObject().Position(), b->StageNode->AnchorPos);
    // Neighbours still pair up both ways, over the whole turned grid.
    for (int r = 0; r < GameConstant::StageRowCount; ++r)
        for (int c = 0; c < manager->AnchorData().GetRowAnchorsCount(r); ++c) {
            StageNode* n = manager->Node(r, c);
            if (StageNode* dl = n->GetDownLeft()) { EXPECT_EQ(dl->GetUpRight(), n) << r << "," << c; }
            if (StageNode* dr = n->GetDownRight()) { EXPECT_EQ(dr->GetUpLeft(), n) << r << "," << c; }
            if (StageNode* dl = n->GetDownLeft()) { EXPECT_NEAR(Vec2::Distance(dl->AnchorPos, n->AnchorPos), 1.0f, 1e-4f); }
        }
    EXPECT_EQ(screen.deals, 3);
}

// Guards against the clock running past 0, firing the over event more than once,
// or showing the wrong rounding.
TEST_F(LevelFlow, ClockReachingZeroEndsTheGameOnce) {
    manager->StartGame();
    app->Step(1);
    EXPECT_EQ(screen.timeText, "60");  // 59.98 rounds to 60
    app->StepSeconds(30);
    EXPECT_EQ(screen.timeText, "30");
    app->StepSeconds(31);
    EXPECT_TRUE(manager->gameOver);
    EXPECT_FLOAT_EQ(manager->gameTime, 0);
    EXPECT_EQ(screen.timeText, "0");
    app->Step(60);
    EXPECT_EQ(overScores, std::vector<int>{0});
    // Paused: nothing counts down.
    manager->StartGame();
    manager->m_Pause = true;
    app->StepSeconds(70);
    EXPECT_FALSE(manager->gameOver);
    EXPECT_FLOAT_EQ(manager->gameTime, 60);
}

// Guards against the shown score jumping instead of counting up one step at a time.
TEST_F(LevelFlow, ShownScoreCountsUpOneStepAtATime) {
    manager->StartGame();
    app->Step(10);
    manager->playerScore = 5;
    std::vector<std::uint64_t> frames;
    for (int i = 0; i < 120 && manager->currentScore < 5; ++i) {
        const int before = manager->currentScore;
        app->Step();
        if (manager->currentScore != before) {
            EXPECT_EQ(manager->currentScore, before + 1);
            frames.push_back(engine->time.FrameCount());
        }
    }
    EXPECT_EQ(screen.scoreTexts, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT((frames[i] - frames[i - 1]) * app->StepSize(), 0.05f);
}

// Guards against a new game keeping anything of the old one, including a move-down
// that was still waiting.
TEST_F(LevelFlow, StartingAgainResetsEverythingAndDropsPendingMoves) {
    SetStage({"OOOOOOOOOOOOO", "..........RR"});
    FourQuietShots();
    Land(1, 9, BubbType::Red);  // a move-down now waits for the fade
    manager->m_Pause = true;
    manager->StartGame();
    app->StepSeconds(1.0f);
    EXPECT_EQ(manager->FlyCount, 0);
    EXPECT_EQ(manager->playerScore, 0);
    EXPECT_EQ(manager->currentScore, 0);
    EXPECT_FALSE(manager->m_Pause);
    EXPECT_EQ(manager->StageBubbleObjectCount(), 13u);
    const auto pic = Picture();
    ASSERT_EQ(pic.size(), 1u);  // one random row, nothing moved down
    EXPECT_EQ(pic[0].size(), 13u);
    EXPECT_EQ(pic[0].find('.'), std::string::npos);
    EXPECT_NEAR(manager->gameTime, 59.0f, 0.05f);
}

} // namespace
