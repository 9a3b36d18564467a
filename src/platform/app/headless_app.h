#pragma once
// Runs an engine with a fixed time step and no display: every test drives the game
// this way, frame by frame.
#include "platform/app/engine.h"

#include <functional>

namespace hs {

class HeadlessApp {
public:
    explicit HeadlessApp(Engine& engine, float step = 1.0f / 60.0f) : m_engine(engine), m_step(step) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames && !m_engine.ShutdownRequested(); ++i) m_engine.Frame(m_step);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / m_step + 0.5f)); }
    // Steps until the predicate holds (checked before each frame); false if it never did.
    bool UpdateUntil(int maxFrames, const std::function<bool()>& done) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (m_engine.ShutdownRequested()) return false;
            m_engine.Frame(m_step);
        }
        return done();
    }
    float StepSize() const { return m_step; }

private:
    Engine& m_engine;
    float m_step;
};

} // namespace hs
