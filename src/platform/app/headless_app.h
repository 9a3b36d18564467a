#pragma once
// Runs an engine with a fixed time step and no display: every test drives the game
// this way, frame by frame. Only declares the engine, so a test that drives frames
// need not see the whole class.
#include <functional>

namespace hs {

class Engine;

class HeadlessApp {
public:
    explicit HeadlessApp(Engine& engine, float step = 1.0f / 60.0f) : m_engine(engine), m_step(step) {}

    void Step(int frames = 1);
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / m_step + 0.5f)); }
    // Steps until the predicate holds (checked before each frame); false if it never did.
    bool UpdateUntil(int maxFrames, const std::function<bool()>& done);
    float StepSize() const { return m_step; }

private:
    Engine& m_engine;
    float m_step;
};

} // namespace hs
