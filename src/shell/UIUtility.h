#pragma once
// Windows kept by name, outside the form manager: each is made from the layout
// "Assets/Res/Prefabs/UI/<name>.json" (read at once), taken from a pool of hidden
// instances under the utility's canvas, and shown or hidden through a canvas group.
// No screen of the game uses it; tools and test scenes may.
#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <map>
#include <string>
#include <vector>

namespace hs {

namespace UIWindows {
inline constexpr const char* LoginWindows = "LoginWindows";
} // namespace UIWindows

class UIUtility : public Service {
public:
    explicit UIUtility(EngineServices& engine) : m_engine(engine) {}

    // The open window of that name (opening it if needed), or null when its layout is
    // missing or broken (logged).
    GameObject* OpenUI(const std::string& name);
    // The same, placed at a position (UI windows: their anchored position).
    GameObject* OpenUIAt(const std::string& name, Vec2 position);
    // Back to the pool, forgotten.
    void CloseUI(const std::string& name);
    void CloseAll();
    // Visible and taking the pointer (opens it if needed), or the opposite.
    void ShowUI(const std::string& name);
    void HideUI(const std::string& name);
    // Hides every recorded window, then shows this one.
    void OnlyShowUI(const std::string& name);

    GameObject* Get(const std::string& name) const;
    bool IsOpen(const std::string& name) const { return Get(name) != nullptr; }
    int PooledCount(const std::string& name) const;

private:
    GameObject* Canvas();
    void SetShown(GameObject* window, bool shown);

    EngineServices& m_engine;
    // A window on its way out (destroyed this frame) counts as gone.
    using Entry = Handle<GameObject, Empties::OnDestroy>;
    Entry m_canvas;
    std::map<std::string, Entry> m_open;
    std::map<std::string, std::vector<Entry>> m_pool;
};

} // namespace hs
