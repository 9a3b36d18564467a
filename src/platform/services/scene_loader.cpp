/*
 * Loads scenes from JSON files a slice per frame and tracks which are loading or loaded. LoadScene
 * only queues an entry; Update, run in the engine's Loads phase, first reads and checks the file,
 * then creates its objects in later frames. Progress and results go out as events on the engine's
 * bus, each carrying the caller's userData back. A name moves from m_loading to m_loaded once its
 * last object is made, and UnloadScene takes it out again.
 */
#include "platform/services/scene_loader.h"

#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hs {

// One load in progress, carried from frame to frame. next is the index of the first object not yet
// created, and started is taken at the request, so the reported duration includes time spent
// queued.
struct SceneLoader::Loading {
    std::string assetName;
    const void* userData;
    bool read = false;
    bool failed = false;
    nlohmann::json objects;
    std::size_t next = 0;
    Scene* scene = nullptr;
    double started = 0;
};

// Defined here because destroying m_loading needs the complete Loading type.
SceneLoader::~SceneLoader() = default;

SceneLoader::SceneLoader(EngineServices& engine) : m_engine(engine) {
    engine.AddPhase(FramePhase::Loads, [this](float, float) { Update(); });
}

std::string SceneLoader::SceneAssetPath(const std::string& sceneName) { return "Assets/Scenes/" + sceneName + ".json"; }

void SceneLoader::LoadScene(const std::string& sceneAssetName, int priority, const void* userData) {
    // A name can be loading or loaded only once; a repeated request is answered with a failure
    // event and leaves the existing load alone.
    if (SceneIsLoading(sceneAssetName) || SceneIsLoaded(sceneAssetName)) {
        auto e = std::make_unique<LoadSceneFailureEventArgs>();
        e->SceneAssetName = sceneAssetName;
        e->ErrorMessage = SceneIsLoaded(sceneAssetName) ? "Scene asset is already loaded." : "Scene asset is being loaded.";
        e->UserData = userData;
        m_engine.events.Fire(this, std::move(e));
        return;
    }
    Loading l;
    l.assetName = sceneAssetName;
    l.userData = userData;
    l.started = m_engine.time.RealTime();
    m_loading.push_back(std::move(l));
}

void SceneLoader::UnloadScene(const std::string& sceneAssetName, const void* userData) {
    auto it = std::find(m_loaded.begin(), m_loaded.end(), sceneAssetName);
    if (it == m_loaded.end()) {
        Log::Warning("Scene asset '{0}' is not loaded.", sceneAssetName);
        return;
    }
    m_loaded.erase(it);
    m_engine.world.UnloadScene(sceneAssetName);
    auto e = std::make_unique<UnloadSceneSuccessEventArgs>();
    e->SceneAssetName = sceneAssetName;
    e->UserData = userData;
    m_engine.events.Fire(this, std::move(e));
}

std::vector<std::string> SceneLoader::GetLoadedSceneAssetNames() const { return m_loaded; }

bool SceneLoader::SceneIsLoading(const std::string& n) const {
    return std::any_of(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.assetName == n; });
}

bool SceneLoader::SceneIsLoaded(const std::string& n) const {
    return std::find(m_loaded.begin(), m_loaded.end(), n) != m_loaded.end();
}

void SceneLoader::Update() {
    if (m_loading.empty()) return;
    std::vector<Loading> still;
    std::vector<Loading> batch;
    // Requests made while the batch runs land in the emptied m_loading, so they can't invalidate
    // the references into batch.
    batch.swap(m_loading);
    for (Loading& l : batch) {
        // Callers continue right after this, which keeps the entry out of still and so drops the
        // load.
        auto fail = [&](std::string msg) {
            auto e = std::make_unique<LoadSceneFailureEventArgs>();
            e->SceneAssetName = l.assetName;
            e->ErrorMessage = std::move(msg);
            e->UserData = l.userData;
            m_engine.events.Fire(this, std::move(e));
        };
        if (!l.read) {
            l.read = true;
            std::string text, error;
            if (!m_engine.resources->ReadNow(SceneAssetPath(l.assetName), text, error)) { fail(error); continue; }
            // With exceptions turned off, bad JSON comes back as a discarded value, tested on the
            // next line.
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) { fail("Scene file is not a JSON object."); continue; }
            auto it = j.find("objects");
            if (it != j.end() && !it->is_array()) { fail("Scene member 'objects' is not a list."); continue; }
            // A file without "objects" is a valid empty scene. The scene is created only after all
            // checks pass, so a rejected file leaves none behind.
            l.objects = it == j.end() ? nlohmann::json::array() : std::move(*it);
            l.scene = &m_engine.world.CreateScene(l.assetName);
        } else {
            // The max makes at least one object per frame, so a zero or negative objectsPerFrame
            // can't stall a load. With 120 objects and 50 per frame, next goes 0 on the reading
            // frame, then 50, 100 and 120.
            const std::size_t end = std::min(l.objects.size(), l.next + static_cast<std::size_t>(std::max(1, objectsPerFrame)));
            for (; l.next < end; ++l.next) m_engine.world.Instantiate(l.objects[l.next], nullptr, l.scene);
        }
        const std::size_t total = l.objects.size();
        // An empty scene gets here on the frame that read it, as 0 >= 0.
        if (l.next >= total) {
            m_loaded.push_back(l.assetName);
            auto e = std::make_unique<LoadSceneSuccessEventArgs>();
            e->SceneAssetName = l.assetName;
            e->Duration = static_cast<float>(m_engine.time.RealTime() - l.started);
            e->UserData = l.userData;
            m_engine.events.Fire(this, std::move(e));
        } else {
            auto e = std::make_unique<LoadSceneUpdateEventArgs>();
            e->SceneAssetName = l.assetName;
            e->Progress = total == 0 ? 1.0f : static_cast<float>(l.next) / static_cast<float>(total);
            e->UserData = l.userData;
            m_engine.events.Fire(this, std::move(e));
            still.push_back(std::move(l));
        }
    }
    // Requests that arrived during the loop go behind the unfinished loads, keeping request order.
    for (auto& l : m_loading) still.push_back(std::move(l));
    m_loading = std::move(still);
}

} // namespace hs
