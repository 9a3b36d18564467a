#include "match3/GameSweet.h"

#include "match3/ClearedSweet.h"
#include "match3/LinkGameManager.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

#include <algorithm>

namespace hs {

// ---- GameSweet ----

void GameSweet::Resolve() const {
    if (m_resolved) return;
    const GameObject& o = gameObject();
    m_moved = o.GetComponent<MovedSweet>();
    m_colored = o.GetComponent<ColorSweet>();
    m_cleared = o.GetComponent<ClearedSweet>();
    m_resolved = true;
}

void GameSweet::Load(const nlohmann::json& j) {
    if (auto it = j.find("sweetType"); it != j.end()) {
        if (auto t = ParseSweetsType(*it)) type = *t;
        else Log::Error("GameSweet: unknown sweetType {0}.", it->dump());
    }
}

void GameSweet::OnPointerEnter(const PointerEventData&) {
    if (gameManager) gameManager->EnterSweet(this);
}

void GameSweet::OnPointerDown(const PointerEventData&) {
    if (gameManager) gameManager->PressSweet(this);
}

void GameSweet::OnPointerUp(const PointerEventData&) {
    if (gameManager) gameManager->ReleaseSweet();
}

// ---- MovedSweet ----

void MovedSweet::Move(int newX, int newY, float time) {
    Engine& e = engine();
    if (m_moveRoutine) {
        e.routines.Stop(m_moveRoutine);
        m_moveRoutine = 0;
    }
    GameSweet* s = sweet();
    if (!s) return;
    s->SetX(newX);
    s->SetY(newY);
    const Vec2 start = gameObject().Position();
    const Vec2 end = s->gameManager ? s->gameManager->CorrectPositon(newX, newY) : start;
    m_moveRoutine = e.routines.Start(gameObject().Life(), MoveCoroutine(start, end, time));
}

bool MovedSweet::IsMoving() const { return m_moveRoutine && engine().routines.IsRunning(m_moveRoutine); }

Routine MovedSweet::MoveCoroutine(Vec2 start, Vec2 end, float time) {
    GameObject& o = gameObject();
    if (time <= 0) {
        o.SetPosition(end);
        co_return;
    }
    float t = 0;
    while (t < time) {
        const float k = std::clamp(t / time, 0.0f, 1.0f);
        o.SetPosition(start + (end - start) * k);
        co_await NextFrame{};
        t += o.engine().time.DeltaTime();
    }
    o.SetPosition(end);
}

// ---- ColorSweet ----

void ColorSweet::Load(const nlohmann::json& j) {
    if (auto it = j.find("colorSprites"); it != j.end()) {
        if (!it->is_array()) {
            Log::Error("ColorSweet: colorSprites must be a list.");
        } else {
            for (const auto& e : *it) {
                if (!e.is_object()) { Log::Error("ColorSweet: a colorSprites entry is not an object."); continue; }
                auto c = e.contains("color") ? ParseColorType(e["color"]) : std::nullopt;
                if (!c) { Log::Error("ColorSweet: a colorSprites entry has no valid color."); continue; }
                colorSprites.push_back({*c, e.value("look", nlohmann::json())});
            }
        }
    }
    // The map points into the list, which no longer changes.
    m_lookMap.clear();
    for (const auto& cs : colorSprites)
        if (cs.look.is_object()) m_lookMap.emplace(cs.color, &cs.look);
    if (auto it = j.find("color"); it != j.end()) {
        if (auto c = ParseColorType(*it)) color = *c;
    }
}

void ColorSweet::SetColor(ColorType newColor) {
    color = newColor;
    auto it = m_lookMap.find(newColor);
    if (it == m_lookMap.end()) return;
    GameObject& o = gameObject();
    World& w = o.world();
    for (auto& ch : o.Children()) w.Destroy(ch.get());
    w.Instantiate(*it->second, &o);
}

// ---- SweetRef ----

SweetRef::SweetRef(GameSweet* s) : m_sweet(s) {
    if (s) m_life = s->gameObject().Life();
}

GameSweet* SweetRef::get() const {
    if (!m_sweet || m_life.expired() || m_sweet->gameObject().IsDestroyed()) return nullptr;
    return m_sweet;
}

} // namespace hs
