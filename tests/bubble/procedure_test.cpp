// Whole-game runs of the bubble shooter: the real scene, screen and procedure, driven
// by scripted pointer input on a fixed step.
#include "bubble/BubbleControls.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleGameUILogic.h"
#include "bubble/FlyBubble.h"
#include "bubble/ProcedureBubbleGameScene.h"
#include "bubble/StageBubble.h"
#include "game/Game.h"
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>

using namespace hs;
using namespace hs::bubble;
namespace fs = std::filesystem;

namespace {

class BubbleGame : public ::testing::Test {
protected:
    test::Sandbox box{"bubble-game"};
    fs::path dir = box.Path();
    LogCapture log;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;

    void SetUp() override {
        GameOptions o;
        o.dataPath = dir.string();
        o.seed = 777;
        o.audio = false;
        engine = CreateGame(o);
        app = std::make_unique<HeadlessApp>(*engine);
        ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<ProcedureLogin>(); }));
        GameEntry::Archive()->LoadPlayerInfo("泡泡测试");
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }
    ProcedureBubbleGameScene* Proc() const { return engine->procedures.Get<ProcedureBubbleGameScene>(); }
    // Switches scenes the way the mini-game menu does, and waits for the game to start.
    void EnterBubbleScene() {
        engine->procedures.SetData("NextSceneId", 4);
        engine->procedures.ChangeState<ProcedureChangeScene>();
        ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<ProcedureBubbleGameScene>() && Proc()->m_isReady; }))
            << "stuck in " << engine->procedures.Current()->Name();
        // The loading screen fades out over the running game; touches wait for it.
        ASSERT_TRUE(app->UpdateUntil(300, [&] { return engine->world.Find("LoadingUI") == nullptr; }));
    }
    BubbleGameManager* Manager() const { return Proc()->m_BubbleGameManeger.get(); }
    // Full rows the scene starts a stage with, counted cell by cell.
    static std::size_t StartingBubbles(const BubbleGameManager& m) {
        std::size_t n = 0;
        for (int r = 0; r < m.initRowCount; ++r) n += static_cast<std::size_t>(m.AnchorData().GetRowAnchorsCount(r));
        return n;
    }
    BubbleGameUILogic* Screen() const { return Proc()->m_bubbleGameUILogic.get(); }
    Vec2 ScreenPointOf(GameObject& o) const { return UiToScreen(o.GetComponent<RectTransform>()->PivotUi()); }
    void Press(Vec2 p) { test::Pointer(*engine, *app).At(InputEvent::Kind::PointerDown, p); }
    void Move(Vec2 p) { test::Pointer(*engine, *app).At(InputEvent::Kind::PointerMove, p); }
    void Release(Vec2 p) { test::Pointer(*engine, *app).At(InputEvent::Kind::PointerUp, p); }
    void Tap(GameObject& o) { Vec2 p = ScreenPointOf(o); Press(p); Release(p); }
    // Pulls the waiting bubble down and to one side and lets go.
    bool Shoot(float dx) {
        WaitingBubble* w = Screen()->m_waitingBubble;
        if (!app->UpdateUntil(120, [&] { return w->gameObject().ActiveInHierarchy() || Manager()->gameOver; })) return false;
        if (Manager()->gameOver) return false;
        const Vec2 p = ScreenPointOf(w->gameObject());
        Press(p);
        Move(p + Vec2{dx * 0.2f, 40});
        Move(p + Vec2{dx, 320});
        Release(p + Vec2{dx, 320});
        return true;
    }
    const FightElement* Fire() const {
        return GameEntry::Archive()->m_player_model->FightData.Element(FightElementType::Fire);
    }
    int BubbleGamesDone() const {
        return GameEntry::Archive()->m_player_model->MiniGameData.Datas.Find("BubbleGame")->Count;
    }
};

