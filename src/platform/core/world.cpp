/*
 * Owns the scenes and their object trees: it builds objects from JSON nodes, walks them once per
 * frame and frees them late. Destroy and UnloadScene only mark objects and put them on a queue.
 * EndFrame then runs the teardown hooks and frees the memory, so a raw GameObject pointer held by
 * a running Update walk stays valid until the walk is over. Hooks may create objects or scenes
 * while a walk is going on, which is why the walks go by index and read the size again.
 */
#include "platform/core/world.h"

#include "platform/core/log.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

namespace hs {

// An unknown name gives nullptr rather than an error; Build logs it and carries on with the next
// component.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
}

// The persistent scene is kept outside m_scenes, so GetScene, Scenes and UnloadScene can not reach
// it.
World::World(EngineServices& engine) : m_engine(&engine), m_persistent(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {}

World::~World() {
    // Hooks of dying components may still look at the world, so tear down in order.
    for (auto it = m_scenes.rbegin(); it != m_scenes.rend(); ++it)
        for (auto& r : (*it)->m_roots) DestroyNow(r.get());
    // Scenes are freed only after the hooks of all of them have run, newest scene first. The
    // persistent scene follows, so its objects are still there for those hooks.
    m_scenes.clear();
    for (auto& r : m_persistent->m_roots) DestroyNow(r.get());
    m_persistent.reset();
}

// The new scene goes to the back of the list, which makes it the active one. Scenes are looked up
// and unloaded by name, so names are expected to differ.
Scene& World::CreateScene(const std::string& name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, name));
    return *m_scenes.back();
}

Scene* World::GetScene(const std::string& name) const {
    for (auto& s : m_scenes)
        if (s->Name() == name && std::find(m_unloading.begin(), m_unloading.end(), name) == m_unloading.end())
            return s.get();
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> v;
    for (auto& s : m_scenes)
        if (std::find(m_unloading.begin(), m_unloading.end(), s->Name()) == m_unloading.end()) v.push_back(s.get());
    return v;
}

void World::UnloadScene(const std::string& name) {
    Scene* s = GetScene(name);
    // GetScene hides names that are already unloading, so a second call in the same frame stops
    // here and the name is queued once.
    if (!s) return;
    for (auto& r : s->m_roots) Destroy(r.get());
    m_unloading.push_back(name);
}

Scene& World::ActiveScene() {
    auto v = Scenes();
    return v.empty() ? *m_persistent : *v.back();
}

// A parent decides the scene, and the `scene` argument counts only for roots. The tree owns the
// object; the returned pointer is a plain reference to it.
GameObject* World::CreateObject(std::string name, GameObject* parent, Scene* scene) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->m_parent = parent;
        raw->m_scene = parent->m_scene;
        parent->m_children.push_back(std::move(obj));
    } else {
        Scene& s = scene ? *scene : ActiveScene();
        raw->m_scene = &s;
        s.m_roots.push_back(std::move(obj));
    }
    return raw;
}

static Vec2 ReadVec2(const nlohmann::json& j, Vec2 def) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    return def;
}

