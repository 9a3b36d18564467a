/*
 * Starts routines in the engine under one lifetime that this component owns, so StopAllCoroutines
 * and the destructor end whatever runs under it.
 */
#include "player/MonoComponent.h"

#include "platform/core/log.h"

namespace hs {

// Current() gives null when no game runs, hence the test before each use.
MonoComponent::MonoComponent() : m_engine(EngineServices::Current()) {}
MonoComponent::MonoComponent(EngineServices& engine) : m_engine(&engine) {}

MonoComponent::~MonoComponent() {
    if (m_engine) m_engine->routines.StopAll(m_life);
}

RoutineId MonoComponent::StartCoroutine(Routine routine) {
    if (!m_engine) {
        Log::Error("StartCoroutine: there is no engine to run the routine.");
        return 0;
    }
    return m_engine->routines.Start(m_life, std::move(routine));
}

void MonoComponent::StopCoroutine(RoutineId id) {
    if (m_engine) m_engine->routines.Stop(id);
}

void MonoComponent::StopAllCoroutines() {
    if (m_engine) m_engine->routines.StopAll(m_life);
}

} // namespace hs