// Guards against the whole road breaking anywhere: the screen opening, the game
// starting only then, drags shooting bubbles, the clock ending the game, the result
// panel showing the score, and the result reaching the save.
TEST_F(BubbleGame, SixtySecondsOfScriptedShotsEndWithTheScoreShownAndSaved) {
    EnterBubbleScene();
    EXPECT_EQ(Manager()->StageBubbleObjectCount(), StartingBubbles(*Manager()));
    const int fireBefore = Fire()->CurValue;
    int shots = 0;
    const float aims[] = {-220, 140, -60, 260, 30, -300, 180, -120};
    while (!Manager()->gameOver && shots < 200) {
        if (Shoot(aims[shots % 8])) ++shots;
        else break;
    }
    // The scripted aim is no player: the stage may fill up before the clock runs out.
    EXPECT_GE(shots, 5);
    ASSERT_TRUE(app->UpdateUntil(4000, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); }));
    const int score = Manager()->playerScore;
    EXPECT_EQ(Screen()->m_gameOverPanel->m_scoreText->Text(), std::to_string(score));
    EXPECT_EQ(Screen()->TimeText->Text(), "0");
    EXPECT_EQ(Fire()->CurValue, fireBefore + score);
    EXPECT_EQ(Fire()->Unlocked, 1);
    EXPECT_EQ(BubbleGamesDone(), 1);
    // Written through: a fresh read of the slot says the same.
    GameEntry::Archive()->LoadPlayerInfo("泡泡测试");
    EXPECT_EQ(BubbleGamesDone(), 1);
    EXPECT_EQ(Fire()->CurValue, fireBefore + score);
    // The layout, templates and scene all resolved.
    for (const auto& e : log.Entries()) {
        if (e.level != LogLevel::Error) continue;
        for (const char* mine : {"has no part", "template", "Bubble", "bubble", "泡泡", "physics"})
            EXPECT_EQ(e.message.find(mine), std::string::npos) << e.message;
    }
}

// Guards against the aim following pulls it must ignore (above the bubble, too flat,
// level with it), a straight pull not aiming straight up, or the guide missing its
// bounce off a side wall; the release shoots along the last accepted aim.
TEST_F(BubbleGame, DraggingAimsOppositeThePullAndDrawsTheGuide) {
    EnterBubbleScene();
    WaitingBubble* w = Screen()->m_waitingBubble;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return w->gameObject().ActiveInHierarchy(); }));
    auto* guide = w->_lineRenderer;
    const Vec2 p = ScreenPointOf(w->gameObject());
    Press(p);
    Move(p + Vec2{0, 40});
    Move(p + Vec2{0, 300});
    EXPECT_EQ(w->FlyDirection, (Vec2{0, 1}));
    ASSERT_EQ(guide->PositionCount(), 2);
    EXPECT_NEAR(guide->GetPosition(0).x, 0, 1e-3f);
    EXPECT_GT(guide->GetPosition(1).y, Manager()->AnchorData().BottomEdge());  // up to the stage
    EXPECT_TRUE(w->m_dragBubb->gameObject().ActiveSelf());

    // Up and to the right, at the right wall below the stage's lowest bubbles.
    const Vec2 launch = w->LaunchPoint();
    const Vec2 toWall = (Vec2{6.0f, -0.5f} - launch).Normalized();
    Move(p + Vec2{-toWall.x * 300, toWall.y * 300});
    ASSERT_EQ(guide->PositionCount(), 3);
    EXPECT_NEAR(guide->GetPosition(1).x, 6.0f, 1e-3f);  // a touching bubble's centre
    EXPECT_LT(guide->GetPosition(2).x, guide->GetPosition(1).x);
    const Vec2 aimed = w->FlyDirection;
    EXPECT_GT(aimed.x, 0);

    for (Vec2 ignored : {Vec2{0, -100}, Vec2{400, 40}, Vec2{150, 0}}) {
        Move(p + ignored);
        EXPECT_EQ(w->FlyDirection, aimed) << ignored.x << "," << ignored.y;
        EXPECT_EQ(guide->PositionCount(), 3);
    }
    Release(p + Vec2{150, 0});
    EXPECT_FALSE(w->gameObject().ActiveSelf());
    EXPECT_EQ(guide->PositionCount(), 0);
    EXPECT_EQ(Manager()->FlyCount, 1);
    EXPECT_TRUE(Manager()->GetFlyBubble()->Flying());
    const Vec2 v = Manager()->GetFlyBubble()->_rigidbody->Velocity();
    EXPECT_NEAR(v.x, aimed.x * 30, 1e-3f);
    EXPECT_NEAR(v.y, aimed.y * 30, 1e-3f);
}