// Fills one object and recurses into its children. The caller must have made the object inactive
// and sets its active flag afterwards. Bad components are logged and skipped, but a child whose
// "name" is not a string makes the JSON library throw, which Instantiate catches.
void World::Build(GameObject* obj, const nlohmann::json& node) {
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj->SetTag(it->get<std::string>());
    if (auto it = node.find("position"); it != node.end()) obj->SetLocalPosition(ReadVec2(*it, {}));
    if (auto it = node.find("scale"); it != node.end()) obj->SetLocalScale(ReadVec2(*it, {1, 1}));
    // "rect": {...} is short for a RectTransform component (UI layouts).
    if (auto it = node.find("rect"); it != node.end() && it->is_object()) {
        if (auto rt = m_registry.Create("RectTransform")) {
            // The owner is set before Load so that Load can already reach its object.
            rt->m_owner = obj;
            rt->Load(*it);
            obj->m_components.push_back(std::move(rt));
        } else {
            Log::Error("Object '{0}': unknown component type '{1}'.", obj->Path(), "RectTransform");
        }
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                Log::Error("Object '{0}': a component entry has no type.", obj->Path());
                continue;
            }
            const std::string type = cj["type"].get<std::string>();
            auto comp = m_registry.Create(type);
            if (!comp) {
                Log::Error("Object '{0}': unknown component type '{1}'.", obj->Path(), type);
                continue;
            }
            comp->m_owner = obj;
            comp->Load(cj);
            // "enabled" is handled here for all component types, so their Load methods need not
            // read it.
            if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) comp->m_enabled = e->get<bool>();
            comp->m_owner = nullptr;
            // Added while the object is still inactive: hooks run once the whole tree exists.
            obj->m_components.push_back(std::move(comp));
            obj->m_components.back()->m_owner = obj;
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const auto& cn : *it) {
            if (!cn.is_object()) continue;
            std::string name = cn.value("name", std::string("GameObject"));
            GameObject* child = CreateObject(std::move(name), obj);
            child->m_active = false;
            Build(child, cn);
            // Writes the flag directly instead of calling SetActive, so no hook starts from here;
            // activation waits for the SetActive call on the top object in Instantiate.
            child->m_active = cn.value("active", true);
        }
    }
}

GameObject* World::Instantiate(const nlohmann::json& node, GameObject* parent, Scene* scene) {
    if (!node.is_object()) {
        Log::Error("Can not instantiate a template that is not an object.");
        return nullptr;
    }
    std::string name = node.value("name", std::string("GameObject"));
    GameObject* obj = CreateObject(std::move(name), parent, scene);
    // Build inactive so no hook sees a half-made tree, then switch on.
    obj->m_active = false;
    // After a throw the parts built so far stay, and the object is still activated and returned.
    // The child being built at that moment stays inactive.
    try {
        Build(obj, node);
    } catch (const std::exception& e) {
        Log::Error("Template '{0}' is invalid: {1}", obj->Name(), e.what());
    }
    const bool active = node.value("active", true);
    if (active) obj->SetActive(true);
    return obj;
}

// The position is set after the tree was switched on, so hooks run by that activation still see
// the position from the template.
GameObject* World::Instantiate(const nlohmann::json& node, Vec2 position, GameObject* parent) {
    GameObject* obj = Instantiate(node, parent, nullptr);
    if (obj) obj->SetPosition(position);
    return obj;
}

// Marks the whole subtree at once, so Update and the lookups skip it from now on, but queues only
// its top. Null and repeated calls do nothing.
void World::Destroy(GameObject* obj) {
    if (!obj || obj->m_destroyed) return;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->m_destroyed = true;
        for (auto& c : o->m_children) mark(c.get());
    };
    mark(obj);
    m_destroyQueue.push_back(obj);
}

// Runs the teardown hooks for a subtree but frees no memory; the caller erases the owning pointer
// later.
void World::DestroyNow(GameObject* obj) {
    // Children first, so a parent's OnDestroy still sees its own components intact.
    for (std::size_t i = 0; i < obj->m_children.size(); ++i) DestroyNow(obj->m_children[i].get());
    for (auto& c : obj->m_components) {
        // The flag is cleared before the hook, so OnDisable can not run twice for one OnEnable.
        // OnDestroy goes only to components that were awoken.
        if (c->m_enabledCalled) { c->m_enabledCalled = false; c->OnDisable(); }
        if (c->m_awoken) c->OnDestroy();
    }
    obj->m_life.reset();
}

// Walks depth first, parents before children, the persistent scene before the others. Inactive and
// destroyed objects are included, so callers filter for themselves. When `fn` answers false the
// whole walk ends, not just that branch.
void World::Visit(const std::function<bool(GameObject*)>& fn) const {
    std::function<bool(GameObject*)> walk = [&](GameObject* o) -> bool {
        if (!fn(o)) return false;
        for (std::size_t i = 0; i < o->m_children.size(); ++i)
            if (!walk(o->m_children[i].get())) return false;
        return true;
    };
    for (std::size_t i = 0; i < m_persistent->m_roots.size(); ++i)
        if (!walk(m_persistent->m_roots[i].get())) return;
    for (auto& s : m_scenes)
        for (std::size_t i = 0; i < s->m_roots.size(); ++i)
            if (!walk(s->m_roots[i].get())) return;
}

