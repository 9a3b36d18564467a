#pragma once
// Holds the loading screen shown during scene switches: its template (an object
// template, read from LoadingUIAsset) and the screen made from it. The screen's own
// look and behaviour belong to its LoadingUI component. Reached as
// GameEntry::BuiltinData().
#include "platform/app/engine_services.h"
#include "platform/core/handle.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>

namespace hs {

class GameObject;

class BuiltinDataComponent : public Service {
public:
    static constexpr std::string_view LoadingUIAsset = "Assets/Res/UI/LoadingUI.json";

    // Reads the template from the content; a missing file leaves it unset, a bad one
    // is logged and leaves it unset.
    BuiltinDataComponent();
    explicit BuiltinDataComponent(EngineServices& engine);
    ~BuiltinDataComponent() override;

    std::unique_ptr<nlohmann::json> m_LoadingUI;  // the template; null: unset
    // The last screen made; empty once it is marked destroyed (it removes itself when done).
    Handle<GameObject, Empties::OnDestroy> m_loadingUI;

    // Logs the error "LoadingUI未赋值" when there is no template.
    void InitUI();
    // A new loading screen from the template, a root of the persistent scene; nullptr
    // (logged) when there is no template or it could not be built.
    GameObject* OpenLoadingUI();
    // The last loading screen while it still exists (it removes itself when done).
    GameObject* LoadingUI() const;

private:
    void ReadTemplate();

    EngineServices* m_engine;
};

} // namespace hs