// Guards against a release firing along an old aim: a drag that never drew a guide
// (too flat, or only above the bubble) keeps the bubble in hand, even after earlier
// shots left an aim behind; a proper pull afterwards still shoots.
TEST_F(BubbleGame, ADragThatDrewNoGuideKeepsTheBubbleInHand) {
    EnterBubbleScene();
    ASSERT_TRUE(Shoot(120));  // leaves an accepted aim behind
    ASSERT_TRUE(app->UpdateUntil(120, [&] { return !Manager()->GetFlyBubble()->Flying(); }));
    WaitingBubble* w = Screen()->m_waitingBubble;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return w->InHand(); }));
    const Vec2 p = ScreenPointOf(w->gameObject());
    for (Vec2 pull : {Vec2{400, 30}, Vec2{-400, 30}, Vec2{0, -200}}) {  // flat right, flat left, above
        Press(p);
        Move(p + pull * 0.3f);
        Move(p + pull);
        EXPECT_EQ(w->_lineRenderer->PositionCount(), 1) << "a guide for " << pull.x << "," << pull.y;
        Release(p + pull);
        EXPECT_TRUE(w->InHand()) << pull.x << "," << pull.y;
        EXPECT_EQ(w->_lineRenderer->PositionCount(), 0);
        EXPECT_FALSE(w->m_dragBubb->gameObject().ActiveSelf());
        EXPECT_EQ(Manager()->FlyCount, 1);
        EXPECT_FALSE(Manager()->GetFlyBubble()->Flying());
    }
    ASSERT_TRUE(Shoot(-80));
    EXPECT_EQ(Manager()->FlyCount, 2);
}

// Guards against the guide promising a cell the bubble does not take: it follows the
// bubble's whole width (its end is a bubble's centre touching what it meets, not a
// point on it) and marks a free cell, and each shot comes to rest exactly there.
TEST_F(BubbleGame, TheGuideMarksTheCellEachShotTakes) {
    EnterBubbleScene();
    WaitingBubble* w = Screen()->m_waitingBubble;
    auto* mark = w->m_landMark;
    ASSERT_NE(mark, nullptr);
    const float pulls[] = {0, 150, -150, 260, -260, 60, -40, 330, -330, 200};
    int compared = 0;
    for (float dx : pulls) {
        if (!app->UpdateUntil(120, [&] { return w->InHand() || Manager()->gameOver; }) || Manager()->gameOver) break;
        const Vec2 p = ScreenPointOf(w->gameObject());
        Press(p);
        Move(p + Vec2{dx * 0.2f, 40});
        Move(p + Vec2{dx, 320});
        StageNode* marked = w->MarkedCell();
        ASSERT_NE(marked, nullptr) << dx;
        EXPECT_TRUE(marked->IsEmpty());
        ASSERT_GT(mark->PositionCount(), 8);  // a ring round the cell
        EXPECT_NEAR(Vec2::Distance(mark->GetPosition(0), marked->AnchorPos), WaitingBubble::MarkRadius, 1e-3f);
        // The guide ends a bubble's width from what it meets (or half of one from the top).
        const Vec2 end = w->_lineRenderer->GetPosition(w->_lineRenderer->PositionCount() - 1);
        float nearest = 1e9f;
        for (StageBubble* b : Manager()->StageBubbles())
            if (!b->Wiping()) nearest = std::min(nearest, Vec2::Distance(b->StageNode->AnchorPos, end));
        const bool atTop = std::fabs(end.y - (Manager()->AnchorData().TopEdge - 0.5f)) < 1e-3f;
        EXPECT_TRUE(atTop || std::fabs(nearest - 1.0f) < 1e-3f) << dx << ": " << nearest;
        const int row = marked->Row, col = marked->Col;
        Release(p + Vec2{dx, 320});
        ASSERT_TRUE(app->UpdateUntil(120, [&] { return !Manager()->GetFlyBubble()->Flying(); }));
        EXPECT_EQ(Manager()->LastLandingRow, row) << dx;
        EXPECT_EQ(Manager()->LastLandingCol, col) << dx;
        ++compared;
    }
    EXPECT_GE(compared, 6);
}

