#pragma once
// Runs timed routines for code that has no object of its own (a form's tip that must
// outlive the form). Lives for the whole run; its routines end with the engine.
// Reached as GameEntry::MonoUtil().
#include "platform/app/engine_services.h"
#include "platform/core/routine.h"

namespace hs {

class MonoComponent : public Service {
public:
    MonoComponent();
    explicit MonoComponent(EngineServices& engine);
    ~MonoComponent() override;

    // Runs the routine up to its first wait; 0 when it finished at once (or no engine).
    RoutineId StartCoroutine(Routine routine);
    RoutineId StartCoroutineHelper(Routine routine) { return StartCoroutine(std::move(routine)); }
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    LifetimeRef Life() const { return m_life; }

private:
    EngineServices* m_engine;
    Lifetime m_life = std::make_shared<int>(0);
};

} // namespace hs
