#pragma once
// Colliders: shapes on the nearest Rigidbody2D at or above their object, or on a
// static body of their own when there is none. Shapes are scaled by the object's
// lossy scale and placed at the object's position (plus `offset`) relative to the body.
//
// Common JSON fields: "isTrigger" (false; a sensor: trigger notifications, no contact
// points, ignored by rays), "offset" ([0, 0]), "friction" (0.2), "bounciness" (0),
// "density" (1).
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

#include <vector>

class b2Body;
class b2Fixture;
struct b2FixtureDef;
struct b2Vec2;

namespace hs {

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.2f;
    float bounciness = 0;
    float density = 1;

    // The Rigidbody2D the shapes sit on; null when unattached or on an implicit static body.
    Rigidbody2D* AttachedRigidbody() const { return m_attached; }
    // Kind of the body the shapes sit on (Static for an implicit body).
    BodyType BodyKind() const;
    bool Attached() const { return !m_fixtures.empty(); }
    // Rebuilds the shapes before the next step (after changing size fields in code).
    void Refresh();

    void Load(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Adds this collider's shapes to the body; `at` is the shape origin in body space.
    virtual void BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) = 0;
    void AddFixture(b2Body& body, const b2FixtureDef& def);

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    void Attach();
    void Detach();

    std::vector<b2Fixture*> m_fixtures;
    b2Body* m_ownBody = nullptr;       // implicit static body
    Rigidbody2D* m_attached = nullptr;
    PhysicsWorld* m_world = nullptr;
    bool m_needsAttach = false;
    Vec2 m_lastPos{};                  // for the implicit body's sync
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // JSON "radius"
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "CircleCollider2D"; }

protected:
    void BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // JSON "size": [w, h]
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "BoxCollider2D"; }

protected:
    void BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) override;
};

// A chain of two-sided segments through `points` (local to the object).
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};  // JSON "points": [[x, y], ...]
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "EdgeCollider2D"; }

protected:
    void BuildShapes(b2Body& body, const b2FixtureDef& base, Vec2 at, Vec2 scale) override;
};

} // namespace hs