// Guards against the preview tap doing nothing, shooting, or swapping while no bubble
// is in hand.
TEST_F(BubbleGame, TappingThePreviewSwapsItWithTheBubbleInHand) {
    EnterBubbleScene();
    WaitingBubble* w = Screen()->m_waitingBubble;
    RandomBubble* next = Screen()->m_randomBubble;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return w->InHand(); }));
    // Two different colours, so a swap shows.
    while (w->BubbType == next->BubbType) next->Respawn();
    const BubbType held = w->BubbType, coming = next->BubbType;
    Tap(next->gameObject());
    EXPECT_EQ(w->BubbType, coming);
    EXPECT_EQ(next->BubbType, held);
    EXPECT_EQ(w->m_sprite->sprite, Manager()->SpriteOf(coming));
    EXPECT_EQ(next->_img->sprite, Manager()->SpriteOf(held));
    EXPECT_EQ(Manager()->FlyCount, 0);
    Tap(next->gameObject());
    EXPECT_EQ(w->BubbType, held);

    // While the bubble flies there is nothing in hand to swap.
    ASSERT_TRUE(Shoot(90));
    ASSERT_TRUE(Manager()->GetFlyBubble()->Flying());
    const BubbType waiting = next->BubbType;
    Tap(next->gameObject());
    EXPECT_EQ(next->BubbType, waiting);
}

// Guards against the result panel hiding why a game ended early: each ending shows its
// own words (the clock's are the match-3 game's too), beside the score.
struct EndCase { const char* name; std::optional<LevelResult> result; const char* text; };
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class EndReasons : public BubbleGame, public ::testing::WithParamInterface<EndCase> {};
TEST_P(EndReasons, TheResultPanelSaysWhy) {
    EnterBubbleScene();
    const EndCase& k = GetParam();
    if (k.result) Manager()->StartLevelResult(*k.result);
    else Manager()->gameTime = 0.05f;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); }));
    ASSERT_NE(Screen()->m_gameOverPanel->m_reasonText, nullptr);
    EXPECT_EQ(Screen()->m_gameOverPanel->m_reasonText->Text(), k.text);
    EXPECT_EQ(Screen()->m_gameOverPanel->m_scoreText->Text(), "0");
    // Again: the next game's ending is its own.
    Tap(Screen()->m_gameOverPanel->m_againBtn->gameObject());
    app->Step(2);
    EXPECT_FALSE(Manager()->EndResult().has_value());
}
INSTANTIATE_TEST_SUITE_P(Bubble, EndReasons, ::testing::Values(
    EndCase{"ClockRanOut", std::nullopt, "时间到！"},
    EndCase{"StageCleared", LevelResult::Pass, "泡泡全部消除，历练通过！"},
    EndCase{"NoCellFound", LevelResult::FailToFindNode, "泡泡找不到停靠的位置了"},
    EndCase{"BottomLineReached", LevelResult::FailToMoveDown, "泡泡碰到了底线"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the screen's camera canvas hiding the stage (the bubbles are world
// sprites drawn under it) or the result panel not covering the play. Set
// HS_BUBBLE_SHOTS to a folder to also keep the frames as pictures.
TEST_F(BubbleGame, TheStageShowsThroughTheScreenAndThePanelCoversIt) {
    EnterBubbleScene();
    Renderer* r = engine->Get<Renderer>();
    ASSERT_NE(r, nullptr);
    const char* shots = std::getenv("HS_BUBBLE_SHOTS");
    auto keep = [&](const char* name) { if (shots) r->SaveScreenshot((fs::path(shots) / name).string()); };
    auto pixelAtWorld = [&](Vec2 w) { const Vec2 c = r->camera.WorldToCanvas(w); return r->ReadPixel(c.x, c.y); };
    auto differ = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.15f; };
    // Aim at the wall and hold, so the guide shows too.
    WaitingBubble* w = Screen()->m_waitingBubble;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return w->gameObject().ActiveInHierarchy(); }));
    const Vec2 p = ScreenPointOf(w->gameObject());
    Press(p);
    Move(p + Vec2{-40, 40});
    Move(p + Vec2{-200, 300});
    const Color bubble = pixelAtWorld(Manager()->Node(0, 6)->AnchorPos);
    const Color empty = pixelAtWorld(Manager()->Node(5, 6)->AnchorPos);
    EXPECT_TRUE(differ(bubble, empty)) << "row 0 looks like the empty stage";
    keep("bubble_aim.png");
    Release(p + Vec2{-200, 300});
    app->StepSeconds(2);
    keep("bubble_play.png");
    Manager()->gameTime = 0.05f;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); }));
    app->Step(5);
    // The card's cream fill lies over the middle of the stage.
    const Color covered = pixelAtWorld(Manager()->Node(3, 6)->AnchorPos);
    EXPECT_FALSE(differ(covered, Color::FromHex("#fff7ea"))) << covered.r << " " << covered.g << " " << covered.b;
    keep("bubble_over.png");
    if (!shots) return;
    // For the pictures only: a game played in a hurry, held mid-aim after a few shots,
    // until it ends early.
    Tap(Screen()->m_gameOverPanel->m_againBtn->gameObject());
    app->Step(2);
    const float pulls[] = {-220, 140, -60, 260, 30, -300, 180, -120, 90, -20};
    for (int shot = 0; shot < 200 && !Manager()->gameOver; ++shot) {
        if (shot == 8 && app->UpdateUntil(120, [&] { return w->InHand(); })) {
            const Vec2 q = ScreenPointOf(w->gameObject());
            Press(q);
            Move(q + Vec2{-30, 40});
            Move(q + Vec2{-90, 300});
            keep("bubble_midplay.png");
            Release(q + Vec2{-90, 300});
            continue;
        }
        Shoot(pulls[shot % 10]);
    }
    app->UpdateUntil(120, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); });
    app->StepSeconds(0.5f);
    keep("bubble_over_early.png");
}

