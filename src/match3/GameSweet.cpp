/*
 * A sweet gets its abilities from the components beside GameSweet, so one with none of them stands
 * still, has no colour and cannot be cleared. Pointer events are handed to the board, which
 * decides on swaps. A move changes the cell first and then lets a coroutine slide the picture, so
 * the board's logic runs ahead of what is seen. Looks are parsed once per template list and shared
 * between sweets through a cache held by the engine.
 */
#include "match3/GameSweet.h"

#include "match3/ClearedSweet.h"
#include "match3/LinkGameManager.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

#include <algorithm>

namespace hs {

// ---- GameSweet ----

void GameSweet::Resolve() const {
    // The lookup is done once, misses included, so an ability added to the object later is not
    // seen.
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
    EngineServices& e = engine();
    // An earlier glide is stopped first, or two coroutines would write the position in turn. The
    // new one starts from where the picture is now, so a sweet caught halfway does not jump.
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
    // The loop ends short of the goal: with time 0.1 and frames of 0.04 it draws at 0, 0.4 and 0.8
    // of the way, then t is 0.12 and this line lands the sweet exactly.
    o.SetPosition(end);
}

// ---- ColorSweet ----

namespace {

// Parsed look lists by the template text they came from. A refill makes a sweet from the
// same template again and again; reading its six looks anew each time was most of the
// cost of a fill step. An entry is reused only while the text at that address is still
// the same, so a template freed and another made in its place is read afresh.
struct ColorLookCache : Service {
    struct Entry {
        nlohmann::json source;
        std::shared_ptr<const ColorSweet::Looks> looks;
    };
    std::map<const nlohmann::json*, Entry> entries;
};

std::shared_ptr<const ColorSweet::Looks> ReadLooks(const nlohmann::json& list) {
    auto looks = std::make_shared<ColorSweet::Looks>();
    if (!list.is_array()) {
        Log::Error("ColorSweet: colorSprites must be a list.");
        return looks;
    }
    for (const auto& e : list) {
        if (!e.is_object()) { Log::Error("ColorSweet: a colorSprites entry is not an object."); continue; }
        auto c = e.contains("color") ? ParseColorType(e["color"]) : std::nullopt;
        if (!c) { Log::Error("ColorSweet: a colorSprites entry has no valid color."); continue; }
        looks->list.push_back({*c, e.value("look", nlohmann::json())});
    }
    // The map points into the list, so it is filled once the list has stopped growing. emplace
    // keeps the first look of a colour and drops later ones.
    for (const auto& cs : looks->list)
        if (cs.look.is_object()) looks->map.emplace(cs.color, &cs.look);
    return looks;
}

} // namespace

const std::vector<ColorSweet::ColorSprite>& ColorSweet::ColorSprites() const {
    static const std::vector<ColorSprite> none;
    return m_looks ? m_looks->list : none;
}

void ColorSweet::Load(const nlohmann::json& j) {
    if (auto it = j.find("colorSprites"); it != j.end()) {
        const nlohmann::json& list = *it;
        EngineServices& e = engine();
        auto* cache = e.Get<ColorLookCache>();
        if (!cache) cache = e.Add<ColorLookCache>();
        auto hit = cache->entries.find(&list);
        if (hit != cache->entries.end() && hit->second.source == list) {
            m_looks = hit->second.looks;
        } else {
            m_looks = ReadLooks(list);
            // Sweets made from the replaced text keep their old looks alive through the shared
            // pointer.
            cache->entries[&list] = {list, m_looks};
        }
    }
    if (auto it = j.find("color"); it != j.end()) {
        if (auto c = ParseColorType(*it)) color = *c;
    }
}

void ColorSweet::SetColor(ColorType newColor) {
    // The colour changes even when no look is found for it, since matching reads the colour alone;
    // the picture then stays as it was.
    color = newColor;
    if (!m_looks) return;
    auto it = m_looks->map.find(newColor);
    if (it == m_looks->map.end()) return;
    GameObject& o = gameObject();
    World& w = o.world();
    for (auto& ch : o.Children()) w.Destroy(ch.get());
    w.Instantiate(*it->second, &o);
}

} // namespace hs
