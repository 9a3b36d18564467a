#pragma once
// Value animations: a tween calls apply(eased progress 0..1) every frame for its
// duration (game seconds), then onComplete. Bound to a lifetime: when the target
// dies the tween is dropped silently.
#include "platform/core/routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hs {

enum class Ease { Linear, InQuad, OutQuad, OutCubic, InOutQuint };
float Evaluate(Ease ease, float t);

using TweenId = std::uint64_t;

class TweenManager {
public:
    // apply first runs in the next tween step; a duration of 0 or less applies 1 and
    // completes in that step.
    TweenId To(LifetimeRef target, float duration, Ease ease, std::function<void(float)> apply,
               std::function<void()> onComplete = nullptr, bool realtime = false);
    // Stops without calling onComplete; with complete = true jumps to the end first.
    void Kill(TweenId id, bool complete = false);
    void KillAll(const Lifetime& target);
    bool IsPlaying(TweenId id) const;
    std::size_t Count() const { return m_tweens.size() + m_pending.size(); }

    void Tick(float deltaTime, float realDeltaTime);
    void Clear() { m_tweens.clear(); m_pending.clear(); }

private:
    struct Tween {
        TweenId id;
        LifetimeRef target;
        float duration, elapsed = 0;
        Ease ease;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        bool realtime;
        bool dead = false;
    };
    std::vector<Tween> m_tweens, m_pending;
    bool m_ticking = false;
    TweenId m_next = 1;
};

} // namespace hs
