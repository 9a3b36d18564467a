// Help for a stuck player: the hint after a while without a move, and the reshuffle of
// a board that has no move at all.
#include "GameFixture.h"
#include "Match3Fixture.h"

#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

using namespace m3test;

namespace {

// The board stepped every frame as its procedure does, with the hint's outline in the scene.
class Help : public Match3Test {
protected:
    hs::LineRenderer* mark = nullptr;
    void SetUp() override {
        Match3Test::SetUp();
        if (!engine->world.Registry().Has("LineRenderer")) engine->world.Registry().Register<hs::LineRenderer>("LineRenderer");
        hs::GameObject* o = engine->world.Instantiate(json{{"name", "MoveHint"}, {"components", {{{"type", "LineRenderer"}}}}});
        mark = o->GetComponent<hs::LineRenderer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Step();
            board->UpdateUtil();
        }
    }
    std::map<ColorType, int> Colours() const {
        std::map<ColorType, int> n;
        for (int x = 0; x < board->xColumn; ++x)
            for (int y = 0; y < board->yRow; ++y)
                if (hs::GameSweet* s = board->GetSweet(x, y); s && s->CanColor()) ++n[s->ColoredComponent()->Color()];
        return n;
    }
    bool AnyMatch() const {
        for (int x = 0; x < board->xColumn; ++x)
            for (int y = 0; y < board->yRow; ++y)
                if (!board->MatchSweets(board->GetSweet(x, y), x, y).empty()) return true;
        return false;
    }
};

// Every colour sits two cells from its kind in rows and columns: no swap can line up three.
const std::vector<std::string> kStuck = {"YPYPY", "RBRBR", "YPYPY", "RBRBR", "YPYPY"};

// Guards against the hint coming too early, showing a swap that clears nothing, not
// showing at all, or staying up after the player moves.
TEST_F(Help, AfterFiveIdleSecondsAGentleHintShowsOneLegalSwap) {
    Lay({"RBYPG", "GYRBP", "BRGRY", "PGBYB", "YPGBR"});
    ASSERT_FALSE(AnyMatch());
    ASSERT_TRUE(board->FindLegalSwap().has_value());
    ASSERT_TRUE(board->Settled());
    Frames(60 * 4);
    EXPECT_FALSE(board->ShownHint().has_value()) << "hint before 5 s";
    EXPECT_EQ(mark->PositionCount(), 0);
    Frames(60 * 1 + 2);
    const auto hint = board->ShownHint();
    ASSERT_TRUE(hint.has_value());
    // An outline round exactly the two cells.
    ASSERT_EQ(mark->PositionCount(), 5);
    const hs::Vec2 a = board->CorrectPositon(hint->x1, hint->y1), b = board->CorrectPositon(hint->x2, hint->y2);
    EXPECT_FLOAT_EQ(mark->points[0].x, std::min(a.x, b.x) - 0.5f);
    EXPECT_FLOAT_EQ(mark->points[2].y, std::max(a.y, b.y) + 0.5f);
    EXPECT_GT(mark->color.a, 0.1f);
    EXPECT_EQ(std::abs(hint->x1 - hint->x2) + std::abs(hint->y1 - hint->y2), 1);

    // The hinted swap really clears; the hint goes with the move.
    Swap(hint->x1, hint->y1, hint->x2, hint->y2);
    int holes = 0;
    for (const std::string& row : Picture()) holes += static_cast<int>(std::count(row.begin(), row.end(), '.'));
    EXPECT_GE(holes, 3) << "the hinted swap cleared nothing";
    Frames(1);
    EXPECT_FALSE(board->ShownHint().has_value());
    EXPECT_EQ(mark->PositionCount(), 0);
}

