/*
 * Reads a JSON template at construction and builds a loading screen from it on request. Both
 * constructors go through ReadTemplate, and nothing here tries again later, so the engine's
 * resources must be in place by then. OpenLoadingUI leaves its result in a handle, which LoadingUI
 * reads back.
 */
#include "player/BuiltinDataComponent.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/resource_loader.h"

#include <nlohmann/json.hpp>

namespace hs {

BuiltinDataComponent::BuiltinDataComponent() : m_engine(EngineServices::Current()) { ReadTemplate(); }
BuiltinDataComponent::BuiltinDataComponent(EngineServices& engine) : m_engine(&engine) { ReadTemplate(); }

void BuiltinDataComponent::ReadTemplate() {
    if (!m_engine || !m_engine->resources || !m_engine->resources->Exists(LoadingUIAsset)) return;
    std::string text, error;
    if (!m_engine->resources->ReadNow(LoadingUIAsset, text, error)) {
        Log::Error("Loading screen template cannot be read: {0}", error);
        return;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // turns into a logged refusal.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Loading screen template '{0}' is not a JSON object.", LoadingUIAsset);
        return;
    }
    m_LoadingUI = std::make_unique<nlohmann::json>(std::move(doc));
}

BuiltinDataComponent::~BuiltinDataComponent() = default;

void BuiltinDataComponent::InitUI() {
    if (!m_LoadingUI) Log::Error("LoadingUI未赋值");
}

GameObject* BuiltinDataComponent::OpenLoadingUI() {
    if (!m_LoadingUI || !m_engine) {
        Log::Error("LoadingUI未赋值");
        return nullptr;
    }
    GameObject* screen = m_engine->world.Instantiate(*m_LoadingUI, nullptr, &m_engine->world.Persistent());
    // Stored before the null test, so a failed build also drops the handle to an earlier screen.
    m_loadingUI = screen;
    if (!screen) Log::Error("Loading screen could not be made from '{0}'.", LoadingUIAsset);
    return screen;
}

GameObject* BuiltinDataComponent::LoadingUI() const {
    return m_loadingUI.get();
}

} // namespace hs
