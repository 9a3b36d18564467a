#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/sandbox.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;
using nlohmann::json;

namespace {

// Records what reaches it, and can act on the first contact the way game code does.
struct ContactProbe : Component, CollisionHandler2D {
    std::vector<Collision2D> enters, exits;
    std::vector<Collider2D*> triggerEnters;
    std::vector<Vec2> positionAtEnter;
    bool stopOnEnter = false;
    bool destroyOnEnter = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        enters.push_back(c);
        positionAtEnter.push_back(gameObject().Position());
        if (stopOnEnter) gameObject().GetComponent<Rigidbody2D>()->SetSimulated(false);
        if (destroyOnEnter) gameObject().world().Destroy(&gameObject());
    }
    void OnCollisionExit2D(const Collision2D& c) override { exits.push_back(c); }
    void OnTriggerEnter2D(Collider2D* other) override { triggerEnters.push_back(other); }
    const char* TypeName() const override { return "ContactProbe"; }
};

json Body(const char* name, Vec2 at, const char* type, json collider, json extra = json::object()) {
    json rb = {{"type", "Rigidbody2D"}, {"bodyType", type}, {"gravityScale", 0}};
    rb.update(extra);
    return {{"name", name}, {"position", {at.x, at.y}}, {"components", json::array({rb, collider, {{"type", "ContactProbe"}}})}};
}
json Circle(float r, json extra = json::object()) {
    json c = {{"type", "CircleCollider2D"}, {"radius", r}};
    c.update(extra);
    return c;
}

struct PhysicsTest : ::testing::Test {
    test::Sandbox dir{"physics"};
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<HeadlessApp> app;
    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        o.seed = 7;
        engine = std::make_unique<Engine>(o);
        physics = PhysicsWorld::Install(*engine);
        engine->world.Registry().Register<ContactProbe>("ContactProbe");
        app = std::make_unique<HeadlessApp>(*engine);
    }
    GameObject* Make(const json& node) { return engine->world.Instantiate(node); }
    ContactProbe* Probe(GameObject* o) { return o->GetComponent<ContactProbe>(); }
};

