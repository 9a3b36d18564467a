/*
 * Clearing runs in two strands: a tween shrinks and fades the picture over the clip's length,
 * while a coroutine waits the same time and then destroys the object. The board calls Clear on the
 * sweet's clear component; the line and colour kinds run the plain clear first and then call back
 * into the board to clear more cells. The isClearing flag must be up before that call back,
 * because the board uses it to skip a sweet already on its way out.
 */
#include "match3/ClearedSweet.h"

#include "match3/GameSweet.h"
#include "match3/LinkGameManager.h"
#include "match3/Match3Sound.h"
#include "shell/UISoundId.h"
#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace hs {

void AnimationClip::Load(const nlohmann::json& j) {
    if (!j.is_object()) { Log::Error("AnimationClip: a clip must be an object."); return; }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
    // A negative length becomes 0, since both the tween and the wait before the destroy use it.
    if (auto it = j.find("length"); it != j.end() && it->is_number()) length = std::max(0.0f, it->get<float>());
    if (auto it = j.find("scaleTo"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        scaleTo = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = j.find("alphaTo"); it != j.end() && it->is_number()) alphaTo = it->get<float>();
}

// ---- SweetAnimator ----

void SweetAnimator::Play(const AnimationClip& clip) {
    m_current = clip.name;
    GameObject& o = gameObject();
    struct Fade {
        Handle<SpriteRenderer> sprite;  // a look swapped during the clip must not be touched
        float from;
    };
    std::vector<SpriteRenderer*> sprites;
    o.GetComponentsInChildren<SpriteRenderer>(sprites, true);
    std::vector<Fade> fades;
    for (auto* s : sprites) fades.push_back({s, s->color.a});
    // Scale and alpha start from their present values, so a scale of 1 going to 0 is 0.5 when t is
    // 0.5. Each picture keeps its own starting alpha.
    engine().tweens.To(o.Life(), clip.length, Ease::InQuad,
                       [&o, from = o.LocalScale(), to = clip.scaleTo, alphaTo = clip.alphaTo, fades](float t) {
                           o.SetLocalScale(from + (to - from) * t);
                           for (const Fade& f : fades)
                               if (SpriteRenderer* sprite = f.sprite.get()) sprite->color.a = f.from + (alphaTo - f.from) * t;
                       });
}

// ---- ClearedSweet ----

GameSweet* ClearedSweet::sweet() const { return gameObject().GetComponent<GameSweet>(); }

void ClearedSweet::Load(const nlohmann::json& j) {
    if (auto it = j.find("clearAnimation"); it != j.end()) clearAnimation.Load(*it);
}

void ClearedSweet::Clear() {
    // Not taken back later: from here on the board's ClearSweet returns false for this sweet.
    isClearing = true;
    engine().routines.Start(gameObject().Life(), ClearCoroutine());
}

Routine ClearedSweet::ClearCoroutine() {
    GameObject& o = gameObject();
    auto* animator = o.GetComponent<SweetAnimator>();
    // Without an animator the picture stays where it is, outside the grid.
    if (!animator) co_return;
    animator->Play(clearAnimation);
    PlayMatch3Sound(UISoundId::LinkWipe);
    co_await WaitSeconds{clearAnimation.length};
    o.world().Destroy(&o);
}

// ---- ClearLineSweet ----

void ClearLineSweet::Load(const nlohmann::json& j) {
    ClearedSweet::Load(j);
    if (auto it = j.find("isRow"); it != j.end() && it->is_boolean()) isRow = it->get<bool>();
}

void ClearLineSweet::Clear() {
    // The flag goes up first: ClearRow and ClearColumn also pass over this sweet's own cell, which
    // still holds it, and without the flag they would call Clear here again without end.
    ClearedSweet::Clear();
    GameSweet* s = sweet();
    if (!s || !s->gameManager) return;
    LinkGameManager& board = *s->gameManager;
    if (isRow) board.ClearRow(s->Y());
    else board.ClearColumn(s->X());
}

// ---- ClearColorSweet ----

void ClearColorSweet::Load(const nlohmann::json& j) {
    ClearedSweet::Load(j);
    if (auto it = j.find("clearColor"); it != j.end()) {
        if (auto c = ParseColorType(*it)) clearColor = *c;
        else Log::Error("ClearColorSweet: unknown clearColor {0}.", it->dump());
    }
}

void ClearColorSweet::Clear() {
    ClearedSweet::Clear();
    GameSweet* s = sweet();
    if (s && s->gameManager) s->gameManager->ClearColor(clearColor);
}

} // namespace hs
