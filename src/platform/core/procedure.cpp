/*
 * Runs a state machine whose changes all pass through Switch: Start and ChangeState look the
 * target up by type key, Switch swaps it in, and Update drives the current procedure.
 */
#include "platform/core/procedure.h"

#include "platform/core/log.h"

namespace hs {

ProcedureManager::~ProcedureManager() {
    Shutdown();
    for (auto& e : m_procs) e.proc->OnDestroy(*this);
}

ProcedureBase* ProcedureManager::Find(TypeKey key) const {
    for (const auto& e : m_procs)
        if (e.key == key) return e.proc.get();
    return nullptr;
}

void ProcedureManager::Switch(ProcedureBase* next) {
    if (!next) {
        Log::Error("Can not change to a procedure that was never added.");
        return;
    }
    if (m_shutdown) return;
    // The old procedure leaves while it is still current, and the time is reset before OnEnter, so
    // the new one starts from 0.
    if (m_current) m_current->OnLeave(*this, false);
    m_current = next;
    m_currentTime = 0;
    Log::Info("Enter procedure '{0}'.", m_current->Name());
    m_current->OnEnter(*this);
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (!m_current || m_shutdown) return;
    m_currentTime += elapseSeconds;
    m_current->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void ProcedureManager::Shutdown() {
    if (m_shutdown) return;
    // Set before OnLeave, so a ChangeState made from that hook is ignored and the destructor's
    // call does not leave twice.
    m_shutdown = true;
    if (m_current) m_current->OnLeave(*this, true);
}

int ProcedureManager::GetData(const std::string& name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

} // namespace hs
