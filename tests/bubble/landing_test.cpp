#include "bubble_fixture.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <ostream>

using namespace bubbletest;

namespace {

// Guards against shots flying through the real scene (walls, top boundary, kinematic
// stage bubbles) coming to rest on the wrong free cell.
struct ShotCase { const char* name; std::vector<std::string> stage; Vec2 from, dir; int row, col; };
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }
class Shots : public BubbleFixture, public ::testing::WithParamInterface<ShotCase> {};
TEST_P(Shots, LandOnTheFreeCellBesideWhatTheyHit) {
    const ShotCase& k = GetParam();
    SetStage(k.stage);
    const auto before = manager->StageBubbleObjectCount();
    ASSERT_TRUE(ShootAndLand(BubbType::Purple, k.dir, k.from));
    StageNode* n = manager->Node(k.row, k.col);
    EXPECT_EQ(n->BubbType, BubbType::Purple) << "expected at (" << k.row << "," << k.col << ")\n"
                                             << ::testing::PrintToString(Picture());
    EXPECT_EQ(manager->StageBubbleObjectCount(), before + 1);
    EXPECT_EQ(manager->FlyCount, 1);
    // The fine step is only for the flight.
    EXPECT_FLOAT_EQ(physics->FixedDeltaTime(), 0.02f);
}
INSTANTIATE_TEST_SUITE_P(Bubble, Shots, ::testing::Values(
    ShotCase{"StraightUpRightOfCentre", {"OOOOOOOOOOOOO"}, {0.3f, -8}, {0, 1}, 1, 6},
    ShotCase{"StraightUpLeftOfCentre", {"OOOOOOOOOOOOO"}, {-0.3f, -8}, {0, 1}, 1, 5},
    // Dead centre: 0.52 from both cells below; the earlier neighbour (down-left) wins.
    ShotCase{"StraightUpDeadCentre", {"OOOOOOOOOOOOO"}, {0, -8}, {0, 1}, 1, 5},
    ShotCase{"OpenTopEdge", {"OOOOO"}, {3.0f, -8}, {0, 1}, 0, 9},
    // Grazes the right wall low down, mirrors, and reaches the top boundary near x = 3.7.
    ShotCase{"OffTheWallToTheTop", {"OOOO"}, {0, -8}, {1, 1.5f}, 0, 10},
    // Touches the wall this high up: counts as the top boundary.
    ShotCase{"WallNearTheTopCountsAsTop", {"OOOO"}, {0, -8}, {6, 12.5f}, 0, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a shot at the preview direction (0, 0) hanging in the air for ever
// with the physics step left divided.
TEST_F(BubbleFixture, ShotWithNoAimGoesStraightUp) {
    SetStage({"OOOOOOOOOOOOO"});
    ASSERT_TRUE(ShootAndLand(BubbType::Red, {0, 0}, {0.3f, -8}));
    EXPECT_EQ(manager->Node(1, 6)->BubbType, BubbType::Red);
    EXPECT_FLOAT_EQ(physics->FixedDeltaTime(), 0.02f);
}

// The flying bubble's own rule on contact, told a made-up collision.
Collision2D Contact(GameObject* other, BodyType kind, Vec2 point) {
    Collision2D c;
    c.gameObject = other;
    c.otherBodyType = kind;
    c.contacts.push_back({point, {0, -1}});
    return c;
}
StageBubble* BubbleOn(BubbleGameManager& m, StageNode* n) {
    for (StageBubble* b : m.StageBubbles())
        if (b->StageNode.get() == n) return b;
    return nullptr;
}

// Guards against the tie-break between equally near free cells not following the
// neighbour order (up-left before up-right).
TEST_F(BubbleFixture, EquallyNearFreeCellsGoToTheEarlierNeighbour) {
    for (bool upLeftTaken : {false, true}) {
        SetStage({"GGGGGGGGGGGGG", upLeftTaken ? "BBBBB" : "BBBB.", "....OR"});
        StageNode* struck = manager->Node(2, 5);
        StageNode* ul = manager->Node(1, 4);
        StageNode* ur = manager->Node(1, 5);
        ASSERT_EQ(struck->GetUpLeft(), ul);
        ASSERT_EQ(struck->GetUpRight(), ur);
        FlyBubble* fly = nullptr;
        manager->SpawnFlyBubble(BubbType::Purple, {0, 1}, {0, -8});
        fly = manager->GetFlyBubble();
        fly->Land();
        fly->gameObject().SetPosition({struck->AnchorPos.x, ul->AnchorPos.y});  // 0.5 from both
        const Vec2 c = struck->AnchorPos + Vec2{0, 0.5f};
        manager->OnCollideStageBubble(Contact(&BubbleOn(*manager, struck)->gameObject(), BodyType::Kinematic, c), *fly);
        EXPECT_EQ((upLeftTaken ? ur : ul)->BubbType, BubbType::Purple) << upLeftTaken;
        if (!upLeftTaken) { EXPECT_EQ(ur->BubbType, BubbType::Empty); }
    }
}

// Guards against a wild shot landing beside a bubble keeping its wild type, and
// against a bubble that struck with no free cell near it being placed anyway.
TEST_F(BubbleFixture, LandingBesideABubbleTakesItsColourOrFails) {
    SetStage({"GGGGGGGGGGGGG", ".R"});
    manager->SpawnFlyBubble(BubbType::Colorful, {0, 1}, {0, -8});
    FlyBubble* fly = manager->GetFlyBubble();
    fly->Land();
    StageNode* struck = manager->Node(1, 1);
    fly->gameObject().SetPosition(struck->AnchorPos + Vec2{0.5f, -0.85f});  // right below, toward (2,2)
    manager->OnCollideStageBubble(Contact(&BubbleOn(*manager, struck)->gameObject(), BodyType::Kinematic,
                                          struck->AnchorPos + Vec2{0.25f, -0.43f}), *fly);
    EXPECT_EQ(manager->Node(2, 2)->BubbType, BubbType::Red);
    EXPECT_EQ(manager->Node(1, 1)->ParentNode, manager->Node(2, 2)->ParentNode);  // one red pair

    // Far from every free neighbour: no cell, the level ends.
    LogCapture log;
    fly->gameObject().SetPosition({0, -8});
    StageNode* g = manager->Node(0, 6);
    manager->OnCollideStageBubble(Contact(&BubbleOn(*manager, g)->gameObject(), BodyType::Kinematic, g->AnchorPos), *fly);
    app->Step();
    EXPECT_TRUE(log.Has(LogLevel::Info, "查找节点失败"));
    EXPECT_FLOAT_EQ(manager->gameTime, 0);
}

// Guards against a top-boundary landing placing a bubble when row 0 is full, or
// choosing a cell other than the nearest free one of row 0.
TEST_F(BubbleFixture, TopBoundaryTakesTheNearestFreeCellOfRowZero) {
    SetStage({"OOOOOOOOOOOOO"});
    manager->SpawnFlyBubble(BubbType::Blue, {0, 1}, {0, -8});
    FlyBubble* fly = manager->GetFlyBubble();
    fly->Land();
    LogCapture log;
    GameObject* top = engine->world.Find("BubbleGameManager/Walls/TopEdge");
    ASSERT_NE(top, nullptr);
    manager->OnCollideStageTopEdge(Contact(top, BodyType::Static, {2.2f, 5}), *fly);
    app->Step();
    EXPECT_TRUE(log.Has(LogLevel::Info, "查找节点失败"));
    EXPECT_EQ(Picture(), std::vector<std::string>{"OOOOOOOOOOOOO"});

    SetStage({"OOOOOO..OO"});
    manager->OnCollideStageTopEdge(Contact(top, BodyType::Static, {2.2f, 5}), *fly);
    EXPECT_EQ(Picture()[0], "OOOOOO.BOO");  // x = 1 is nearer to 2.2 than x = 0
}

// Guards against wiped bubbles blocking shots while they fade: a shot sent straight
// through where they stood must pass them and rest in a real cell (here the freed cell
// of row 0 at the top boundary), not beside a cell that is already free, hanging in
// the air or ending the game with no cell found.
TEST_F(BubbleFixture, AShotRightAfterAWipePassesTheFadingBubbles) {
    SetStage({"OOOOORRROOOOO", "OOOO...OOOOO"});
    ASSERT_EQ(Land(1, 5, BubbType::Red), 4);
    LogCapture log;
    ASSERT_TRUE(ShootAndLand(BubbType::Blue, {0, 1}, {0, -8}));
    EXPECT_EQ(manager->LastLandingRow, 0);
    EXPECT_EQ(manager->LastLandingCol, 6);
    EXPECT_EQ(Picture()[0], "OOOOO.B.OOOOO");
    app->Step(2);
    EXPECT_FALSE(log.Has(LogLevel::Info, "查找节点失败"));
    EXPECT_FALSE(manager->EndResult().has_value());
    // The fading ones were still there, just out of the way.
    std::size_t fading = 0;
    for (StageBubble* b : manager->StageBubbles()) fading += b->Wiping() ? 1 : 0;
    EXPECT_EQ(fading, 4u);
}

// Guards against a second contact in the same step placing the bubble twice.
TEST_F(BubbleFixture, OnlyTheFirstContactOfAFlightLands) {
    SetStage({"OOOOOOOOOOOOO"});
    manager->SpawnFlyBubble(BubbType::Blue, {0, 1}, {0.5f, 3.55f});  // touching (0,6) and (0,7) at once
    app->UpdateUntil(30, [&] { return !manager->GetFlyBubble()->Flying(); });
    int blues = 0;
    for (auto& row : manager->NodeData().Rows)
        for (auto& n : row) blues += n->BubbType == BubbType::Blue ? 1 : 0;
    EXPECT_EQ(blues, 1);
    EXPECT_EQ(manager->FlyCount, 1);
}

} // namespace
