#include "platform/app/engine.h"

#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/resource_loader.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace hs {
namespace {
// Every live engine, oldest first; the newest is the current one. Engines may die in
// any order, so the current one is taken again from what is left, never remembered.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
}

Engine* Engine::Current() {
    const auto& live = LiveEngines();
    return live.empty() ? nullptr : live.back();
}

EngineServices* EngineServices::Current() { return Engine::Current(); }

EngineServices::EngineServices(EngineOptions options)
    : random(options.seed), world(*this), m_options(std::move(options)) {
    if (m_options.contentRoot.empty()) m_options.contentRoot = ResourceLoader::FindContentRoot();
    std::error_code ec;
    if (!m_options.dataPath.empty()) std::filesystem::create_directories(m_options.dataPath, ec);
    resources = std::make_unique<ResourceLoader>(m_options.contentRoot);
    dataTables = std::make_unique<DataTableStore>(*resources, events);
}

EngineServices::~EngineServices() = default;

Engine::Engine(EngineOptions options) : EngineServices(std::move(options)) {
    Add<InputQueue>();
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    procedures.Shutdown();
    routines.Clear();
    tweens.Clear();
    events.Clear();
    // Services go in reverse order; the world (and its objects) after them.
    while (!m_services.empty()) m_services.pop_back();
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void EngineServices::AddPhase(FramePhase phase, PhaseFn fn) { m_phases.emplace_back(phase, std::move(fn)); }

void Engine::RunPhase(FramePhase phase, float dt, float realDt) {
    // Index loop: a hook may register another.
    for (std::size_t i = 0; i < m_phases.size(); ++i)
        if (m_phases[i].first == phase) {
            // Copied because a hook that registers another may make the vector reallocate and
            // destroy the function while it runs. The new hook still gets its turn in this pass if
            // its phase matches.
            auto fn = m_phases[i].second;
            fn(dt, realDt);
        }
}

void Engine::SetInBackground(bool inBackground) {
    if (inBackground == m_background) return;
    m_background = inBackground;
    m_backgroundFramePending = inBackground;
    events.Fire<AppBackgroundEvent>(this, inBackground);
}

void Engine::Frame(float realSeconds, bool waitedOnPurpose) {
    m_wakeIn = std::numeric_limits<double>::infinity();
    const ProcedureBase* before = procedures.Current();
    // Time spent away is not game time: the first frame back starts from where we left.
    time.Advance(m_background ? 0.0f : realSeconds, waitedOnPurpose);
    m_backgroundFramePending = false;
    const float dt = time.DeltaTime(), rdt = time.RealDeltaTime();
    routines.SetFrame(time.FrameCount());
    resources->Update();
    RunPhase(FramePhase::Loads, dt, rdt);
    RunPhase(FramePhase::Input, dt, rdt);
    events.Dispatch();
    procedures.Update(dt, rdt);
    RunPhase(FramePhase::Forms, dt, rdt);
    world.Update(dt);
    routines.Tick(time.FrameCount(), dt, rdt);
    tweens.Tick(dt, rdt);
    RunPhase(FramePhase::Physics, dt, rdt);
    RunPhase(FramePhase::Render, dt, rdt);
    routines.TickEndOfFrame(time.FrameCount());
    RunPhase(FramePhase::EndOfFrame, dt, rdt);
    world.EndFrame();
    m_plan = PlanWake(procedures.Current() != before);
}

Engine::WakePlan Engine::PlanWake(bool switched) {
    // Work waiting (the start-up chain: loads, switches, their notifications) runs at
    // once; a run of such frames longer than a start needs is paced again, so nothing
    // that fires an event every frame can spin the loop.
    if (m_shutdown || switched || events.QueuedCount() > 0 || resources->PendingCount() > 0) {
        if (++m_rushed <= kMaxRushedFrames) return {Wake::Now, 0};
        return {Wake::NextFrame, 0};
    }
    m_rushed = 0;
    if (tweens.Count() > 0) return {Wake::NextFrame, 0};
    const double due = std::min(m_wakeIn, routines.NextDueSeconds(time.Paused() ? 0.0f : time.TimeScale()));
    if (due <= 0) return {Wake::NextFrame, 0};
    if (due == std::numeric_limits<double>::infinity()) return {Wake::Input, due};
    return {Wake::Later, due};
}

void EngineServices::Shutdown() {
    if (m_shutdown) return;
    m_shutdown = true;
    procedures.Shutdown();
}

} // namespace hs
