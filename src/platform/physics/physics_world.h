#pragma once
// 2D physics over Box2D 2.4: one world per engine, stepped with a fixed time step
// from an accumulator in the Physics phase of the frame.
//
//  - Bodies come from Rigidbody2D components (static, kinematic, dynamic); a collider
//    on an object with no Rigidbody2D above it gets a static body of its own.
//  - Game code moves objects freely; moved bodies are re-placed before the next step,
//    and dynamic/kinematic bodies write their positions back after each step.
//  - Contacts are collected during a step and handed to CollisionHandler2D components
//    after it. Box2D aborts when bodies change inside a step, so nothing of ours runs
//    there; changes asked for while the world is locked are queued for after the step.
//
// Units: world units (1 bubble = 1 unit), seconds. Cost: one b2World::Step per fixed step.
#include "platform/app/engine_services.h"
#include "platform/core/math.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class b2World;
class b2Body;

namespace hs {

class Collider2D;
class Rigidbody2D;

enum class BodyType { Static, Kinematic, Dynamic };
const char* ToString(BodyType t);

struct ContactPoint2D {
    Vec2 point{};   // world point of the contact
    Vec2 normal{};  // unit vector pointing away from the other collider (the push on the receiver)
};

// What a receiver is told about one contact. `collider` is the other one.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's Rigidbody2D (null for an implicit static body)
    GameObject* gameObject = nullptr;     // the other collider's object
    BodyType otherBodyType = BodyType::Static;
    Vec2 relativeVelocity{};              // other minus own, at the time of the contact
    std::vector<ContactPoint2D> contacts; // empty for sensors
};

// Components that want contact notifications derive from this as well as Component.
class CollisionHandler2D {
public:
    virtual ~CollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

struct RaycastHit2D {
    bool hit = false;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;   // from the origin, world units
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null for an implicit static body
    BodyType bodyType = BodyType::Static;
    explicit operator bool() const { return hit; }
};

// A circle swept along a line: `centroid` is where the circle's centre is when it first
// touches `collider`, `point` where the two touch, `normal` points from the hit surface
// towards the circle.
struct CircleCastHit2D : RaycastHit2D {
    Vec2 centroid{};
};

class PhysicsWorld : public Service {
public:
    // Registers the Physics phase and the component types on the engine.
    static PhysicsWorld* Install(EngineServices& engine);

    explicit PhysicsWorld(EngineServices& engine);
    ~PhysicsWorld() override;

    // Length of one step in game seconds; 0.02 by default. Values ≤ 0 are refused.
    float FixedDeltaTime() const { return m_fixedDt; }
    void SetFixedDeltaTime(float seconds);
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8, positionIterations = 3;
    // A frame never runs more steps than this (a tiny step after a long stall).
    int maxStepsPerFrame = 400;

    // Runs the fixed steps that fit into the accumulated time (the Physics phase).
    void Simulate(float deltaTime);
    // Exactly one step of FixedDeltaTime, with the syncing and notifications around it.
    void StepOnce();
    std::uint64_t StepCount() const { return m_steps; }
    float Accumulated() const { return m_accumulator; }

    // First non-sensor collider along the ray; direction need not be unit length.
    // A zero direction hits nothing.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                         float distance = std::numeric_limits<float>::infinity());

    // First non-sensor collider that a circle of `radius` meets when swept from `origin`
    // along `direction` (need not be unit length); `distance` is how far the centre
    // travels. Shapes the circle already overlaps at the start are hit at distance 0
    // only when it moves into them; moving out of one, it is passed (a cast that starts
    // on a wall after a bounce goes on). Circles and edges are exact; polygons go
    // through Box2D's shape cast. A circle it passes closer than 1e-4 units to touching
    // is a graze and is passed too (the contacts would report that by rounding alone).
    // Cost: one tree query plus one test per nearby shape.
    CircleCastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                               float distance = std::numeric_limits<float>::infinity());

    // Moves bodies of objects that game code moved and attaches waiting colliders.
    void SyncTransforms();
    // Runs now, or after the current step when the world is locked.
    void Defer(std::function<void()> fn);
    bool IsLocked() const;

    b2World& Box2D() { return *m_world; }
    EngineServices& engine() const { return *m_engine; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;
    struct PendingContact;

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void WriteBack();
    void Deliver();
    void RunDeferred();
    void Collect(void* contact, bool begin);

    EngineServices* m_engine;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Listener> m_listener;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<PendingContact> m_pending;
    std::vector<std::function<void()>> m_deferred;
    float m_fixedDt = 0.02f;
    float m_accumulator = 0;
    std::uint64_t m_steps = 0;
};

} // namespace hs
