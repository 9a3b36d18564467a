/*
 * Creates and deletes the engine where its type is complete, clearing the services pointer before
 * the engine it points into is destroyed.
 */
#include "support/engine_owner.h"

#include "platform/app/engine.h"

namespace hs::test {

void EngineOwner::Delete::operator()(Engine* engine) const { delete engine; }

EngineOwner::~EngineOwner() { reset(); }

void EngineOwner::Make(EngineOptions options) {
    reset();
    m_engine.reset(new Engine(std::move(options)));
    m_services = m_engine.get();
}

void EngineOwner::reset() {
    m_services = nullptr;
    m_engine.reset();
}

} // namespace hs::test
