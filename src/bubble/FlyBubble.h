#pragma once
// The one flying bubble: a dynamic body launched at 30 units per second that lands on
// its first contact with a stage bubble or the top boundary. While it flies the
// physics step is ten times finer.
#include "bubble/GameConstant.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace hs {
class Rigidbody2D;
class SpriteRenderer;
}

namespace hs::bubble {

class BubbleGameManager;

class FlyBubble : public Component, public CollisionHandler2D {
public:
    static constexpr int _fixedDeltaTimeScale = 10;

    SpriteRenderer* _renderer = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    bubble::BubbType BubbType = bubble::BubbType::Empty;
    Handle<BubbleGameManager> m_manager;  // the game that made it; given at spawn

    void Awake() override;
    void Respawn(bubble::BubbType type, Vec2 flyDir, Vec2 pos);
    // Hidden, still and the normal physics step back: after a landing, or a new game.
    void Land();
    bool Flying() const { return m_flying; }

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnDestroy() override;
    const char* TypeName() const override { return "FlyBubble"; }

private:
    bool m_flying = false;
    float m_normalStep = 0;  // the step before the launch, given back exactly on landing
};

} // namespace hs::bubble
