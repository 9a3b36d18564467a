/*
 * Carries a component's settings into a Box2D body and brings the velocity back out. Load fills
 * the fields, enabling builds a body from them, and disabling or destroying saves the velocity and
 * removes the body, so the next one starts with it. Box2D refuses to make, destroy or retype
 * bodies inside a step, so such work goes through PhysicsWorld::Defer. Queued calls that need the
 * component hold a Handle and check it again when they run. While m_body is null, the setters only
 * store values.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/physics/collider_2d.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

namespace hs {

namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}
// Leaves `out` alone when the key is missing or not a number, so the member's earlier value
// stands.
bool ReadFloat(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_number()) { Log::Warning("Rigidbody2D field '{0}' is not a number.", key); return false; }
    out = it->get<float>();
    return true;
}
} // namespace

void Rigidbody2D::Load(const nlohmann::json& j) {
    if (auto it = j.find("bodyType"); it != j.end()) {
        // A value that is not a string turns into an empty one, matches no name and ends in the
        // warning with m_type unchanged.
        const std::string s = it->is_string() ? it->get<std::string>() : std::string();
        if (s == "Static") m_type = BodyType::Static;
        else if (s == "Kinematic") m_type = BodyType::Kinematic;
        else if (s == "Dynamic") m_type = BodyType::Dynamic;
        else Log::Warning("Rigidbody2D field 'bodyType' has an unknown value; it stays Dynamic.");
    }
    if (auto it = j.find("simulated"); it != j.end() && it->is_boolean()) m_simulated = it->get<bool>();
    ReadFloat(j, "gravityScale", gravityScale);
    ReadFloat(j, "mass", mass);
    ReadFloat(j, "linearDamping", linearDamping);
    if (auto it = j.find("fixedRotation"); it != j.end() && it->is_boolean()) fixedRotation = it->get<bool>();
    if (auto it = j.find("bullet"); it != j.end() && it->is_boolean()) bullet = it->get<bool>();
    if (auto it = j.find("velocity"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
        (*it)[1].is_number())
        m_velocity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }
void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    if (m_body) return;
    m_world = engine().Get<PhysicsWorld>();
    if (!m_world) {
        Log::Error("Rigidbody2D on '{0}' finds no physics world.", gameObject().Path());
        return;
    }
    if (m_world->IsLocked()) {
        // The component may be destroyed or disabled before the queue runs, hence the handle and
        // the second look at its state.
        m_world->Defer([self = Handle<Rigidbody2D>(this)] {
            if (Rigidbody2D* rb = self.get(); rb && rb->IsActiveAndEnabled()) rb->CreateBody();
        });
        return;
    }
    b2BodyDef def;
    def.type = ToB2(m_type);
    const Vec2 p = gameObject().Position();
    def.position.Set(p.x, p.y);
    def.fixedRotation = fixedRotation;
    def.bullet = bullet;
    def.gravityScale = gravityScale;
    def.linearDamping = linearDamping;
    def.enabled = m_simulated;
    // A static body has no velocity in Box2D, so a stored one is not passed on.
    if (m_type != BodyType::Static) def.linearVelocity.Set(m_velocity.x, m_velocity.y);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = m_world->Box2D().CreateBody(&def);
    // The body starts where the object is, so this counts as the position physics last read.
    m_lastPos = p;
    m_world->AddBody(this);
}

// Disable and destroy both come here; the second call finds m_world null and does nothing.
void Rigidbody2D::DestroyBody() {
    if (!m_world) return;
    if (m_body) {
        if (m_world->IsLocked()) {
            // Never inside a step; the object may be gone by then, so hand over the raw body.
            b2Body* body = m_body;
            PhysicsWorld* w = m_world;
            // Velocity() reads from the body, so this has to come before m_body is cleared.
            m_velocity = Velocity();
            m_world->RemoveBody(this);
            m_body = nullptr;
            w->Defer([w, body] { w->Box2D().DestroyBody(body); });
            m_world = nullptr;
            return;
        }
        m_velocity = Velocity();
        m_world->RemoveBody(this);
        m_world->Box2D().DestroyBody(m_body);
        m_body = nullptr;
    } else {
        // A world without a body means creation was put off and has not happened yet.
        m_world->RemoveBody(this);
    }
    // Forget the world too: it may go before this component does.
    m_world = nullptr;
}

// A mass of 0 keeps what the colliders' density gives.
void Rigidbody2D::ApplyMass() {
    if (!m_body || m_type != BodyType::Dynamic || !(mass > 0)) return;
    b2MassData md;
    m_body->GetMassData(&md);
    // Inertia grows in proportion to mass: colliders giving mass 2 and inertia 0.5, with `mass` 6,
    // end at inertia 1.5. The test avoids dividing by zero.
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    m_body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType t) {
    m_type = t;
    if (!m_body) return;
    m_world->Defer([self = Handle<Rigidbody2D>(this)] {
        Rigidbody2D* rb = self.get();
        if (!rb || !rb->m_body) return;
        // SetType works the mass out again from the fixtures, so ApplyMass must follow it. m_type
        // is read here, not captured, so the last of several queued changes wins.
        rb->m_body->SetType(ToB2(rb->m_type));
        rb->ApplyMass();
    });
}

void Rigidbody2D::SetSimulated(bool on) {
    m_simulated = on;
    if (!m_body) return;
    m_world->Defer([self = Handle<Rigidbody2D>(this)] {
        if (Rigidbody2D* rb = self.get(); rb && rb->m_body) rb->m_body->SetEnabled(rb->m_simulated);
    });
}

Vec2 Rigidbody2D::Velocity() const {
    if (!m_body) return m_velocity;
    const b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    m_velocity = v;
    if (m_body && m_type != BodyType::Static) m_body->SetLinearVelocity({v.x, v.y});
}

Vec2 Rigidbody2D::BodyPosition() const {
    if (!m_body) return gameObject().Position();
    const b2Vec2 p = m_body->GetPosition();
    return {p.x, p.y};
}

} // namespace hs