// Guards against a board without a legal move waiting for ever (or reshuffling into a
// board that matches by itself, loses colours, or is stuck again), and against a board
// that has a move being reshuffled.
TEST_F(Help, ABoardWithNoLegalMoveIsReshuffledIntoOneThatHasOne) {
    Lay(kStuck);
    ASSERT_FALSE(board->FindLegalSwap().has_value());
    const auto colours = Colours();
    Frames(1);
    EXPECT_EQ(board->ReshuffleCount(), 1);
    EXPECT_TRUE(board->FindLegalSwap().has_value());
    EXPECT_FALSE(AnyMatch());
    EXPECT_EQ(Colours(), colours);
    ExpectConsistent();
    // The looks follow the new colours.
    for (int x = 0; x < board->xColumn; ++x)
        for (int y = 0; y < board->yRow; ++y) {
            hs::GameSweet* s = board->GetSweet(x, y);
            std::vector<std::string> looks;
            for (const auto& k : s->gameObject().Children())
                if (!k->IsDestroyed()) looks.push_back(k->Name());
            EXPECT_EQ(looks, std::vector<std::string>{std::string("Look_") + ToString(s->ColoredComponent()->Color())});
        }
    Frames(60);
    EXPECT_EQ(board->ReshuffleCount(), 1);
}

// Guards against a board that no deal can help (one row of three never has a move)
// being left matching and still: whatever the last deal, it either matches nothing or
// a fill is on its way to clear it.
TEST_F(Help, AHopelessBoardIsNeverLeftMatchingAndStill) {
    Lay({"YPY"});
    int matchingDeals = 0;
    for (int round = 0; round < 300 && matchingDeals < 3; ++round) {
        EXPECT_FALSE(board->Reshuffle());
        if (AnyMatch()) {
            ++matchingDeals;
            EXPECT_FALSE(board->Settled()) << ::testing::PrintToString(Picture());
            app->StepSeconds(1);  // the fill clears and refills it
        }
        app->Step(1);  // the old looks leave
    }
    EXPECT_GT(matchingDeals, 0) << "no deal ever matched: the case went untested";
}

// Guards against the hint or the reshuffle acting while sweets still fall.
TEST_F(Help, NothingHappensWhileTheBoardIsFilling) {
    MakeBoard(5, 5);
    board->StartUtil();
    EXPECT_FALSE(board->Settled());
    for (int i = 0; i < 20 && !board->Settled(); ++i) {
        Frames(1);
        EXPECT_EQ(board->ReshuffleCount(), 0);
    }
    EXPECT_FALSE(board->ShownHint().has_value());
}

} // namespace

namespace {

using Match3Help = m3game::Match3Game;

// Guards against the reshuffle happening silently: the player reads why the board changed.
TEST_F(Match3Help, AReshuffleIsAnnouncedOnTheScreen) {
    ASSERT_TRUE(app->UpdateUntil(600, [&] { return board->Settled(); }));
    for (int x = 0; x < board->xColumn; ++x)
        for (int y = 0; y < board->yRow; ++y) {
            hs::GameSweet* s = board->GetSweet(x, y);
            ASSERT_TRUE(s && s->CanColor());
            const char c = kStuck[static_cast<std::size_t>(y % 2)][static_cast<std::size_t>(x % 2)];
            s->ColoredComponent()->SetColor(static_cast<ColorType>(std::strchr(kLetters, c) - kLetters));
        }
    ASSERT_FALSE(board->FindLegalSwap().has_value());
    board->NoteBoardChanged();
    app->Step(2);
    EXPECT_EQ(board->ReshuffleCount(), 1);
    ASSERT_NE(ui->Notice, nullptr);
    EXPECT_TRUE(ui->Notice->ActiveInHierarchy());
    EXPECT_EQ(ui->NoticeText->Text(), "没有可以交换的糖果了，重新洗牌！");
    if (const char* shots = std::getenv("HS_MATCH3_SHOTS"))  // a picture, on request
        engine->Get<hs::Renderer>()->SaveScreenshot((std::filesystem::path(shots) / "match3_reshuffle.png").string());
    app->StepSeconds(hs::LinkGameUILogic::NoticeSeconds + 0.1f);
    EXPECT_FALSE(ui->Notice->ActiveInHierarchy());
}

} // namespace