// The first match in Visit order wins, so an object in the persistent scene comes before one in a
// loaded scene.
GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    Visit([&](GameObject* o) {
        if (!o->m_destroyed && o->ActiveInHierarchy() && o->m_tag == tag) { found = o; return false; }
        return true;
    });
    return found;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> v;
    Visit([&](GameObject* o) {
        if (!o->m_destroyed && o->ActiveInHierarchy() && o->m_tag == tag) v.push_back(o);
        return true;
    });
    return v;
}

GameObject* World::Find(std::string_view path) const {
    // "ui/panel/ok" splits into root "ui" and rest "panel/ok"; without a slash the whole path is
    // the root name.
    std::size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // The first live root with the right name decides for its scene: if the rest is not found
    // below it, the search moves on to the next scene. Inactive roots count here, unlike in the
    // tag searches.
    auto look = [&](const Scene& s) -> GameObject* {
        for (auto& r : s.m_roots)
            if (!r->m_destroyed && r->Name() == root) return rest.empty() ? r.get() : r->Find(rest);
        return nullptr;
    };
    for (auto& s : m_scenes)
        if (auto* f = look(*s)) return f;
    // Searched last, so a loaded scene's root hides a persistent one of the same name.
    return look(*m_persistent);
}

void World::Update(float dt) {
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (!o->m_active || o->m_destroyed) return;
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (!c->m_enabled || !c->m_awoken) continue;
            // Start runs right before the first Update. Either hook may switch off or destroy the
            // object, hence the checks after both, and Start may disable its own component, hence
            // the second look at m_enabled.
            if (!c->m_started) { c->m_started = true; c->Start(); }
            if (!o->m_active || o->m_destroyed) return;
            if (c->m_enabled) c->Update(dt);
            if (!o->m_active || o->m_destroyed) return;
        }
        for (std::size_t i = 0; i < o->m_children.size(); ++i) walk(o->m_children[i].get());
    };
    for (std::size_t i = 0; i < m_persistent->m_roots.size(); ++i) walk(m_persistent->m_roots[i].get());
    for (std::size_t s = 0; s < m_scenes.size(); ++s)
        for (std::size_t i = 0; i < m_scenes[s]->m_roots.size(); ++i) walk(m_scenes[s]->m_roots[i].get());
}

void World::EndFrame() {
    // OnDestroy hooks may destroy further objects; those land in the emptied queue and are handled
    // in another round.
    while (!m_destroyQueue.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(m_destroyQueue);
        // Keep only the topmost of each destroyed subtree; the rest goes with it.
        std::vector<GameObject*> tops;
        for (GameObject* o : batch) {
            bool covered = false;
            // If a child was destroyed first and its parent later, both are in the batch. The
            // child is dropped here because freeing the parent frees it too, and its pointer would
            // dangle afterwards.
            for (GameObject* p = o->m_parent; p; p = p->m_parent)
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) { covered = true; break; }
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        // All hooks of the batch run before anything is freed, so they can still look at each
        // other's objects.
        for (GameObject* o : tops) DestroyNow(o);
        for (GameObject* o : tops) {
            auto& v = o->m_parent ? o->m_parent->m_children : o->m_scene->m_roots;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == o; });
            if (it != v.end()) v.erase(it);
        }
    }
    // Scenes go after the queue is empty, because erasing a root above needs its m_scene.
    if (!m_unloading.empty()) {
        for (const auto& name : m_unloading) {
            // Takes the first match. If "A" was unloaded and created again in the same frame, the
            // older one goes and the new one stays.
            auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](auto& s) { return s->Name() == name; });
            if (it != m_scenes.end()) m_scenes.erase(it);
        }
        m_unloading.clear();
    }
}

// Counts inactive objects, the persistent scene and objects that are marked but not yet freed.
std::size_t World::ObjectCount() const {
    std::size_t n = 0;
    Visit([&](GameObject*) { ++n; return true; });
    return n;
}

} // namespace hs
