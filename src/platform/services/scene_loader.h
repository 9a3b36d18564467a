#pragma once
// Scene loader: scenes are JSON files "Assets/Scenes/{name}.json" holding
// {"objects": [template nodes]}. Loading spreads over frames (file read, then a few
// objects a frame) and reports progress, success and failure as events carrying the
// caller's user data; unloading removes the scene's objects at the end of the frame.
#include "platform/app/engine_services.h"

#include <string>
#include <vector>

namespace hs {

struct LoadSceneSuccessEventArgs : EventOf<LoadSceneSuccessEventArgs> {
    std::string SceneAssetName;
    float Duration = 0;
    const void* UserData = nullptr;
};
struct LoadSceneFailureEventArgs : EventOf<LoadSceneFailureEventArgs> {
    std::string SceneAssetName;
    std::string ErrorMessage;
    const void* UserData = nullptr;
};
struct LoadSceneUpdateEventArgs : EventOf<LoadSceneUpdateEventArgs> {
    std::string SceneAssetName;
    float Progress = 0;
    const void* UserData = nullptr;
};
struct LoadSceneDependencyAssetEventArgs : EventOf<LoadSceneDependencyAssetEventArgs> {
    std::string SceneAssetName;
    std::string DependencyAssetName;
    int LoadedCount = 0, TotalCount = 0;
    const void* UserData = nullptr;
};
struct UnloadSceneSuccessEventArgs : EventOf<UnloadSceneSuccessEventArgs> {
    std::string SceneAssetName;
    const void* UserData = nullptr;
};

class SceneLoader : public Service {
public:
    explicit SceneLoader(EngineServices& engine);
    ~SceneLoader() override;

    // "Assets/Scenes/{0}.json" for a scene name.
    static std::string SceneAssetPath(const std::string& sceneName);

    void LoadScene(const std::string& sceneAssetName, int priority, const void* userData);
    void UnloadScene(const std::string& sceneAssetName, const void* userData = nullptr);
    // Scene asset names of loaded scenes, in load order.
    std::vector<std::string> GetLoadedSceneAssetNames() const;
    bool SceneIsLoading(const std::string& sceneAssetName) const;
    bool SceneIsLoaded(const std::string& sceneAssetName) const;

    // Objects instantiated per frame while loading (spreads big scenes).
    int objectsPerFrame = 4;

private:
    struct Loading;  // one scene on its way in (scene_loader.cpp)
    void Update();

    EngineServices& m_engine;
    std::vector<Loading> m_loading;
    std::vector<std::string> m_loaded;  // asset names
};

// Hides entities wholesale at a scene switch. The game shows none of its own, so this
// only keeps the contract of the switch.
class EntityManager : public Service {
public:
    void HideAllLoadingEntities() { ++hideLoadingCalls; }
    void HideAllLoadedEntities() { ++hideLoadedCalls; }
    int hideLoadingCalls = 0, hideLoadedCalls = 0;
};

} // namespace hs
