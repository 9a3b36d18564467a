/*
 * Moves values over time by calling back with eased progress. To stores a tween, Tick advances it
 * and passes Evaluate's result to apply, and a finished or killed tween is only marked dead until
 * the end of a step removes it. Tweens made during Tick wait in m_pending and take their first
 * step in the next one.
 */
#include "platform/core/tween.h"

#include <algorithm>
#include <cmath>

namespace hs {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    // The halves meet at t = 0.5, where both formulas give 0.5; t = 0.25 gives 16 / 1024, about
    // 0.016.
    case Ease::InOutQuint:
        if (t < 0.5f) return 16 * t * t * t * t * t;
        { float u = -2 * t + 2; return 1 - u * u * u * u * u / 2; }
    }
    return t;
}

TweenId TweenManager::To(LifetimeRef target, float duration, Ease ease, std::function<void(float)> apply,
                         std::function<void()> onComplete, bool realtime) {
    Tween t{m_next++, std::move(target), duration, 0, ease, std::move(apply), std::move(onComplete), realtime};
    TweenId id = t.id;
    (m_ticking ? m_pending : m_tweens).push_back(std::move(t));
    return id;
}

void TweenManager::Kill(TweenId id, bool complete) {
    for (auto* v : {&m_tweens, &m_pending})
        for (auto& t : *v)
            if (t.id == id && !t.dead) {
                // Marked before the callbacks, so one that kills the same id again does nothing.
                t.dead = true;
                if (complete && !t.target.expired()) {
                    if (t.apply) t.apply(1);
                    if (t.onComplete) t.onComplete();
                }
            }
}

void TweenManager::KillAll(const Lifetime& target) {
    for (auto* v : {&m_tweens, &m_pending})
        for (auto& t : *v)
            if (!t.target.owner_before(target) && !target.owner_before(t.target)) t.dead = true;
}

bool TweenManager::IsPlaying(TweenId id) const {
    for (auto* v : {&m_tweens, &m_pending})
        for (auto& t : *v)
            if (t.id == id) return !t.dead && !t.target.expired();
    return false;
}

void TweenManager::Tick(float dt, float realDt) {
    m_ticking = true;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        // An empty target counts as expired too, so a tween needs a live owner to run at all.
        if (m_tweens[i].dead || m_tweens[i].target.expired()) { m_tweens[i].dead = true; continue; }
        m_tweens[i].elapsed += m_tweens[i].realtime ? realDt : dt;
        const float d = m_tweens[i].duration;
        // With a duration of 0.25 and steps of 0.1, p runs 0.4, 0.8, 1: the clamp makes the last
        // apply land on the end value.
        const float p = d <= 0 ? 1.0f : std::min(1.0f, m_tweens[i].elapsed / d);
        // Copy the callbacks: they may start or kill tweens.
        auto apply = m_tweens[i].apply;
        if (apply) apply(Evaluate(m_tweens[i].ease, p));
        // apply may have killed this tween, and then onComplete must not run.
        if (p >= 1 && !m_tweens[i].dead) {
            m_tweens[i].dead = true;
            auto done = std::move(m_tweens[i].onComplete);
            if (done && !m_tweens[i].target.expired()) done();
        }
    }
    m_ticking = false;
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(), [](const Tween& t) { return t.dead; }), m_tweens.end());
    for (auto& t : m_pending) if (!t.dead) m_tweens.push_back(std::move(t));
    m_pending.clear();
}

} // namespace hs
