/*
 * Turns a frame's real seconds into real and game deltas and totals: 0.5 s, capped, at scale 2
 * gives 0.1 and 0.2.
 */
#include "platform/core/time.h"

namespace hs {

void GameTime::Advance(float realSeconds, bool uncapped) {
    if (!(realSeconds > 0)) realSeconds = 0;  // also catches NaN
    if (realSeconds > MaxFrameSeconds && !uncapped) realSeconds = MaxFrameSeconds;
    m_realDelta = realSeconds;
    m_delta = m_paused ? 0.0f : realSeconds * m_scale;
    m_realTime += m_realDelta;
    m_time += m_delta;
    ++m_frame;
}

} // namespace hs
