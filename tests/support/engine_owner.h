#pragma once
// Owns a test's engine without showing it the whole Engine class: the test reaches the
// services through -> and hands Full() to HeadlessApp, so a change to the frame loop or
// the wake plan (engine.h) does not rebuild it.
#include "platform/app/engine_services.h"

#include <memory>

namespace hs {
class Engine;
}

namespace hs::test {

class EngineOwner {
public:
    EngineOwner() = default;
    ~EngineOwner();
    EngineOwner(const EngineOwner&) = delete;
    EngineOwner& operator=(const EngineOwner&) = delete;

    // A new engine, after the one held (if any) has gone.
    void Make(EngineOptions options);
    void reset();

    EngineServices* operator->() const { return m_services; }
    EngineServices& operator*() const { return *m_services; }
    explicit operator bool() const { return m_services != nullptr; }
    Engine& Full() const { return *m_engine; }

private:
    struct Delete {
        void operator()(Engine* engine) const;
    };
    std::unique_ptr<Engine, Delete> m_engine;
    EngineServices* m_services = nullptr;
};

} // namespace hs::test
