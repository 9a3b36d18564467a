/*
 * Drives Engine::Frame in a loop with one constant step and stops early once the engine has asked
 * to shut down.
 */
#include "platform/app/headless_app.h"

#include "platform/app/engine.h"

namespace hs {

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames && !m_engine.ShutdownRequested(); ++i) m_engine.Frame(m_step);
}

bool HeadlessApp::UpdateUntil(int maxFrames, const std::function<bool()>& done) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (m_engine.ShutdownRequested()) return false;
        m_engine.Frame(m_step);
    }
    // The last frame run may have met the condition.
    return done();
}

} // namespace hs