// Guards against body kinds being mixed up: gravity must move only dynamic bodies,
// velocity only non-static ones, and positions must come back to the objects.
struct KindCase { const char* name; const char* type; float gravityScale; Vec2 velocity; Vec2 expectedAfterOneSecond; };
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
class BodyKinds : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {};
TEST_P(BodyKinds, MoveAsTheirKindSays) {
    const KindCase& k = GetParam();
    physics->SetGravity({0, -10});
    GameObject* o = Make(Body("b", {0, 0}, k.type, Circle(0.5f),
                              {{"gravityScale", k.gravityScale}, {"velocity", {k.velocity.x, k.velocity.y}}}));
    app->StepSeconds(1.0f);
    EXPECT_NEAR(o->Position().x, k.expectedAfterOneSecond.x, 0.15f);
    EXPECT_NEAR(o->Position().y, k.expectedAfterOneSecond.y, 0.15f);
}
INSTANTIATE_TEST_SUITE_P(Physics, BodyKinds, ::testing::Values(
    KindCase{"StaticStaysPut", "Static", 1, {3, 0}, {0, 0}},
    KindCase{"KinematicIgnoresGravity", "Kinematic", 1, {3, 0}, {3, 0}},
    KindCase{"DynamicFalls", "Dynamic", 1, {0, 0}, {0, -5}},
    KindCase{"DynamicWithoutGravityCoasts", "Dynamic", 0, {2, 1}, {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the accumulator losing or inventing steps, and against a changed
// step length not being used from the next step on.
TEST_F(PhysicsTest, FixedStepsFollowTheAccumulatedTimeAndTheSettableStep) {
    EXPECT_FLOAT_EQ(physics->FixedDeltaTime(), 0.02f);
    app->Step(60);  // one second at 60 fps
    EXPECT_EQ(physics->StepCount(), 50u);
    physics->SetFixedDeltaTime(0.002f);
    const auto before = physics->StepCount();
    app->Step(6);  // 0.1 s
    EXPECT_NEAR(static_cast<double>(physics->StepCount() - before), 50.0, 1.0);
    physics->SetFixedDeltaTime(0);  // refused
    EXPECT_FLOAT_EQ(physics->FixedDeltaTime(), 0.002f);
}

// Guards against contacts being lost, delivered twice, delivered to the wrong side,
// or Box2D aborting because a handler stops its body in the middle of a step.
TEST_F(PhysicsTest, CollisionReachesBothSidesAfterTheStepWithPointsAndKinds) {
    GameObject* ball = Make(Body("ball", {0, 0}, "Dynamic", Circle(0.5f), {{"velocity", {10, 0}}}));
    GameObject* target = Make(Body("target", {3, 0}, "Kinematic", Circle(0.5f)));
    Probe(ball)->stopOnEnter = true;
    app->Step(60);
    ASSERT_EQ(Probe(ball)->enters.size(), 1u);
    ASSERT_EQ(Probe(target)->enters.size(), 1u);
    const Collision2D& c = Probe(ball)->enters[0];
    EXPECT_EQ(c.gameObject, target);
    EXPECT_EQ(c.otherBodyType, BodyType::Kinematic);
    EXPECT_EQ(Probe(target)->enters[0].otherBodyType, BodyType::Dynamic);
    ASSERT_EQ(c.contacts.size(), 1u);
    // Circles touch midway between their surfaces, on the line between the centres.
    EXPECT_NEAR(c.contacts[0].point.y, 0, 1e-4f);
    EXPECT_NEAR(c.contacts[0].point.x, (Probe(ball)->positionAtEnter[0].x + 3) / 2, 0.02f);
    EXPECT_NEAR(c.contacts[0].normal.x, -1, 1e-4f);  // pushes the ball back
    // Stopped in its own handler: it stays where it touched.
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->Body()->IsEnabled());
    EXPECT_NEAR(ball->Position().x, Probe(ball)->positionAtEnter[0].x, 1e-5f);
    EXPECT_GT(ball->Position().x, 1.8f);
}

// Guards against a sensor blocking, producing points, or being hit by rays.
TEST_F(PhysicsTest, SensorsReportTriggersOnlyAndRaysPassThem) {
    GameObject* ball = Make(Body("ball", {0, 0}, "Dynamic", Circle(0.5f), {{"velocity", {10, 0}}}));
    GameObject* zone = Make(Body("zone", {3, 0}, "Static", Circle(1.0f, {{"isTrigger", true}})));
    app->Step(60);
    EXPECT_EQ(Probe(ball)->enters.size(), 0u);
    ASSERT_EQ(Probe(ball)->triggerEnters.size(), 1u);
    EXPECT_EQ(&Probe(ball)->triggerEnters[0]->gameObject(), zone);
    EXPECT_GT(ball->Position().x, 8.0f);  // flew through
    EXPECT_FALSE(physics->Raycast({3, 5}, {0, -1}).hit);
}

// Guards against rays reporting the wrong point, normal or body kind, hitting
// bodies that are switched off, or misbehaving on a zero direction.
struct RayCase { const char* name; Vec2 origin; Vec2 dir; bool hit; Vec2 point; Vec2 normal; BodyType kind; };
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
class Rays : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};
TEST_P(Rays, ReportPointNormalAndKind) {
    // A wall (edge, implicit static body), a kinematic bubble, a box and a switched-off bubble.
    Make({{"name", "wall"}, {"position", {6.5, 0}},
          {"components", {{{"type", "EdgeCollider2D"}, {"points", {{0, -10}, {0, 5}}}}}}});
    Make(Body("bubble", {0, 3}, "Kinematic", Circle(0.5f)));
    Make(Body("box", {-4, 0}, "Static", {{"type", "BoxCollider2D"}, {"size", {2, 2}}}));
    Make(Body("off", {0, -3}, "Kinematic", Circle(0.5f), {{"simulated", false}}));
    const RayCase& r = GetParam();
    RaycastHit2D h = physics->Raycast(r.origin, r.dir);
    ASSERT_EQ(h.hit, r.hit);
    if (!r.hit) return;
    EXPECT_NEAR(h.point.x, r.point.x, 2e-3f);
    EXPECT_NEAR(h.point.y, r.point.y, 2e-3f);
    EXPECT_NEAR(h.normal.x, r.normal.x, 1e-3f);
    EXPECT_NEAR(h.normal.y, r.normal.y, 1e-3f);
    EXPECT_EQ(h.bodyType, r.kind);
    EXPECT_NEAR(h.distance, Vec2::Distance(r.origin, r.point), 2e-3f);
}
INSTANTIATE_TEST_SUITE_P(Physics, Rays, ::testing::Values(
    RayCase{"WallFromInside", {0, 0}, {1, 0}, true, {6.5f, 0}, {-1, 0}, BodyType::Static},
    RayCase{"WallFromOutsideTwoSided", {9, 1}, {-1, 0}, true, {6.5f, 1}, {1, 0}, BodyType::Static},
    RayCase{"KinematicBubble", {0, 0}, {0, 2}, true, {0, 2.5f}, {0, -1}, BodyType::Kinematic},
    RayCase{"StaticBox", {0, 0}, {-1, 0}, true, {-3, 0}, {1, 0}, BodyType::Static},
    RayCase{"SwitchedOffBodyIsNotThere", {0, -1}, {0, -1}, false, {}, {}, BodyType::Static},
    RayCase{"ZeroDirectionHitsNothing", {0, 0}, {0, 0}, false, {}, {}, BodyType::Static}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a swept circle being treated as a thin ray (stopping its centre on a
// surface instead of a radius away), missing what it only grazes, sticking to a wall it
// starts on while moving away, or hitting switched-off bodies.
struct CastCase { const char* name; Vec2 origin; Vec2 dir; bool hit; Vec2 centroid; Vec2 normal; BodyType kind; };
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }
class Casts : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {};
TEST_P(Casts, StopTheCircleWhereItFirstTouches) {
    Make({{"name", "wall"}, {"position", {6.5, 0}},
          {"components", {{{"type", "EdgeCollider2D"}, {"points", {{0, -10}, {0, 5}}}}}}});
    Make(Body("bubble", {0, 3}, "Kinematic", Circle(0.5f)));
    Make(Body("box", {-4, 0}, "Static", {{"type", "BoxCollider2D"}, {"size", {2, 2}}}));
    Make(Body("off", {0, -3}, "Kinematic", Circle(0.5f), {{"simulated", false}}));
    const CastCase& c = GetParam();
    const CircleCastHit2D h = physics->CircleCast(c.origin, 0.5f, c.dir);
    ASSERT_EQ(h.hit, c.hit);
    if (!c.hit) return;
    EXPECT_NEAR(h.centroid.x, c.centroid.x, 1e-2f);
    EXPECT_NEAR(h.centroid.y, c.centroid.y, 1e-2f);
    EXPECT_NEAR(h.normal.x, c.normal.x, 2e-2f);
    EXPECT_NEAR(h.normal.y, c.normal.y, 2e-2f);
    EXPECT_EQ(h.bodyType, c.kind);
    // The touching point lies a radius from the centre, against the normal.
    EXPECT_NEAR(Vec2::Distance(h.point, h.centroid), 0.5f, 1e-3f);
    EXPECT_NEAR(h.distance, Vec2::Distance(c.origin, c.centroid), 1e-2f);
}
INSTANTIATE_TEST_SUITE_P(Physics, Casts, ::testing::Values(
    CastCase{"WallStopsTheCentreARadiusShort", {0, 0}, {1, 0}, true, {6.0f, 0}, {-1, 0}, BodyType::Static},
    CastCase{"BubbleHeadOn", {0, 0}, {0, 1}, true, {0, 2.0f}, {0, -1}, BodyType::Kinematic},
    // A ray along x = 0.9 misses the bubble (radius 0.5); the circle still catches it.
    CastCase{"BubbleGrazedOffCentre", {0.9f, 0}, {0, 1}, true, {0.9f, 3 - 0.43589f}, {0.9f, -0.43589f}, BodyType::Kinematic},
    CastCase{"BoxThroughShapeCast", {0, 0}, {-1, 0}, true, {-2.5f, 0}, {1, 0}, BodyType::Static},
    // Touching the wall and moving away from it, as a cast after a bounce does.
    CastCase{"LeavesTheWallItStartsOn", {6.0f, 0}, {-1, 0}, true, {-2.5f, 0}, {1, 0}, BodyType::Static},
    CastCase{"SwitchedOffBodyIsNotThere", {0, -1}, {0, -1}, false, {}, {}, BodyType::Static},
    CastCase{"ZeroDirectionHitsNothing", {0, 0}, {0, 0}, false, {}, {}, BodyType::Static}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against game code moving an object while its body stays behind.
TEST_F(PhysicsTest, MovedObjectsCarryTheirBodies) {
    GameObject* bubble = Make(Body("bubble", {0, 3}, "Kinematic", Circle(0.5f)));
    bubble->SetPosition({2, 1});
    RaycastHit2D h = physics->Raycast({2, -5}, {0, 1});
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.point.y, 0.5f, 1e-3f);
    // A child collider sits on its parent's body at its own place.
    GameObject* parent = Make({{"name", "p"}, {"position", {-3, 0}},
                               {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}}}},
                               {"children", {{{"name", "c"}, {"position", {0, 2}},
                                              {"components", {Circle(0.5f)}}}}}});
    app->Step();
    h = physics->Raycast({-3, -5}, {0, 1});
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.point.y, 1.5f, 1e-3f);
    EXPECT_EQ(h.rigidbody, parent->GetComponent<Rigidbody2D>());
}

// Guards against a bouncy ball losing its speed or not mirroring off a wall.
TEST_F(PhysicsTest, BouncyBallMirrorsOffAWall) {
    Make({{"name", "wall"}, {"position", {3, 0}},
          {"components", {{{"type", "EdgeCollider2D"}, {"points", {{0, -10}, {0, 10}}}}}}});
    GameObject* ball = Make(Body("ball", {0, 0}, "Dynamic", Circle(0.5f, {{"bounciness", 1}, {"friction", 0}}),
                                 {{"velocity", {20, 10}}}));
    app->StepSeconds(0.5f);
    const Vec2 v = ball->GetComponent<Rigidbody2D>()->Velocity();
    EXPECT_NEAR(v.x, -20, 0.05f);
    EXPECT_NEAR(v.y, 10, 0.05f);
    EXPECT_LT(ball->Position().x, 2.5f);
}

// Guards against dangling pointers: a handler that destroys its object, contacts
// ending on objects that are gone, and components outliving the physics service.
TEST_F(PhysicsTest, DestroyedObjectsAndTheEngineGoWithoutDanglingContacts) {
    GameObject* ball = Make(Body("ball", {0, 0}, "Dynamic", Circle(0.5f), {{"velocity", {10, 0}}}));
    GameObject* target = Make(Body("target", {3, 0}, "Static", Circle(0.5f)));
    Probe(ball)->destroyOnEnter = true;
    app->Step(60);
    EXPECT_EQ(engine->world.Find("ball"), nullptr);
    EXPECT_EQ(Probe(target)->enters.size(), 1u);
    EXPECT_EQ(Probe(target)->exits.size(), 0u);  // the other side died before it could be told
    Make(Body("left", {5, 5}, "Dynamic", Circle(0.5f)));
    engine.reset();  // physics goes before the objects; their hooks must not touch Box2D
    SUCCEED();
}

// Guards against a body made in an inactive object (or switched off) taking part.
TEST_F(PhysicsTest, InactiveObjectsHaveNoBodyUntilActivated) {
    json node = Body("late", {0, 3}, "Kinematic", Circle(0.5f));
    node["active"] = false;
    GameObject* o = Make(node);
    EXPECT_FALSE(physics->Raycast({0, -5}, {0, 1}).hit);
    o->SetActive(true);
    EXPECT_TRUE(physics->Raycast({0, -5}, {0, 1}).hit);
    o->SetActive(false);
    EXPECT_FALSE(physics->Raycast({0, -5}, {0, 1}).hit);
}

} // namespace
