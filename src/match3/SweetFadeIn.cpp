#include "match3/SweetFadeIn.h"

#include "match3/ClearedSweet.h"
#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace hs {

void SweetFadeIn::Load(const nlohmann::json& j) {
    if (auto it = j.find("seconds"); it != j.end() && it->is_number() && it->get<float>() >= 0) seconds = it->get<float>();
}

void SweetFadeIn::Awake() {
    // Started at creation, before the look exists (it is added when the colour is set),
    // so the pictures are picked up as the fade goes, each fading to its own alpha.
    struct Fade {
        Handle<SpriteRenderer> sprite;
        float to;
    };
    auto fades = std::make_shared<std::vector<Fade>>();
    GameObject* o = &gameObject();
    const ClearedSweet* clear = o->GetComponent<ClearedSweet>();
    engine().tweens.To(o->Life(), seconds, Ease::Linear, [o, fades, clear](float t) {
        // A sweet cleared while still fading in belongs to its clear animation now.
        if (clear && clear->IsClearing()) return;
        std::vector<SpriteRenderer*> sprites;
        o->GetComponentsInChildren<SpriteRenderer>(sprites, true);
        for (SpriteRenderer* s : sprites) {
            if (s->gameObject().IsDestroyed()) continue;
            bool known = false;
            for (const Fade& f : *fades) known = known || f.sprite == s;
            if (!known) fades->push_back({s, s->color.a});
        }
        for (const Fade& f : *fades)
            if (SpriteRenderer* sprite = f.sprite.get()) sprite->color.a = f.to * t;
    });
}

} // namespace hs
