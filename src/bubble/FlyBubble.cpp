#include "bubble/FlyBubble.h"

#include "bubble/BubbleGameManager.h"
#include "platform/app/engine_services.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace hs::bubble {

void FlyBubble::Awake() {
    _renderer = gameObject().GetComponent<SpriteRenderer>();
    _rigidbody = gameObject().GetComponent<Rigidbody2D>();
}

void FlyBubble::Respawn(bubble::BubbType type, Vec2 flyDir, Vec2 pos) {
    PhysicsWorld* physics = engine().Get<PhysicsWorld>();
    // A relaunch before landing keeps the step it already divided.
    if (physics && !m_flying) {
        m_normalStep = physics->FixedDeltaTime();
        physics->SetFixedDeltaTime(m_normalStep / _fixedDeltaTimeScale);
    }
    m_flying = true;
    gameObject().SetPosition(pos);
    if (_rigidbody) _rigidbody->SetSimulated(true);
    if (_renderer) _renderer->SetEnabled(true);
    BubbType = type;
    if (_renderer)
        if (BubbleGameManager* m = m_manager.get()) _renderer->sprite = m->SpriteOf(type);
    if (_rigidbody) _rigidbody->SetVelocity(flyDir * GameConstant::FlyBubbleSpeed);
}

void FlyBubble::Land() {
    if (_renderer) _renderer->SetEnabled(false);
    if (_rigidbody) {
        _rigidbody->SetSimulated(false);
        _rigidbody->SetVelocity({});
    }
    if (m_flying)
        if (PhysicsWorld* physics = engine().Get<PhysicsWorld>()) physics->SetFixedDeltaTime(m_normalStep);
    m_flying = false;
}

void FlyBubble::OnDestroy() {
    // Never leave the whole game on the fine step.
    if (m_flying)
        if (PhysicsWorld* physics = engine().Get<PhysicsWorld>()) physics->SetFixedDeltaTime(m_normalStep);
    m_flying = false;
}

void FlyBubble::OnCollisionEnter2D(const Collision2D& collision) {
    BubbleGameManager* manager = m_manager.get();
    if (!manager) return;
    const Vec2 c = collision.contacts.empty() ? gameObject().Position() : collision.contacts[0].point;
    const float topEdge = manager->AnchorData().TopEdge;
    // A side wall: fly on and let the bounce happen.
    if (c.y + 1 < topEdge && collision.otherBodyType == BodyType::Static) return;
    // Already landed (it touched two things in one step): its sprite is hidden.
    if (!m_flying) return;
    Land();
    if (collision.otherBodyType == BodyType::Kinematic) manager->OnCollideStageBubble(collision, *this);
    else manager->OnCollideStageTopEdge(collision, *this);
}

} // namespace hs::bubble
