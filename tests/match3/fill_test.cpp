// Filling the board: straight and diagonal falls, the top-row refill, moves, the fill routine.
#include "Match3Fixture.h"

#include <ostream>
#include <set>

namespace m3test {
namespace {

std::string Join(const std::vector<std::string>& rows) {
    std::string s;
    for (auto& r : rows) s += r + "/";
    return s;
}

struct FillCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;  // after one fill step; '+' is a fresh refill
    bool filled;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillStep : public Match3Test, public ::testing::WithParamInterface<FillCase> {};

// Guards the order of the falling pass (bottom-up, left-right), the left-first diagonal
// rule, shading only by a blocker and the refill of the top row.
TEST_P(FillStep, OneStepMovesSweetsAsTheRulesSay) {
    const FillCase& c = GetParam();
    Lay(c.before);
    EXPECT_EQ(board->Fill(), c.filled);
    EXPECT_TRUE(Like(Picture(), c.after)) << Join(Picture()) << " wanted " << Join(c.after);
    ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Board, FillStep,
    ::testing::Values(
        FillCase{"WholeColumnMovesDownOneRow", {"R.G", "Y.B", "..."}, {"+++", "R.G", "Y.B"}, true},
        FillCase{"SingleRowOnlyRefills", {"R.Y."}, {"R+Y+"}, true},
        FillCase{"FullBoardDoesNothing", {"RY", "BG"}, {"RY", "BG"}, false},
        FillCase{"DiagonalIntoHoleShadedByBarrierLeftFirst", {"PGP", "#R#", ".B."}, {"P+P", "#G#", "RB."}, true},
        FillCase{"BarrierShadesAcrossEmptyCells", {"#G", ".P", ".R", ".B"}, {"#+", ".G", ".P", "RB"}, true},
        FillCase{"HoleOpenToTheTopIsLeftToFillStraight", {"R.G", "B.K"}, {"R+G", "B.K"}, true},
        FillCase{"BarrierNeverFalls", {"#", "."}, {"#", "."}, false},
        FillCase{"MovableSweetAboveHoleBlocksDiagonal", {"GB", ".R", ".K"}, {"+B", "GR", ".K"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards a sweet that cannot move changing its cell.
TEST_F(Match3Test, BarrierKeepsItsCell) {
    Lay({"#", "."});
    hs::GameSweet* barrier = board->GetSweet(0, 0);
    for (int i = 0; i < 3; ++i) board->Fill();
    barrier->SetX(5);
    barrier->SetY(5);
    EXPECT_EQ(board->GetSweet(0, 0), barrier);
    EXPECT_EQ(barrier->X(), 0);
    EXPECT_EQ(barrier->Y(), 0);
}

// Guards the refill starting anywhere but one row above the board, or its cell lagging.
TEST_F(Match3Test, RefillStartsAboveTheBoardAndIsInRowZeroAtOnce) {
    Lay({".", "R"});
    board->Fill();
    hs::GameSweet* s = board->GetSweet(0, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), SweetsType::NORMAL);
    EXPECT_EQ(s->Y(), 0);
    EXPECT_EQ(s->gameObject().Position(), board->CorrectPositon(0, -1));
    app->StepSeconds(0.2f);
    EXPECT_EQ(s->gameObject().Position(), board->CorrectPositon(0, 0));
}

// Guards the picture jumping, overshooting, or a newer move not taking over from where
// the older one stopped.
TEST_F(Match3Test, MoveGlidesAndANewerMoveTakesOver) {
    Lay({"R..."});
    hs::GameSweet* s = board->GetSweet(0, 0);
    const hs::Vec2 a = board->CorrectPositon(0, 0), b = board->CorrectPositon(1, 0), c = board->CorrectPositon(3, 0);
    s->MovedComponent()->Move(1, 0, 1.0f);
    EXPECT_EQ(s->X(), 1);  // the cell changes at once
    EXPECT_EQ(s->gameObject().Position(), a);
    app->StepSeconds(0.5f);
    const hs::Vec2 mid = s->gameObject().Position();
    EXPECT_GT(mid.x, a.x + 0.3f);
    EXPECT_LT(mid.x, b.x - 0.3f);
    s->MovedComponent()->Move(3, 0, 1.0f);
    app->Step(1);
    EXPECT_NEAR(s->gameObject().Position().x, mid.x, 0.05f);
    app->StepSeconds(1.1f);
    EXPECT_EQ(s->gameObject().Position(), c);
    s->MovedComponent()->Move(0, 0, 0);
    EXPECT_EQ(s->gameObject().Position(), a);
}

// Guards cell geometry: one unit apart around the board position, rows growing down.
TEST_F(Match3Test, CellsLieOneUnitApartAroundTheBoard) {
    MakeBoard(4, 6);
    board->gameObject().SetPosition({2, -1});
    EXPECT_EQ(board->CorrectPositon(0, 0), (hs::Vec2{0, 2}));
    EXPECT_EQ(board->CorrectPositon(3, 5), (hs::Vec2{3, -3}));
    EXPECT_EQ(board->CorrectPositon(1, -1), (hs::Vec2{1, 3}));
}

// Guards refills drawing ANY (or anything outside the six looks).
TEST_F(Match3Test, RefillColoursStayWithinTheLookList) {
    MakeBoard(6, 1);
    std::set<ColorType> seen;
    for (int round = 0; round < 40; ++round) {
        board->SetUpGrid();
        board->Fill();
        for (int x = 0; x < 6; ++x) seen.insert(board->GetSweet(x, 0)->ColoredComponent()->Color());
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.count(ColorType::ANY), 0u);
}

// Guards the look map taking a later duplicate, or NumColors counting distinct colours.
TEST_F(Match3Test, DuplicateColourCountsTwiceButShowsTheFirstLook) {
    json looks = {{{"color", "RED"}, {"look", {{"name", "First"}}}},
                  {{"color", "RED"}, {"look", {{"name", "Second"}}}},
                  {{"color", "BLUE"}, {"look", {{"name", "Blue"}}}}};
    json node = {{"name", "S"}, {"components", {{{"type", "GameSweet"}}, {{"type", "ColorSweet"}, {"colorSprites", looks}}}}};
    hs::GameObject* o = engine->world.Instantiate(node);
    auto* cs = o->GetComponent<hs::ColorSweet>();
    EXPECT_EQ(cs->NumColors(), 3);
    cs->SetColor(ColorType::RED);
    ASSERT_EQ(o->ChildCount(), 1u);
    EXPECT_EQ(o->Child(0)->Name(), "First");
    cs->SetColor(ColorType::GREEN);  // no look: only the value changes
    EXPECT_EQ(cs->Color(), ColorType::GREEN);
    EXPECT_FALSE(o->Child(0)->IsDestroyed());
}

// Guards set-up starting with anything but holes, and the fill routine stopping before
// the board is full and free of matches.
TEST_F(Match3Test, StartFillsTheBoardAndClearsItsOwnMatches) {
    MakeBoard(9, 9);
    board->StartUtil();
    EXPECT_EQ(Picture(), std::vector<std::string>(9, "........."));
    app->StepSeconds(12);
    EXPECT_FALSE(board->Fill());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            hs::GameSweet* s = board->GetSweet(x, y);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Type(), SweetsType::NORMAL);
            EXPECT_TRUE(board->MatchSweets(s, x, y).empty()) << x << "," << y;
            EXPECT_EQ(s->gameObject().Position(), board->CorrectPositon(x, y));
        }
    ExpectConsistent();
}

// Guards a template list whose later entry of a kind overrides the first.
TEST_F(Match3Test, FirstTemplateOfAKindCounts) {
    json prefabs = Prefabs();
    prefabs.insert(prefabs.begin(), json{{"type", "NORMAL"}, {"prefab", {{"name", "Plain"}, {"components", {{{"type", "GameSweet"}}}}}}});
    Lay({"."}, {{"sweetPrefabs", prefabs}});
    board->Fill();
    EXPECT_EQ(board->GetSweet(0, 0)->gameObject().Name(), "Plain");
}

} // namespace
} // namespace m3test

namespace m3test {
namespace {

// Guards bad scene settings crashing the board or being taken as they are.
TEST_F(Match3Test, BadSettingsAreRefusedAndTheBoardStillRuns) {
    hs::LogCapture log;
    json prefabs = json::array({{{"type", "NORMAL"}, {"prefab", "Assets/Res/Prefabs/match3/NoSuchSweet.json"}},
                                {{"type", "SPARKLY"}, {"prefab", json::object()}},
                                {{"type", 6}, {"prefab", json::object()}},
                                {{"type", "EMPTY"}, {"prefab", 42}},
                                "not an entry"});
    MakeBoard(3, 3, {{"xColumn", "wide"}, {"yRow", -2}, {"fillTime", -1}, {"sweetPrefabs", prefabs}});
    EXPECT_EQ(board->xColumn, 9);
    EXPECT_EQ(board->yRow, 9);
    EXPECT_FLOAT_EQ(board->fillTime, 0.1f);
    EXPECT_EQ(board->PrefabOf(SweetsType::NORMAL), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchSweet.json"));
    board->StartUtil();
    app->StepSeconds(2);
    // Every cell still holds a sweet (bare ones stand in), and one error per kind.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) ASSERT_NE(board->GetSweet(x, y), nullptr);
    EXPECT_EQ(log.Count(hs::LogLevel::Error, "LinkGameManager: no sweet template for EMPTY."), 1);
}

} // namespace
} // namespace m3test

namespace m3test {
namespace {

// Guards the shared look lists: a template whose text changed (or a new one made where an
// old one was) must not hand out the old looks.
TEST_F(Match3Test, LooksFollowTheTemplateText) {
    json node = {{"name", "S"}, {"components", {{{"type", "GameSweet"}},
        {{"type", "ColorSweet"}, {"colorSprites", {{{"color", "RED"}, {"look", {{"name", "Red1"}}}}}}}}}};
    hs::GameObject* a = engine->world.Instantiate(node);
    node["components"][1]["colorSprites"] = {{{"color", "RED"}, {"look", {{"name", "Red2"}}}},
                                             {{"color", "BLUE"}, {"look", {{"name", "Blue"}}}}};
    hs::GameObject* b = engine->world.Instantiate(node);
    hs::GameObject* c = engine->world.Instantiate(node);
    auto* ca = a->GetComponent<hs::ColorSweet>();
    auto* cb = b->GetComponent<hs::ColorSweet>();
    EXPECT_EQ(ca->NumColors(), 1);
    EXPECT_EQ(cb->NumColors(), 2);
    EXPECT_EQ(&cb->ColorSprites(), &c->GetComponent<hs::ColorSweet>()->ColorSprites());  // read once
    ca->SetColor(ColorType::RED);
    cb->SetColor(ColorType::RED);
    EXPECT_EQ(a->Child(0)->Name(), "Red1");
    EXPECT_EQ(b->Child(0)->Name(), "Red2");
}

} // namespace
} // namespace m3test
