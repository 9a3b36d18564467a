#include "platform/app/engine.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace hs;

namespace {

struct Part : Component {
    const char* TypeName() const override { return "Part"; }
};
struct SubPart : Part {
    const char* TypeName() const override { return "SubPart"; }
};

struct HandleTest : ::testing::Test {
    test::Sandbox dir{"handle"};
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        engine = std::make_unique<Engine>(o);
    }
    World& world() { return engine->world; }
};

} // namespace

// Guards against a handle that empties too early (callers still use the object this
// frame) or too late (after the object went), for objects, components on them and
// children of a destroyed parent; and against the eager kind missing the mark.
TEST_F(HandleTest, EmptiesAtTheEndOfTheFrameTheObjectIsDestroyedIn) {
    GameObject* parent = world().CreateObject("parent");
    GameObject* child = world().CreateObject("child", parent);
    Part* part = child->AddComponent<Part>();
    Handle<GameObject> hp = parent, hc = child;
    Handle<Part> hpart = part;
    Handle<Part, Empties::OnDestroy> eager = part;
    Handle<GameObject> other = world().CreateObject("other");

    world().Destroy(parent);
    EXPECT_EQ(hp.get(), parent);
    EXPECT_EQ(hc.get(), child);
    EXPECT_EQ(hpart.get(), part);
    EXPECT_EQ(eager.get(), nullptr) << "the eager handle lets go at the mark";

    world().EndFrame();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hpart.get(), nullptr);
    EXPECT_EQ(hpart.operator->(), nullptr);
    EXPECT_TRUE(other) << "an untouched object keeps its handle";
}

// Guards against handles into an unloaded scene following its freed objects.
TEST_F(HandleTest, EmptiesWhenItsSceneUnloads) {
    Scene& level = world().CreateScene("Level");
    GameObject* board = world().CreateObject("board", nullptr, &level);
    Handle<Part> part = world().CreateObject("cell", board)->AddComponent<Part>();
    Handle<GameObject> kept = world().CreateObject("kept", nullptr, &world().Persistent());

    world().UnloadScene("Level");
    EXPECT_TRUE(part) << "still there until the frame ends";
    world().EndFrame();
    EXPECT_FALSE(part);
    EXPECT_EQ(world().GetScene("Level"), nullptr);
    EXPECT_TRUE(kept);
}

// Guards against comparisons that see the old address of a gone object as a live
// match, conversions that drop the token, and reset leaving the pointer behind.
TEST_F(HandleTest, ComparesConvertsAndResets) {
    GameObject* obj = world().CreateObject("o");
    SubPart* sub = obj->AddComponent<SubPart>();
    Handle<SubPart> hsub = sub;
    Handle<Part> hp = hsub;  // a handle converts as its pointer would
    Handle<Part> direct = static_cast<Part*>(sub);
    EXPECT_TRUE(hp == sub);
    EXPECT_TRUE(sub == hp);
    EXPECT_TRUE(hp == direct);
    EXPECT_FALSE(hp == nullptr);
    EXPECT_TRUE(Handle<Part>() == nullptr);
    EXPECT_TRUE(Handle<Part>(nullptr) == Handle<Part>());

    Handle<GameObject> copy = obj;
    copy.reset();
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(copy.Raw(), nullptr);

    world().Destroy(obj);
    world().EndFrame();
    EXPECT_FALSE(hp == static_cast<Part*>(sub)) << "the old address is no longer this handle's object";
    EXPECT_TRUE(hp == nullptr);
    EXPECT_TRUE(hp == direct) << "two emptied handles are both null";
}

// Guards against handles to plain objects outliving them, and a copy sharing (and so
// keeping alive) the original's token.
TEST_F(HandleTest, FollowsPlainObjectsThroughTheirOwnToken) {
    struct Box : Trackable { int n = 0; };
    auto box = std::make_unique<Box>();
    Handle<Box> h = box.get();
    auto twin = std::make_unique<Box>(*box);
    Handle<Box> ht = twin.get();
    box.reset();
    EXPECT_FALSE(h);
    ASSERT_TRUE(ht);
    EXPECT_EQ(ht->n, 0);

    // A token given by hand: the handle follows that one.
    Lifetime token = std::make_shared<int>(0);
    int value = 7;
    Handle<int> hi{&value, token};
    EXPECT_EQ(*hi, 7);
    token.reset();
    EXPECT_FALSE(hi);
}
