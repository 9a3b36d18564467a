#pragma once
// Procedure machine: procedures are made once, live for the run, and exactly one
// is active. ChangeState runs the old procedure's leave and the new one's enter at once.
#include "platform/core/type_key.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class ProcedureManager;

class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;
    virtual void OnInit(ProcedureManager& owner) {}
    virtual void OnEnter(ProcedureManager& owner) {}
    virtual void OnUpdate(ProcedureManager& owner, float elapseSeconds, float realElapseSeconds) {}
    virtual void OnLeave(ProcedureManager& owner, bool isShutdown) {}
    virtual void OnDestroy(ProcedureManager& owner) {}
    virtual const char* Name() const = 0;
};

class ProcedureManager {
public:
    ~ProcedureManager();

    template <typename T>
    T* Add(std::unique_ptr<T> p) {
        T* raw = p.get();
        m_procs.push_back({KeyOf<T>(), std::move(p)});
        raw->OnInit(*this);
        return raw;
    }
    template <typename T>
    T* Get() const { return static_cast<T*>(Find(KeyOf<T>())); }

    template <typename T>
    void Start() { Switch(Find(KeyOf<T>())); }
    template <typename T>
    void ChangeState() { Switch(Find(KeyOf<T>())); }
    template <typename T>
    bool IsCurrent() const { return m_current && m_current == Find(KeyOf<T>()); }

    ProcedureBase* Current() const { return m_current; }
    float CurrentTime() const { return m_currentTime; }

    void Update(float elapseSeconds, float realElapseSeconds);
    // Leaves the active procedure with isShutdown = true.
    void Shutdown();

    // Named integers ("NextSceneId"). Nothing clears them.
    void SetData(const std::string& name, int value) { m_ints[name] = value; }
    int GetData(const std::string& name) const;
    bool HasData(const std::string& name) const { return m_ints.count(name) != 0; }

private:
    struct Entry {
        TypeKey key;
        std::unique_ptr<ProcedureBase> proc;
    };
    ProcedureBase* Find(TypeKey key) const;
    void Switch(ProcedureBase* next);

    std::vector<Entry> m_procs;
    ProcedureBase* m_current = nullptr;
    float m_currentTime = 0;
    std::map<std::string, int> m_ints;
    bool m_shutdown = false;
};

} // namespace hs
