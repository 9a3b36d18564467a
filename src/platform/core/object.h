#pragma once
// Scene objects and their components.
//
// A GameObject has a name, a tag, an active flag, a parent and children (it owns its
// children), a local position/scale, and components. Objects belong to a Scene and die
// with it. Destroy() is deferred to the end of the frame. Every object carries a
// lifetime token so routines, tweens and callbacks that outlive it find out.
#include "platform/core/math.h"
#include "platform/core/routine.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class EngineServices;
class GameObject;
class Scene;
class World;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *m_owner; }
    EngineServices& engine() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Hooks, called by the world. Awake once when added (or when first active),
    // OnEnable/OnDisable as activity changes, Start before the first Update, OnDestroy once.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime) {}
    virtual void OnDestroy() {}

    // Fields from a template's JSON ({"type": "...", ...}); log and keep defaults on bad values.
    virtual void Load(const nlohmann::json& fields) {}
    // Copy of this component for Instantiate from a live object; null when not copyable.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    virtual const char* TypeName() const = 0;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;
};

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *m_world; }
    EngineServices& engine() const;
    Scene* scene() const { return m_scene; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }

    bool ActiveSelf() const { return m_active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool on);
    bool IsDestroyed() const { return m_destroyed; }

    // Transform (world units for scene objects; UI rectangles keep their own layout).
    Vec2 LocalPosition() const { return m_localPos; }
    void SetLocalPosition(Vec2 p) { m_localPos = p; }
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    Vec2 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s) { m_localScale = s; }
    Vec2 LossyScale() const;

    GameObject* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    GameObject* Child(std::size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Moves this object under another parent (nullptr: a root of its scene).
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    // "a/b/c" below this object; nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name.
    GameObject* FindDeep(std::string_view name) const;
    std::string Path() const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { Component* raw = c.get(); Attach(std::move(c)); return raw; }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    const Lifetime& GetLifetime() const { return m_life; }
    LifetimeRef Life() const { return m_life; }

private:
    friend class World;
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);
    void SetSceneRecursive(Scene* s);

    World* m_world;
    Scene* m_scene = nullptr;
    std::string m_name, m_tag;
    bool m_active = true;
    bool m_destroyed = false;
    Vec2 m_localPos{}, m_localScale{1, 1};
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Lifetime m_life = std::make_shared<int>(0);
};

// A loaded scene: its root objects. Scenes are made and unloaded by the world.
class Scene {
public:
    Scene(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;
    World* m_world;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace hs
