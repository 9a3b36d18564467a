/*
 * Runs a Box2D world in fixed time steps and keeps it matched to the game objects. Simulate turns
 * frame time into StepOnce calls; a step copies object positions in, lets Box2D move the bodies,
 * runs deferred changes, copies positions back and then tells the handlers about contacts.
 * Contacts are only recorded while Box2D is locked and delivered afterwards, so handlers are free
 * to change bodies. Ray and circle casts sync positions first, so they see objects moved since the
 * last step.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace hs {

const char* ToString(BodyType t) {
    switch (t) {
    case BodyType::Static: return "Static";
    case BodyType::Kinematic: return "Kinematic";
    case BodyType::Dynamic: return "Dynamic";
    }
    return "Static";
}

namespace {
// The pointer was stored by Collider2D::Attach. A fixture without one gives null, which the
// callers skip.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Vec2 ToVec(const b2Vec2& v) { return {v.x, v.y}; }
// Rays of "unlimited" length stop here; far beyond any stage and still precise.
constexpr float kLongRay = 1000.0f;
} // namespace

// A copy of one contact as it was when Box2D reported it. Delivery comes later, when velocities
// and attachments may have changed, and the colliders are held by handle because one may be
// destroyed in between.
struct PhysicsWorld::PendingContact {
    bool begin = true;
    bool trigger = false;
    Handle<Collider2D> a, b;
    Rigidbody2D* rbA = nullptr;
    Rigidbody2D* rbB = nullptr;
    BodyType typeA = BodyType::Static, typeB = BodyType::Static;
    Vec2 velA{}, velB{};
    std::vector<Vec2> points;
    Vec2 normal{};  // from A to B
};

// Passes Box2D's contact callbacks on to Collect. They may arrive in the middle of a step, so
// nothing here may call game code.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : m_w(w) {}
    void BeginContact(b2Contact* c) override { m_w.Collect(c, true); }
    void EndContact(b2Contact* c) override { m_w.Collect(c, false); }

private:
    PhysicsWorld& m_w;
};

// Calling it again returns the existing service without a second phase or registration. It has to
// run before templates with these component types are built, since Build skips types the registry
// does not know.
PhysicsWorld* PhysicsWorld::Install(EngineServices& engine) {
    if (auto* existing = engine.Get<PhysicsWorld>()) return existing;
    auto* pw = engine.Add<PhysicsWorld>(engine);
    engine.AddPhase(FramePhase::Physics, [pw](float dt, float) { pw->Simulate(dt); });
    auto& reg = engine.world.Registry();
    reg.Register<Rigidbody2D>("Rigidbody2D");
    reg.Register<CircleCollider2D>("CircleCollider2D");
    reg.Register<BoxCollider2D>("BoxCollider2D");
    reg.Register<EdgeCollider2D>("EdgeCollider2D");
    return pw;
}

PhysicsWorld::PhysicsWorld(EngineServices& engine)
    : m_engine(&engine), m_world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      m_listener(std::make_unique<Listener>(*this)) {
    m_world->SetContactListener(m_listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive this service (the engine drops services before objects):
    // cut them loose so their later hooks touch nothing of Box2D.
    for (Collider2D* c : m_colliders) {
        // Nothing is destroyed one by one here, because the b2World frees its bodies and fixtures
        // itself.
        c->m_fixtures.clear();
        c->m_ownBody = nullptr;
        c->m_attached = nullptr;
        c->m_world = nullptr;
    }
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_body = nullptr;
        rb->m_world = nullptr;
    }
    m_world->SetContactListener(nullptr);
}

void PhysicsWorld::SetFixedDeltaTime(float seconds) {
    // The negated test also refuses NaN. A step of zero would leave the accumulator in Simulate
    // undrained.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Physics time step {0} refused; it stays {1}.", seconds, m_fixedDt);
        return;
    }
    m_fixedDt = seconds;
}

Vec2 PhysicsWorld::Gravity() const { return ToVec(m_world->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { m_world->SetGravity({g.x, g.y}); }
bool PhysicsWorld::IsLocked() const { return m_world->IsLocked(); }

// Outside a step the function runs before Defer returns; during one it waits for RunDeferred.
// Callers must cope with both, so captured pointers have to last that long or be checked.
void PhysicsWorld::Defer(std::function<void()> fn) {
    if (!fn) return;
    if (m_world->IsLocked()) m_deferred.push_back(std::move(fn));
    else fn();
}

void PhysicsWorld::RunDeferred() {
    while (!m_deferred.empty()) {
        // The batch is moved out first, so a function that queues another does not disturb the
        // loop. The clear gives the moved-from vector a known state.
        auto batch = std::move(m_deferred);
        m_deferred.clear();
        for (auto& fn : batch) fn();
    }
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (std::find(m_bodies.begin(), m_bodies.end(), rb) == m_bodies.end()) m_bodies.push_back(rb);
    // Colliders below that sat on their own static bodies move onto this one.
    for (Collider2D* c : m_colliders) {
        if (c->m_attached == rb) continue;
        // Looks for the new body's object among the collider's ancestors. Colliders that sit on a
        // nearer body may be marked as well; that does no harm, because Attach picks the nearest
        // one again.
        for (GameObject* o = &c->gameObject(); o; o = o->Parent())
            if (o == &rb->gameObject()) { c->m_needsAttach = true; break; }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    // Its fixtures die with the b2Body; colliders on it look for a new home.
    for (Collider2D* c : m_colliders)
        if (c->m_attached == rb) {
            c->m_fixtures.clear();
            c->m_attached = nullptr;
            // The next SyncTransforms puts them on a rigidbody further up or on a static body of
            // their own. Disabled colliders wait for their next OnEnable.
            c->m_needsAttach = c->IsActiveAndEnabled();
        }
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), rb), m_bodies.end());
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    // A collider stays listed while disabled, so enabling it again must not add it twice.
    if (std::find(m_colliders.begin(), m_colliders.end(), c) == m_colliders.end()) m_colliders.push_back(c);
    c->m_needsAttach = true;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), c), m_colliders.end());
}

// Carries out pending attach requests, then pushes object positions into Box2D. Only objects that
// moved since m_lastPos are touched, so a position that came from WriteBack is not sent back as if
// game code had set it.
void PhysicsWorld::SyncTransforms() {
    if (m_world->IsLocked()) return;
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        Collider2D* c = m_colliders[i];
        if (c->m_needsAttach && c->IsActiveAndEnabled()) c->Attach();
    }
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_body) continue;
        const Vec2 p = rb->gameObject().Position();
        if (p != rb->m_lastPos) {
            rb->m_body->SetTransform({p.x, p.y}, rb->m_body->GetAngle());
            // SetTransform does not wake a sleeping body, which would then hang in the air at its
            // new place.
            if (rb->m_type != BodyType::Static) rb->m_body->SetAwake(true);
            rb->m_lastPos = p;
        }
    }
    for (Collider2D* c : m_colliders) {
        if (!c->m_ownBody) continue;
        const Vec2 p = c->gameObject().Position();
        if (p != c->m_lastPos) {
            c->m_ownBody->SetTransform({p.x, p.y}, 0);
            c->m_lastPos = p;
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_body || rb->m_type == BodyType::Static || !rb->m_body->IsEnabled()) continue;
        const b2Vec2 p = rb->m_body->GetPosition();
        GameObject& obj = rb->gameObject();
        obj.SetPosition({p.x, p.y});
        // Stores what Position() answers rather than `p`. SyncTransforms compares with that same
        // call, so rounding under a parent can not look like a move.
        rb->m_lastPos = obj.Position();
    }
}

// Saves up frame time and spends it in whole steps. With a step of 0.02 and nothing saved, a frame
// of 0.05 runs two steps and keeps 0.01 for the next frame.
void PhysicsWorld::Simulate(float deltaTime) {
    if (!(deltaTime > 0)) return;
    m_accumulator += deltaTime;
    int steps = 0;
    while (m_accumulator >= m_fixedDt) {
        // Time beyond the step limit is dropped; carrying it over would make the next frame slower
        // still.
        if (steps >= maxStepsPerFrame) { m_accumulator = 0; break; }
        const float used = m_fixedDt;  // a handler may change the step; this one is spent
        StepOnce();
        m_accumulator -= used;
        ++steps;
    }
}

// The order matters. Deferred removals run before Deliver, so the end contacts they cause go out
// in the same step, and WriteBack runs before it, so handlers see the new positions.
void PhysicsWorld::StepOnce() {
    SyncTransforms();
    m_world->Step(m_fixedDt, velocityIterations, positionIterations);
    ++m_steps;
    RunDeferred();
    WriteBack();
    Deliver();
}

void PhysicsWorld::Collect(void* contactPtr, bool begin) {
    auto* contact = static_cast<b2Contact*>(contactPtr);
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    PendingContact pc;
    pc.begin = begin;
    pc.trigger = fa->IsSensor() || fb->IsSensor();
    pc.a = a;
    pc.b = b;
    // When Detach destroys fixtures outside a step, the end contact arrives here while m_attached
    // is still set, so the exit event can still name its body.
    pc.rbA = a->m_attached;
    pc.rbB = b->m_attached;
    pc.typeA = a->BodyKind();
    pc.typeB = b->BodyKind();
    pc.velA = ToVec(fa->GetBody()->GetLinearVelocity());
    pc.velB = ToVec(fb->GetBody()->GetLinearVelocity());
    const int count = contact->GetManifold()->pointCount;
    // Sensor contacts have no points, and an ending contact may have none left, so handlers can
    // get an empty list and a zero normal.
    if (count > 0 && !pc.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        for (int i = 0; i < count; ++i) pc.points.push_back(ToVec(wm.points[i]));
        pc.normal = ToVec(wm.normal);
    }
    m_pending.push_back(std::move(pc));
}

namespace {
template <typename F>
void ForHandlers(Collider2D* own, Rigidbody2D* rb, F&& call) {
    // Handlers are looked up on the collider's own object and on its body's object. If both are
    // the same object the second is dropped, or the handler would be called twice.
    GameObject* objs[2] = {&own->gameObject(), rb ? &rb->gameObject() : nullptr};
    if (objs[1] == objs[0]) objs[1] = nullptr;
    for (GameObject* o : objs) {
        if (!o) continue;
        // By index with a fresh size, since a handler may add components to the object it sits on.
        for (std::size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            // CollisionHandler2D is an interface beside Component, so only a dynamic cast can find
            // it.
            if (auto* h = dynamic_cast<CollisionHandler2D*>(c)) call(*h);
        }
    }
}
} // namespace

void PhysicsWorld::Deliver() {
    // Handlers may disable bodies, which queues more contacts: read a swapped-out list.
    std::vector<PendingContact> batch;
    batch.swap(m_pending);
    for (auto& pc : batch) {
        for (int side = 0; side < 2; ++side) {
            // Checked again for the second side, because a handler of the first may have destroyed
            // one of the colliders.
            if (!pc.a || !pc.b) break;
            Collider2D* own = side == 0 ? pc.a.get() : pc.b.get();
            Collider2D* other = side == 0 ? pc.b.get() : pc.a.get();
            Rigidbody2D* ownRb = side == 0 ? pc.rbA : pc.rbB;
            if (pc.trigger) {
                ForHandlers(own, ownRb, [&](CollisionHandler2D& h) {
                    if (pc.begin) h.OnTriggerEnter2D(other); else h.OnTriggerExit2D(other);
                });
                continue;
            }
            Collision2D col;
            col.collider = other;
            col.otherCollider = own;
            col.rigidbody = side == 0 ? pc.rbB : pc.rbA;
            col.gameObject = &other->gameObject();
            col.otherBodyType = side == 0 ? pc.typeB : pc.typeA;
            // Velocity of the other collider as seen from the own one. A ball A falling at (0, -5)
            // onto a resting floor B sees (0, 5), and the floor sees (0, -5).
            col.relativeVelocity = side == 0 ? pc.velB - pc.velA : pc.velA - pc.velB;
            // The stored normal points from A to B, while handlers get the one pointing from the
            // other collider to their own. For a ball A above a floor B it is stored as (0, -1),
            // so the ball gets (0, 1) and the floor (0, -1).
            const Vec2 n = side == 0 ? Vec2{-pc.normal.x, -pc.normal.y} : pc.normal;
            for (Vec2 p : pc.points) col.contacts.push_back({p, n});
            ForHandlers(own, ownRb, [&](CollisionHandler2D& h) {
                if (pc.begin) h.OnCollisionEnter2D(col); else h.OnCollisionExit2D(col);
            });
        }
    }
}

namespace {
class ClosestRay : public b2RayCastCallback {
public:
    b2Fixture* fixture = nullptr;
    b2Vec2 point{}, normal{};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        // Answering -1 tells Box2D to go on as if this fixture were not there.
        if (f->IsSensor() || !ColliderOf(f)) return -1;  // sensors are not in the way
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        // Cuts the ray off at this hit. Later reports can only be nearer, so the last one kept is
        // the closest.
        return frac;
    }
};
} // namespace

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D hit;
    const float len = direction.Length();
    // Bad input is answered with an empty hit. A zero direction can not be normalised, and NaN
    // fails these tests too.
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return hit;
    if (!(distance > 0)) return hit;
    const float reach = std::isfinite(distance) ? distance : kLongRay;
    SyncTransforms();
    const Vec2 dir = direction / len;
    const b2Vec2 p1{origin.x, origin.y};
    const b2Vec2 p2{origin.x + dir.x * reach, origin.y + dir.y * reach};
    ClosestRay cb;
    m_world->RayCast(&cb, p1, p2);
    if (!cb.fixture) return hit;
    Collider2D* c = ColliderOf(cb.fixture);
    hit.hit = true;
    hit.point = ToVec(cb.point);
    hit.normal = ToVec(cb.normal);
    // The fraction is a share of the whole ray: 0.25 with a reach of 10 is a distance of 2.5. The
    // length of `direction` plays no part, as it was normalised above.
    hit.distance = cb.fraction * reach;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.bodyType = c->BodyKind();
    return hit;
}

namespace {

// A pass that comes no nearer than this to touching is a graze, not a hit: Box2D's
// contacts would report it or not by rounding, so the cast does not promise one.
constexpr float kGraze = 1e-4f;

// Distance along unit `d` from `o` at which a point first comes within `reach` of `c`;
// negative when never. A start inside counts only when moving inwards (at 0).
float SweepToCircle(b2Vec2 o, b2Vec2 d, b2Vec2 c, float reach) {
    // Solves the quadratic for a point moving along `d`, which must have length 1. From (0, 0)
    // along (1, 0) to a circle at (5, 0.6) with reach 1, b is -5, cc is 24.36 and disc is 0.64, so
    // the answer is 5 - 0.8 = 4.2.
    const b2Vec2 m = o - c;
    const float b = b2Dot(m, d);
    const float cc = b2Dot(m, m) - reach * reach;
    if (cc <= 0) return b < 0 ? 0.0f : -1.0f;
    // Outside and not getting nearer, so it can not touch later either.
    if (b >= 0) return -1;
    // b * b - cc is reach^2 minus the closest approach squared.
    const float disc = b * b - cc;
    // A path that dips in by kGraze has a disc of about 2 * reach * kGraze, so shallower passes
    // are left out here.
    if (disc < 2 * reach * kGraze) return -1;
    return -b - std::sqrt(disc);
}

// The same for a segment a-b grown by `reach` (a capsule).
float SweepToSegment(b2Vec2 o, b2Vec2 d, b2Vec2 a, b2Vec2 b, float reach) {
    const b2Vec2 e = b - a;
    const float len = e.Length();
    // Too short to have a direction, so it is treated as a point.
    if (len < b2_epsilon) return SweepToCircle(o, d, a, reach);
    const b2Vec2 u = (1.0f / len) * e;
    b2Vec2 n{-u.y, u.x};
    float side = b2Dot(o - a, n);
    // Turns the normal towards the start, so both sides of the segment are handled by the same
    // code.
    if (side < 0) { n = -n; side = -side; }
    float best = -1;
    auto keep = [&best](float t) { if (t >= 0 && (best < 0 || t < best)) best = t; };
    const float along0 = b2Dot(o - a, u);
    if (side <= reach) {
        // Starting within reach of the line: touching the flat part already.
        if (along0 >= 0 && along0 <= len) return b2Dot(d, n) < 0 ? 0.0f : -1.0f;
    } else {
        // Speed towards the line. From (1, 3) straight down to the segment (0, 0)-(4, 0) with
        // reach 0.5, side is 3 and toward is 1, so t is 2.5; along is 1, which lies on the
        // segment, and the hit counts.
        const float toward = -b2Dot(d, n);
        if (toward > 0) {
            const float t = (side - reach) / toward;
            const float along = along0 + t * b2Dot(d, u);
            if (along >= 0 && along <= len) keep(t);
        }
    }
    // The round ends cover paths that miss the flat part, including starts level with the segment
    // but beyond one end.
    keep(SweepToCircle(o, d, a, reach));
    keep(SweepToCircle(o, d, b, reach));
    return best;
}

// Finds the earliest touch of a moving circle among the fixtures that the box query reports. Those
// come in no order of distance, so ReportFixture answers true to see them all and Keep holds the
// best.
class SweepQuery : public b2QueryCallback {
public:
    b2Vec2 origin{}, dir{};
    float radius = 0, reach = 0;
    b2Fixture* fixture = nullptr;
    float best = 0;
    b2Vec2 normal{};

    bool ReportFixture(b2Fixture* f) override {
        if (f->IsSensor() || !ColliderOf(f)) return true;
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* shape = f->GetShape();
        const int children = shape->GetChildCount();
        for (int i = 0; i < children; ++i) Test(f, xf, *shape, i);
        return true;
    }

private:
    void Keep(b2Fixture* f, float t, b2Vec2 surface) {
        // The query box is wider than the path, so touches past `reach` turn up and are dropped.
        // On a tie the first one stays.
        if (t < 0 || t > reach || (fixture && t >= best)) return;
        fixture = f;
        best = t;
        b2Vec2 n = origin + t * dir - surface;
        // With the centre right on the surface there is no direction to take a normal from, so it
        // faces against the movement.
        if (n.Normalize() < b2_epsilon) n = -dir;
        normal = n;
    }
    void Test(b2Fixture* f, const b2Transform& xf, const b2Shape& shape, int child) {
        switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& c = static_cast<const b2CircleShape&>(shape);
            const b2Vec2 centre = b2Mul(xf, c.m_p);
            // Growing the target by the moving radius reduces circle against circle to a point
            // against one larger circle.
            const float t = SweepToCircle(origin, dir, centre, c.m_radius + radius);
            if (t >= 0) {
                // The surface point nearest the touching centre lies on the line between them.
                b2Vec2 away = origin + t * dir - centre;
                if (away.Normalize() < b2_epsilon) away = -dir;
                Keep(f, t, centre + c.m_radius * away);
            }
            return;
        }
        case b2Shape::e_edge:
        case b2Shape::e_chain: {
            b2EdgeShape edge;
            if (shape.GetType() == b2Shape::e_chain) static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
            else edge = static_cast<const b2EdgeShape&>(shape);
            const b2Vec2 a = b2Mul(xf, edge.m_vertex1), b = b2Mul(xf, edge.m_vertex2);
            const float t = SweepToSegment(origin, dir, a, b, radius);
            if (t >= 0) {
                const b2Vec2 p = origin + t * dir;
                const b2Vec2 e = b - a;
                const float l2 = b2Dot(e, e);
                // Projects the touching centre onto the segment and clamps it to the ends, which
                // gives the nearest surface point.
                const float s = l2 > 0 ? b2Clamp(b2Dot(p - a, e) / l2, 0.0f, 1.0f) : 0.0f;
                Keep(f, t, a + s * e);
            }
            return;
        }
        default: {
            b2CircleShape ball;
            ball.m_radius = radius;
            b2ShapeCastInput in;
            in.proxyA.Set(&shape, child);
            in.proxyB.Set(&ball, 0);
            in.transformA = xf;
            // The ball sits at its own origin, so the transform alone places it at the start of
            // the sweep. The returned lambda is a share of the translation: 0.25 with a reach of 8
            // is a distance of 2.
            in.transformB.Set(origin, 0);
            in.translationB = reach * dir;
            b2ShapeCastOutput out;
            if (b2ShapeCast(&out, &in)) Keep(f, out.lambda * reach, out.point);
            return;
        }
        }
    }
};

} // namespace

CircleCastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance) {
    CircleCastHit2D hit;
    const float len = direction.Length();
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return hit;
    // A radius of zero is allowed and sweeps a point; NaN and negative values give an empty hit.
    if (!(distance > 0) || !(radius >= 0) || !std::isfinite(radius)) return hit;
    const float reach = std::isfinite(distance) ? distance : kLongRay;
    SyncTransforms();
    SweepQuery q;
    q.origin = {origin.x, origin.y};
    q.dir = {direction.x / len, direction.y / len};
    q.radius = radius;
    q.reach = reach;
    const b2Vec2 end = q.origin + reach * q.dir;
    b2AABB box;
    // The box covers the circle along the whole path, in whichever direction it goes. From (0, 0)
    // along (1, 0) with reach 5 and radius 1 it spans (-1, -1) to (6, 1).
    box.lowerBound = b2Min(q.origin, end) - b2Vec2(radius, radius);
    box.upperBound = b2Max(q.origin, end) + b2Vec2(radius, radius);
    m_world->QueryAABB(&q, box);
    if (!q.fixture) return hit;
    Collider2D* c = ColliderOf(q.fixture);
    hit.hit = true;
    hit.distance = q.best;
    hit.centroid = ToVec(q.origin + q.best * q.dir);
    hit.normal = ToVec(q.normal);
    // Steps back from the centre to the rim. With the centre at (4, 0), normal (-1, 0) and radius
    // 1, the point is (5, 0).
    hit.point = hit.centroid - hit.normal * radius;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.bodyType = c->BodyKind();
    return hit;
}

} // namespace hs
