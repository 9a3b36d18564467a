#include "bubble_fixture.h"

#include "platform/physics/rigidbody_2d.h"

#include <cstring>

using namespace bubbletest;

namespace {

std::uint64_t Fnv(std::uint64_t h, const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
    return h;
}
template <typename T>
std::uint64_t Mix(std::uint64_t h, T v) { return Fnv(h, &v, sizeof v); }

// Guards against anything making the bubble physics depend on more than the seed and
// the inputs (uninitialised state, pointer-ordered iteration, wall-clock time): a
// scripted game must end in bit-identical body states. Update the golden value only
// for a deliberate change of the physics or the play.
TEST_F(BubbleFixture, ScriptedShotsEndInTheSameBodyStates) {
    manager->StartGame();
    const Vec2 dirs[] = {{0.1f, 1}, {-0.4f, 1}, {1, 1.5f}, {-1, 1.2f}, {0.25f, 1}, {-0.05f, 1},
                         {0.7f, 1}, {-0.8f, 1}, {1.3f, 1}, {-1.4f, 1}, {0.02f, 1}, {0.5f, 1}};
    int landed = 0;
    for (Vec2 d : dirs) {
        manager->SpawnFlyBubble(BubbTypeUtil::GetRandomStageType(engine->random), d.Normalized(), {0.2f, -8});
        landed += app->UpdateUntil(300, [&] { return !manager->GetFlyBubble()->Flying(); }) ? 1 : 0;
        app->Step(50);  // fades and move-downs play out
    }
    EXPECT_EQ(landed, 12);
    std::uint64_t h = 1469598103934665603ull;
    std::vector<Rigidbody2D*> bodies;
    for (Scene* s : engine->world.Scenes())
        for (auto& root : s->Roots()) root->GetComponentsInChildren<Rigidbody2D>(bodies, true);
    for (Rigidbody2D* rb : bodies) {
        const Vec2 p = rb->BodyPosition(), v = rb->Velocity();
        h = Mix(h, p.x); h = Mix(h, p.y); h = Mix(h, v.x); h = Mix(h, v.y);
        h = Mix(h, static_cast<int>(rb->Type()));
    }
    for (auto& row : manager->NodeData().Rows)
        for (auto& n : row) h = Mix(h, static_cast<int>(n->BubbType));
    h = Mix(h, physics->StepCount());
    h = Mix(h, manager->playerScore);
    EXPECT_EQ(bodies.size(), 72u);
    EXPECT_EQ(h, 0x3f241d8943392c52ull) << std::hex << "hash 0x" << h;
}

} // namespace
