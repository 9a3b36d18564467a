#pragma once
// Rigidbody2D: the Box2D body of a scene object. The body is made when the component
// is enabled in an active object and goes when it is disabled or destroyed; values set
// before that (velocity, simulated) are kept and applied when it is made.
//
// JSON fields: "bodyType" ("Static" | "Kinematic" | "Dynamic", default Dynamic),
// "simulated" (true), "gravityScale" (1), "mass" (0 = from the colliders' density),
// "linearDamping" (0), "fixedRotation" (true), "bullet" (false), "velocity" ([0, 0]).
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

class b2Body;

namespace hs {

class Rigidbody2D : public Component {
public:
    float gravityScale = 1;
    float mass = 0;
    float linearDamping = 0;
    bool fixedRotation = true;
    bool bullet = false;

    BodyType Type() const { return m_type; }
    void SetBodyType(BodyType t);
    // A body that is not simulated keeps its colliders but takes part in nothing
    // (no contacts, not hit by rays, does not move).
    bool Simulated() const { return m_simulated; }
    void SetSimulated(bool on);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    // Position of the body (the object's position when there is no body yet).
    Vec2 BodyPosition() const;

    b2Body* Body() const { return m_body; }
    PhysicsWorld* World() const { return m_world; }

    void Load(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "Rigidbody2D"; }

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody();
    void ApplyMass();

    BodyType m_type = BodyType::Dynamic;
    bool m_simulated = true;
    Vec2 m_velocity{};
    b2Body* m_body = nullptr;
    PhysicsWorld* m_world = nullptr;
    Vec2 m_lastPos{};  // what physics last wrote to, or read from, the object
};

} // namespace hs
