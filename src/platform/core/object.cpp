/*
 * Keeps a scene's object tree and fires component hooks as activity changes. An object is active
 * only when its own flag and those of its ancestors are on. SetActive and SetParent therefore note
 * the old state, make the change, then let PropagateActive walk the subtree. m_awoken and
 * m_enabledCalled record which hooks have run, so that Awake does not repeat and OnEnable and
 * OnDisable stay paired. World positions and scales are not stored but worked out from the parent
 * chain on each call.
 */
#include "platform/core/object.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

#include <algorithm>

namespace hs {

EngineServices& Component::engine() const { return m_owner->engine(); }

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // Without an active, undestroyed owner only the flag changes; Attach or PropagateActive acts
    // on it later.
    if (!m_owner || !m_owner->ActiveInHierarchy() || m_owner->IsDestroyed()) return;
    if (on) {
        // The flags are set before each hook, so a hook that calls back into SetEnabled does not
        // fire it again.
        if (!m_awoken) { m_awoken = true; Awake(); }
        if (!m_enabledCalled) { m_enabledCalled = true; OnEnable(); }
    } else if (m_enabledCalled) {
        m_enabledCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->ActiveInHierarchy() && !m_owner->IsDestroyed();
}

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

EngineServices& GameObject::engine() const { return m_world->engine(); }

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

void GameObject::PropagateActive(bool wasActive) {
    const bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    // Index loops: hooks may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (now) {
            if (!c->m_awoken) { c->m_awoken = true; c->Awake(); }
            if (c->m_enabled && !c->m_enabledCalled) { c->m_enabledCalled = true; c->OnEnable(); }
        } else if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        GameObject* ch = m_children[i].get();
        // A child that is itself switched off was inactive before and still is, so its subtree
        // gets no hooks.
        if (ch->m_active) ch->PropagateActive(wasActive);
    }
}

void GameObject::SetActive(bool on) {
    if (m_active == on) return;
    const bool was = ActiveInHierarchy();
    m_active = on;
    if (!m_destroyed) PropagateActive(was);
}

Vec2 GameObject::LossyScale() const {
    Vec2 s = m_localScale;
    for (const GameObject* p = m_parent; p; p = p->m_parent) s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y};
    return s;
}

Vec2 GameObject::Position() const {
    if (!m_parent) return m_localPos;
    Vec2 ps = m_parent->LossyScale();
    Vec2 pp = m_parent->Position();
    // With the parent at x 10 and scale 2, local x 3 gives 10 + 3 * 2 = 16.
    return {pp.x + m_localPos.x * ps.x, pp.y + m_localPos.y * ps.y};
}

void GameObject::SetPosition(Vec2 world) {
    if (!m_parent) { m_localPos = world; return; }
    Vec2 ps = m_parent->LossyScale();
    Vec2 pp = m_parent->Position();
    // Inverse of Position(): world 16 gives (16 - 10) / 2 = 3. A zero scale cannot be divided by,
    // so that axis becomes 0.
    m_localPos = {ps.x != 0 ? (world.x - pp.x) / ps.x : 0, ps.y != 0 ? (world.y - pp.y) / ps.y : 0};
}

int GameObject::SiblingIndex() const {
    const auto& v = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    if (!m_parent && !m_scene) return;
    auto& v = m_parent ? m_parent->m_children : m_scene->m_roots;
    int cur = SiblingIndex();
    if (cur < 0) return;
    // SetAsLastSibling passes 1 << 30 and relies on this clamp to reach the last slot.
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (index == cur) return;
    auto self = std::move(v[cur]);
    v.erase(v.begin() + cur);
    // The index counts after removal: moving A in [A, B, C] to 2 gives [B, C, A].
    v.insert(v.begin() + index, std::move(self));
}

void GameObject::SetSceneRecursive(Scene* s) {
    m_scene = s;
    for (auto& c : m_children) c->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == m_parent) return;
    // Walks up from the new parent; a loop in the tree would leave the parent walks in
    // ActiveInHierarchy and Path without an end.
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) { Log::Error("Can not parent '{0}' under its own child.", m_name); return; }
    // Both values are read through the old ancestors, so this must come before m_parent changes.
    const Vec2 worldPos = Position();
    const bool was = ActiveInHierarchy();
    auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) { self = std::move(*it); from.erase(it); break; }
    if (!self) return;
    m_parent = parent;
    if (parent) {
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(self));
    } else {
        m_scene->m_roots.push_back(std::move(self));
    }
    if (keepWorldPosition) SetPosition(worldPos);
    PropagateActive(was);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" equals "a/b"; an empty path answers this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->m_children)
            if (c->m_name == part) { next = c.get(); break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// A match deep under an earlier child wins over a later direct child.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = m_name;
    for (const GameObject* o = m_parent; o; o = o->m_parent) p = o->m_name + "/" + p;
    return p;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_owner = this;
    m_components.push_back(std::move(c));
    if (ActiveInHierarchy() && !m_destroyed) {
        raw->m_awoken = true;
        raw->Awake();
        // m_enabled is read after Awake, which may have switched the component off, or had
        // OnEnable called already through SetEnabled.
        if (raw->m_enabled && !raw->m_enabledCalled) { raw->m_enabledCalled = true; raw->OnEnable(); }
    }
}

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : m_roots)
        if (r->Name() == name) return r.get();
    return nullptr;
}

} // namespace hs
