#pragma once
// The world: every loaded scene and its objects, the component registry, and the
// object templates ("prefabs") read from JSON.
//
// Template node: {"name": "...", "tag": "...", "active": true, "position": [x, y],
//                 "scale": [x, y], "rect": {...}, "components": [{"type": "Image", ...}], "children": [...]}
// "rect" is short for a "RectTransform" component with those fields.
#include "platform/core/object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <typename T>
    void Register(const std::string& name) { m_factories[name] = [] { return std::make_unique<T>(); }; }
    void Register(const std::string& name, Factory f) { m_factories[name] = std::move(f); }
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return m_factories.count(name) != 0; }

private:
    std::map<std::string, Factory> m_factories;
};

class World {
public:
    explicit World(EngineServices& engine);
    ~World();

    EngineServices& engine() const { return *m_engine; }
    ComponentRegistry& Registry() { return m_registry; }

    // The scene that is never unloaded (game components, UI forms, loading screen).
    Scene& Persistent() { return *m_persistent; }
    Scene& CreateScene(const std::string& name);
    Scene* GetScene(const std::string& name) const;
    // Loaded scenes in load order, without the persistent one.
    std::vector<Scene*> Scenes() const;
    // Marks every object of the scene destroyed; the scene goes at the end of the frame.
    void UnloadScene(const std::string& name);
    // Scene new objects go to when none is given: the last loaded scene, else persistent.
    Scene& ActiveScene();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);
    // Builds objects from a template node; logs and answers nullptr on a bad node.
    GameObject* Instantiate(const nlohmann::json& node, GameObject* parent = nullptr, Scene* scene = nullptr);
    GameObject* Instantiate(const nlohmann::json& node, Vec2 position, GameObject* parent);
    void Destroy(GameObject* obj);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  // a root of any scene by name, or "root/child" path

    // Frame steps.
    void Update(float deltaTime);
    void EndFrame();

    std::size_t ObjectCount() const;

private:
    friend class GameObject;
    void Build(GameObject* obj, const nlohmann::json& node);
    void DestroyNow(GameObject* obj);
    void Visit(const std::function<bool(GameObject*)>& fn) const;

    EngineServices* m_engine;
    ComponentRegistry m_registry;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<std::string> m_unloading;
    std::vector<GameObject*> m_destroyQueue;
};

} // namespace hs
