/*
 * Turns collider fields into Box2D fixtures and removes them again as the component is switched on
 * and off. OnEnable only registers with PhysicsWorld, whose SyncTransforms later calls Attach.
 * Attach picks a body, fills a common fixture definition and lets the derived BuildShapes add the
 * shapes; Detach undoes all of it. Box2D refuses changes during a step, so Detach and Refresh hand
 * their work to Defer then.
 */
#include "platform/physics/collider_2d.h"

#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hs {

namespace {
bool ReadVec(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
// A missing key keeps the default silently, a bad value keeps it with a warning. The finite test
// is done on the float, so 1e39, a valid JSON number but too large for a float, is refused.
void ReadFloat(const nlohmann::json& j, const char* key, float& out, const char* type) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        Log::Warning("{0} field '{1}' is not a number.", type, key);
        return;
    }
    out = it->get<float>();
}
} // namespace

BodyType Collider2D::BodyKind() const { return m_attached ? m_attached->Type() : BodyType::Static; }

// Only fills fields. They reach Box2D at the next Attach, so changes made later in code need
// Refresh.
void Collider2D::Load(const nlohmann::json& j) {
    if (auto it = j.find("isTrigger"); it != j.end() && it->is_boolean()) isTrigger = it->get<bool>();
    if (auto it = j.find("offset"); it != j.end() && !ReadVec(*it, offset))
        Log::Warning("{0} field 'offset' is not [x, y].", TypeName());
    ReadFloat(j, "friction", friction, TypeName());
    ReadFloat(j, "bounciness", bounciness, TypeName());
    ReadFloat(j, "density", density, TypeName());
}

// No fixture exists yet when this returns; AddCollider only asks for an Attach. Without a physics
// world m_world stays null, and the other methods return early on that.
void Collider2D::OnEnable() {
    m_world = engine().Get<PhysicsWorld>();
    if (!m_world) {
        Log::Error("{0} on '{1}' finds no physics world.", TypeName(), gameObject().Path());
        return;
    }
    m_world->AddCollider(this);
}

// Keeps m_world and the place in the world's list, so enabling again only needs a new attach
// request.
void Collider2D::OnDisable() {
    if (!m_world) return;
    Detach();
    m_needsAttach = false;
}

void Collider2D::OnDestroy() {
    if (!m_world) return;
    Detach();
    // The world holds raw pointers, so the collider must leave its list before its memory goes.
    m_world->RemoveCollider(this);
    m_world = nullptr;
}

void Collider2D::Refresh() {
    if (!m_world) return;
    // The closure may run after the step, when the collider may be gone; the handle and m_world
    // are therefore checked inside it.
    m_world->Defer([self = Handle<Collider2D>(this)] {
        Collider2D* c = self.get();
        if (!c || !c->m_world) return;
        c->Detach();
        c->m_needsAttach = c->IsActiveAndEnabled();
    });
}

void Collider2D::Detach() {
    if (!m_world) return;
    // The pointers are copied because the members are cleared below, before the closure runs.
    if (m_world->IsLocked()) {
        // Box2D forbids it now; hand the raw pieces over to run after the step.
        auto fixtures = m_fixtures;
        b2Body* own = m_ownBody;
        b2Body* host = m_attached ? m_attached->Body() : nullptr;
        PhysicsWorld* w = m_world;
        m_world->Defer([w, fixtures, own, host] {
            if (host) for (b2Fixture* f : fixtures) host->DestroyFixture(f);
            if (own) w->Box2D().DestroyBody(own);
        });
    } else {
        if (m_attached && m_attached->Body())
            for (b2Fixture* f : m_fixtures) m_attached->Body()->DestroyFixture(f);
        // Destroying a body takes its fixtures with it, so only fixtures on a shared Rigidbody2D
        // are destroyed one by one above.
        if (m_ownBody) m_world->Box2D().DestroyBody(m_ownBody);
        if (m_attached) m_attached->ApplyMass();
    }
    // Cleared in both branches, so Attached() is false at once even if Box2D still holds the
    // fixtures until the step ends.
    m_fixtures.clear();
    m_ownBody = nullptr;
    m_attached = nullptr;
}