// Guards against the again button keeping anything of the old game, and against a
// second finished game not counting (a score of 0 counts too).
TEST_F(BubbleGame, AgainStartsAFreshGameAndEachGameCounts) {
    EnterBubbleScene();
    Manager()->gameTime = 0.05f;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); }));
    EXPECT_EQ(BubbleGamesDone(), 1);
    EXPECT_EQ(Screen()->m_gameOverPanel->m_scoreText->Text(), "0");
    Tap(Screen()->m_gameOverPanel->m_againBtn->gameObject());
    app->Step(2);
    EXPECT_FALSE(Screen()->GameOverPanelObject->ActiveSelf());
    EXPECT_FALSE(Manager()->gameOver);
    EXPECT_EQ(Manager()->FlyCount, 0);
    EXPECT_EQ(Manager()->playerScore, 0);
    EXPECT_EQ(Screen()->PlayerScoreText->Text(), "0");
    EXPECT_EQ(Manager()->StageBubbleObjectCount(), StartingBubbles(*Manager()));
    EXPECT_GT(Manager()->gameTime, 59.9f);
    ASSERT_TRUE(Shoot(100));
    Manager()->gameTime = 0.05f;
    ASSERT_TRUE(app->UpdateUntil(60, [&] { return Screen()->GameOverPanelObject->ActiveSelf(); }));
    EXPECT_EQ(BubbleGamesDone(), 2);
}

// Guards against pause letting the clock run, or continue not giving the game back.
TEST_F(BubbleGame, PauseStopsTheClockAndContinueResumesIt) {
    EnterBubbleScene();
    app->StepSeconds(1);
    Tap(Screen()->m_pauseBtn->gameObject());
    ASSERT_TRUE(Screen()->PausePanelObject->ActiveSelf());
    EXPECT_TRUE(Manager()->m_Pause);
    const float t = Manager()->gameTime;
    app->StepSeconds(5);
    EXPECT_FLOAT_EQ(Manager()->gameTime, t);
    Tap(Screen()->m_pausePanel->m_continueBtn->gameObject());
    EXPECT_FALSE(Screen()->PausePanelObject->ActiveSelf());
    app->StepSeconds(1);
    EXPECT_LT(Manager()->gameTime, t - 0.9f);
}

