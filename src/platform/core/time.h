#pragma once
// Frame time. Game time (DeltaTime) honours the time scale and pause; real time does not.
#include <cstdint>

namespace hs {

class GameTime {
public:
    // A stall longer than this (app resumed from the background, a debugger) counts as
    // this much, so it cannot eat a mini-game's clock.
    static constexpr float MaxFrameSeconds = 0.1f;

    // `uncapped`: the loop waited this long on purpose (nothing was due), so it all counts.
    void Advance(float realSeconds, bool uncapped = false);

    float DeltaTime() const { return m_delta; }
    float RealDeltaTime() const { return m_realDelta; }
    double Time() const { return m_time; }
    double RealTime() const { return m_realTime; }
    std::uint64_t FrameCount() const { return m_frame; }

    float TimeScale() const { return m_scale; }
    void SetTimeScale(float s) { m_scale = s < 0 ? 0 : s; }
    bool Paused() const { return m_paused; }
    void SetPaused(bool p) { m_paused = p; }

private:
    float m_delta = 0, m_realDelta = 0;
    double m_time = 0, m_realTime = 0;
    std::uint64_t m_frame = 0;
    float m_scale = 1;
    bool m_paused = false;
};

} // namespace hs