void Collider2D::Attach() {
    m_needsAttach = false;
    if (!m_world) return;
    // Drops the old fixtures first; attaching twice would otherwise double the shapes.
    Detach();
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    // A switched-off rigidbody counts as none, and the collider gets its own static body. AddBody
    // asks for a new Attach when a rigidbody above it registers.
    if (rb && (!rb->IsActiveAndEnabled() || !rb->Body())) rb = nullptr;
    b2Body* body = nullptr;
    Vec2 at{};
    const Vec2 scale = gameObject().LossyScale();
    if (rb) {
        body = rb->Body();
        const Vec2 here = gameObject().Position(), there = rb->gameObject().Position();
        // With the object at (5, 3) and the body at (2, 1), `at` is (3, 2). An offset of (0.5, 0)
        // under scale (2, 1) then moves it to (4, 2).
        at = here - there;
        m_attached = rb;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec2 p = gameObject().Position();
        def.position.Set(p.x, p.y);
        m_ownBody = m_world->Box2D().CreateBody(&def);
        // Remembered so that SyncTransforms moves the static body only when the object has moved.
        m_lastPos = p;
        body = m_ownBody;
    }
    at += Vec2{offset.x * scale.x, offset.y * scale.y};
    b2FixtureDef base;
    base.isSensor = isTrigger;
    base.friction = friction;
    base.restitution = bounciness;
    base.density = density;
    // ColliderOf in the physics world casts this back, so it must be stored as a Collider2D
    // pointer.
    base.userData.pointer = reinterpret_cast<uintptr_t>(this);
    BuildShapes(*body, base, at, scale);
    if (rb) rb->ApplyMass();
}

// Box2D clones the shape in CreateFixture, so callers may pass one from their stack. The list is
// what Detach works from.
void Collider2D::AddFixture(b2Body& body, const b2FixtureDef& def) { m_fixtures.push_back(body.CreateFixture(&def)); }

void CircleCollider2D::Load(const nlohmann::json& j) {
    Collider2D::Load(j);
    ReadFloat(j, "radius", radius, TypeName());
}

void CircleCollider2D::BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) {
    // A circle can not become an ellipse, so the larger axis wins: radius 0.5 under scale (2, -3)
    // gives 1.5.
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const float r = radius * s;
    // Written this way round so that NaN is refused too.
    if (!(r > 0)) {
        Log::Warning("CircleCollider2D on '{0}' has no size.", gameObject().Path());
        return;
    }
    b2CircleShape shape;
    shape.m_p.Set(at.x, at.y);
    shape.m_radius = r;
    b2FixtureDef def = base;
    def.shape = &shape;
    AddFixture(body, def);
}

void BoxCollider2D::Load(const nlohmann::json& j) {
    Collider2D::Load(j);
    if (auto it = j.find("size"); it != j.end() && !ReadVec(*it, size))
        Log::Warning("BoxCollider2D field 'size' is not [w, h].");
}

void BoxCollider2D::BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) {
    // Box2D takes half extents, and a mirrored scale must not make them negative: size (1, 2)
    // under scale (-2, 1) gives 1 and 1.
    const float hw = std::fabs(size.x * scale.x) / 2, hh = std::fabs(size.y * scale.y) / 2;
    // Box2D needs a polygon wider than its linear slop.
    if (hw < 0.01f || hh < 0.01f) {
        Log::Warning("BoxCollider2D on '{0}' is too small.", gameObject().Path());
        return;
    }
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh, {at.x, at.y}, 0);
    b2FixtureDef def = base;
    def.shape = &shape;
    AddFixture(body, def);
}

void EdgeCollider2D::Load(const nlohmann::json& j) {
    Collider2D::Load(j);
    auto it = j.find("points");
    if (it == j.end()) return;
    // Collected aside, so one bad point leaves the old list untouched.
    std::vector<Vec2> pts;
    bool ok = it->is_array();
    if (ok)
        for (const auto& p : *it) {
            Vec2 v;
            if (!ReadVec(p, v)) { ok = false; break; }
            pts.push_back(v);
        }
    if (!ok) { Log::Warning("EdgeCollider2D field 'points' is not a list of [x, y]."); return; }
    points = std::move(pts);
}

void EdgeCollider2D::BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) {
    int made = 0;
    // Four points make three separate fixtures. Writing i + 1 keeps an empty list from wrapping
    // the unsigned size.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a{at.x + points[i].x * scale.x, at.y + points[i].y * scale.y};
        const Vec2 b{at.x + points[i + 1].x * scale.x, at.y + points[i + 1].y * scale.y};
        if ((b - a).Length() < 0.005f) continue;  // Box2D rejects degenerate edges
        b2EdgeShape shape;
        shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
        b2FixtureDef def = base;
        def.shape = &shape;
        AddFixture(body, def);
        ++made;
    }
    if (made == 0) Log::Warning("EdgeCollider2D on '{0}' has no segment.", gameObject().Path());
}

} // namespace hs