// Guards against leaving not reaching the main scene, and against a second visit
// stepping the new manager before its screen is open.
TEST_F(BubbleGame, ExitLeavesForTheMainSceneAndASecondVisitWaitsForTheScreen) {
    EnterBubbleScene();
    Tap(Screen()->m_pauseBtn->gameObject());
    Tap(Screen()->m_pausePanel->m_exitBtn->gameObject());
    app->Step(2);
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), 1);
    EXPECT_FALSE(engine->procedures.IsCurrent<ProcedureBubbleGameScene>());
    ASSERT_TRUE(app->UpdateUntil(900, [&] { return !engine->procedures.IsCurrent<ProcedureChangeScene>(); }));

    engine->procedures.SetData("NextSceneId", 4);
    engine->procedures.ChangeState<ProcedureChangeScene>();
    ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<ProcedureBubbleGameScene>(); }));
    EXPECT_FALSE(Proc()->m_isReady);
    BubbleGameManager* fresh = Manager();
    ASSERT_NE(fresh, nullptr);
    app->Step();
    if (!Proc()->m_isReady) { EXPECT_FLOAT_EQ(fresh->gameTime, 60); }
    ASSERT_TRUE(app->UpdateUntil(120, [&] { return Proc()->m_isReady; }));
    EXPECT_EQ(fresh->StageBubbleObjectCount(), StartingBubbles(*fresh));
    EXPECT_FALSE(Screen()->GameOverPanelObject->ActiveSelf());
    EXPECT_FALSE(Screen()->PausePanelObject->ActiveSelf());
}

// Guards against a screen kept in the form pool driving the game of an earlier visit:
// leaving unbinds it, and on the next visit its controls reach the new manager.
TEST_F(BubbleGame, ASecondVisitsControlsDriveTheSecondVisitsGame) {
    EnterBubbleScene();
    const Handle<BubbleGameUILogic> first = Screen();
    EXPECT_EQ(first->Game(), Manager());
    Tap(first->m_pauseBtn->gameObject());
    Tap(first->m_pausePanel->m_exitBtn->gameObject());
    ASSERT_TRUE(app->UpdateUntil(900, [&] { return !engine->procedures.IsCurrent<ProcedureBubbleGameScene>() &&
                                                   !engine->procedures.IsCurrent<ProcedureChangeScene>(); }));
    if (first) {
        EXPECT_EQ(first->Game(), nullptr) << "the pooled screen still names the old game";
    }

    EnterBubbleScene();
    BubbleGameManager* fresh = Manager();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Screen()->Game(), fresh);
    ASSERT_TRUE(Shoot(60));
    EXPECT_EQ(fresh->FlyCount, 1);
    Tap(Screen()->m_pauseBtn->gameObject());
    EXPECT_TRUE(fresh->m_Pause);
}

// Guards against a scene without a manager crashing the procedure.
TEST_F(BubbleGame, NoManagerInTheSceneIsLoggedAndNothingStarts) {
    engine->procedures.ChangeState<ProcedureBubbleGameScene>();  // the login scene has no manager
    app->Step(30);
    EXPECT_TRUE(log.Has(LogLevel::Error, "泡泡游戏管理器为空"));
    EXPECT_FALSE(Proc()->m_isReady);
}

// Guards against a switch of apps mid-shot eating the round: leaving opens the pause
// panel as the pause button does, nothing flies or counts down while away, and the
// player resumes from the panel.
TEST_F(BubbleGame, LeavingMidRoundOpensThePausePanel) {
    EnterBubbleScene();
    ASSERT_TRUE(Shoot(-80));
    app->Step(2);
    const float left = Manager()->gameTime;
    engine->SetInBackground(true);
    app->Step();
    EXPECT_TRUE(Manager()->m_Pause);
    EXPECT_TRUE(Screen()->PausePanelObject->ActiveInHierarchy());
    app->StepSeconds(20);
    engine->SetInBackground(false);
    app->StepSeconds(2);
    EXPECT_TRUE(Screen()->PausePanelObject->ActiveInHierarchy());
    EXPECT_EQ(Manager()->gameTime, left);
    Tap(Screen()->m_pausePanel->m_continueBtn->gameObject());
    app->StepSeconds(1);
    EXPECT_FALSE(Manager()->m_Pause);
    EXPECT_LT(Manager()->gameTime, left - 0.5f);
}

} // namespace
