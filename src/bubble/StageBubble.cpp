#include "bubble/StageBubble.h"

#include "bubble/BubbleGameManager.h"
#include "platform/app/engine_services.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace hs::bubble {

void StageBubble::Awake() { _renderer = gameObject().GetComponent<SpriteRenderer>(); }

void StageBubble::Respawn(std::shared_ptr<bubble::StageNode> node) {
    StageNode = std::move(node);
    if (!_renderer) _renderer = gameObject().GetComponent<SpriteRenderer>();
    if (_renderer && StageNode)
        if (BubbleGameManager* m = m_manager.get()) _renderer->sprite = m->SpriteOf(StageNode->BubbType);
}

void StageBubble::PlayWipeAnim() {
    if (m_wiping) return;  // one fade per bubble, even if asked twice
    m_wiping = true;
    // It left the grid: a shot must pass through it while it fades, or it would land
    // beside a cell that is already free.
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) body->SetSimulated(false);
    EngineServices& e = engine();
    LifetimeRef life = gameObject().Life();
    GameObject* obj = &gameObject();
    SpriteRenderer* r = _renderer;
    const float startAlpha = r ? r->color.a : 1.0f;
    e.tweens.To(life, WipeSeconds, Ease::InQuad, [r, startAlpha](float t) {
        if (r) r->color.a = startAlpha * (1 - t);
    });
    const Vec2 from = obj->Position(), to = from + Vec2{0, -2};
    e.tweens.To(life, WipeSeconds, Ease::OutQuad,
                [obj, from, to](float t) { obj->SetPosition(from + (to - from) * t); },
                [obj] { obj->world().Destroy(obj); });
}

} // namespace hs::bubble
