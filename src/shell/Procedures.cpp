/*
 * Runs the game from launch to its scenes as a chain of procedures. Launch leads to the splash,
 * which branches on the resource mode; the branches meet again at the preload. From there a scene
 * is changed by writing NextSceneId into the manager's data and then entering
 * ProcedureChangeScene, which reads it, clears the old scene and hands over to the new scene's
 * procedure. Loads report back through events or callbacks that set flags, and OnUpdate polls
 * those flags. Event subscriptions are made in OnEnter and dropped in OnLeave, so both must change
 * together.
 */
#include "shell/Procedures.h"

#include "data/DRScene.h"
#include "data/DataTables.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/data_table_store.h"
#include "platform/services/resource_loader.h"
#include "platform/services/scene_loader.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/SoundExtension.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "shell/UIFormId.h"
#include "platform/services/sound_manager.h"
#include "platform/services/ui_form_manager.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace hs {
// Entered by the scene switch; they live with their scenes' code.
class ProcedureMainScene;
class ProcedureLinkGameScene;
class ProcedureBubbleGameScene;
} // namespace hs

#include <cctype>

namespace hs {
namespace {

// Read at two moments: launch skips the language lookup in Editor mode, and the splash picks its
// successor from it. A change between the two would mix the modes.
ResourceMode g_resourceMode = ResourceMode::Editor;

// Must not fall below the 12 bytes LooksLikeFont asks for: with a shorter head each font would be
// refused and the preload would not finish.
constexpr std::size_t kFontHeadBytes = 12;

// TrueType, OpenType or a TrueType collection, by its first four bytes.
bool LooksLikeFont(const std::string& b) {
    if (b.size() < 12) return false;
    const std::string tag = b.substr(0, 4);
    // The first tag holds zero bytes, so its length is passed along; without it the string would
    // end at the first zero, be empty and match no font.
    return tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "ttcf" || tag == "OTTO";
}

// The framework's language, from the system's preferred locales.
std::string VariantFromSystemLanguage() {
    std::string lang, country;
    // SDL lists the locales by preference, so the first one decides. When it returns null both
    // strings stay empty and the result is zh-cn.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) lang = locales[0].language;
        // SDL leaves the country null for a locale that names none, and a string must not be built
        // from null.
        if (locales[0].country) country = locales[0].country;
        SDL_free(locales);
    }
    // The parameter is unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lang == "en") return "en-us";
    if (lang == "ko") return "ko-kr";
    // The country picks the script: zh with TW gives zh-tw, while zh with CN or with no country
    // falls through to zh-cn. So does a language without a case here, such as fr.
    if (lang == "zh" && (country == "TW" || country == "HK" || country == "MO")) return "zh-tw";
    return "zh-cn";
}

} // namespace

void SetResourceMode(ResourceMode mode) { g_resourceMode = mode; }
ResourceMode GetResourceMode() { return g_resourceMode; }

// ---- start-up ----

void PrefetchSplash();

void ProcedureLaunch::OnEnter(ProcedureManager&) {
    PrefetchSplash();
    if (g_resourceMode != ResourceMode::Editor) m_variant = VariantFromSystemLanguage();
    GameEntry::Archive()->LoadArchiveInfo();
}

// OnEnter leaves nothing to wait for, so the first update moves on.
void ProcedureLaunch::OnUpdate(ProcedureManager& owner, float, float) { owner.ChangeState<ProcedureSplash>(); }

namespace {
// Takes the splash down once a form is up to cover it.
class SplashCover : public Component {
public:
    void Update(float) override {
        const UIFormManager* ui = engine().Get<UIFormManager>();
        // Destroys the object this component sits on. Forms that are still loading do not count,
        // so the picture stays until there is something to cover it.
        if (ui && !ui->GetAllLoadedUIForms().empty()) engine().world.Destroy(&gameObject());
    }
    const char* TypeName() const override { return "SplashCover"; }
};

constexpr const char* kSplashAsset = "Assets/Scenes/Splash.json";

// The splash's objects, or an empty list (no splash) when its file is missing or bad.
nlohmann::json ReadSplash(bool quiet) {
    std::string text, error;
    // A file that can't be read gives no warning here, whatever quiet says; that flag is only
    // about a file that was read but holds no object list.
    if (!GameEntry::Base().resources->ReadNow(kSplashAsset, text, error)) return nlohmann::json::array();
    // The false turns parse exceptions off: broken JSON comes back as a discarded value, which is
    // not an object and so ends in the same branch as a missing list.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto objects = j.is_object() ? j.find("objects") : j.end();
    if (objects == j.end() || !objects->is_array()) {
        if (!quiet) Log::Warning("Splash '{0}' has no object list.", kSplashAsset);
        return nlohmann::json::array();
    }
    return std::move(*objects);
}

// Walks the tree depth first and gathers the strings under "sprite", going down only through
// "components" and "children"; a sprite nested under another key is not found. An array counts as
// a list of nodes, so one function serves the root list, component lists and child lists. A node
// whose component has sprite a and whose child's component has sprite b yields a, then b.
// Duplicates are kept.
void CollectSprites(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_array()) {
        for (const auto& n : node) CollectSprites(n, out);
        return;
    }
    if (!node.is_object()) return;
    if (auto it = node.find("sprite"); it != node.end() && it->is_string()) out.push_back(it->get<std::string>());
    for (const char* key : {"components", "children"})
        if (auto it = node.find(key); it != node.end()) CollectSprites(*it, out);
}
} // namespace

void PrefetchSplash() {
    // Its pictures decode while the window and the display connection are made.
    Renderer* renderer = GameEntry::Base().Get<Renderer>();
    if (!renderer) return;
    std::vector<std::string> sprites;
    // Quiet, because ProcedureSplash reads the same file again and warns then; one bad file would
    // otherwise be reported twice.
    CollectSprites(ReadSplash(true), sprites);
    renderer->Prefetch(sprites);
}

void ProcedureSplash::OnEnter(ProcedureManager&) {
    EngineServices& engine = GameEntry::Base();
    // The type must be registered before Instantiate meets its name in the splash file. The check
    // keeps a second entry from registering it again.
    if (!engine.world.Registry().Has("SplashCover")) engine.world.Registry().Register<SplashCover>("SplashCover");
    // The objects have to outlive the switch to the login scene, so they go into the world's
    // persistent scene, and SplashCover takes them down. An empty list simply shows no splash.
    for (const auto& node : ReadSplash(false)) engine.world.Instantiate(node, nullptr, &engine.world.Persistent());
}

void ProcedureSplash::OnUpdate(ProcedureManager& owner, float, float) {
    switch (g_resourceMode) {
    case ResourceMode::Editor: owner.ChangeState<ProcedurePreload>(); break;
    case ResourceMode::Package: owner.ChangeState<ProcedureInitResources>(); break;
    case ResourceMode::Updatable: owner.ChangeState<ProcedureCheckVersion>(); break;
    }
}

void ProcedureInitResources::OnEnter(ProcedureManager&) {
    // Loose files need no package index: initialising is done as soon as it is asked.
    m_initResourcesComplete = true;
}

void ProcedureInitResources::OnUpdate(ProcedureManager& owner, float, float) {
    // OnEnter has already set the flag, so the first update passes.
    if (m_initResourcesComplete) owner.ChangeState<ProcedurePreload>();
}

void ProcedureCheckVersion::OnUpdate(ProcedureManager& owner, float, float) { owner.ChangeState<ProcedurePreload>(); }

// ---- preload ----

void ProcedurePreload::OnEnter(ProcedureManager&) {
    // Subscribing comes before the loads are asked for; a table that finished at once would
    // otherwise report to nobody.
    m_subs.Bind(&GameEntry::Event());
    m_subs.On<LoadDataTableSuccessEventArgs>([this](const void*, const LoadDataTableSuccessEventArgs& e) {
        // Loads started elsewhere fire the same event. The user data names the asker, so only
        // tables this procedure asked for touch its flags.
        if (e.UserData != this) return;
        m_LoadedFlag[e.DataTableAssetName] = true;
    });
    m_subs.On<LoadDataTableFailureEventArgs>([this](const void*, const LoadDataTableFailureEventArgs& e) {
        if (e.UserData != this) return;
        // The table's flag stays false, which holds the game in the preload: no later procedure
        // runs without its tables.
        Log::Error("Can not load data table '{0}' from '{1}' with error message '{2}'.", e.DataTableAssetName,
                   e.DataTableAssetName, e.ErrorMessage);
    });
    m_LoadedFlag.clear();
    for (std::string_view name : DataTableNames) {
        const std::string asset = DataTableAssetName(name);
        // The key is the asset name, not the table name, because that is what the success event is
        // matched by. It is set to false before the load starts; the other way round, a load that
        // finished at once would have its true overwritten.
        m_LoadedFlag[asset] = false;
        LoadDataTable(GameEntry::DataTable(), name, asset, this);
    }
    LoadFont("MainFont");
}

void ProcedurePreload::LoadFont(const std::string& fontName) {
    // The prefix keeps fonts apart from the table assets in the same map.
    const std::string flag = "Font." + fontName;
    m_LoadedFlag[flag] = false;
    const std::string asset = "Assets/Res/Fonts/" + fontName + ".ttf";
    // Only the head is read here, to check the format: the renderer maps the file itself
    // when text is first laid out, so the font is read once.
    GameEntry::Resource().LoadBytes(asset, Constant::AssetPriority::FontAsset,
        [this, flag, fontName, asset](bool ok, std::string bytes, std::string error) {
            // A file that was read but has the wrong format is turned into a failure, so both
            // kinds share one error path and leave the flag false.
            if (ok && !LooksLikeFont(bytes)) {
                ok = false;
                error = "Not a TrueType or OpenType font.";
            }
            if (!ok) {
                Log::Error("Can not load font '{0}' from '{1}' with error message '{2}'.", fontName, asset, error);
                return;
            }
            m_LoadedFlag[flag] = true;
            auto font = std::make_shared<FontAsset>();
            font->Name = fontName;
            font->AssetName = asset;
            font->Path = GameEntry::Resource().PathOf(asset);
            // Only names and the path are handed on, not the bytes; GuiFormBase::OnInit opens the
            // path when the renderer has no font yet. This fills UGuiForm's slot; UGuiFormNoFade
            // has one of its own.
            UGuiForm::SetMainFont(font);
        }, kFontHeadBytes);
}

void ProcedurePreload::OnUpdate(ProcedureManager& owner, float, float) {
    // One false flag is enough to wait another frame: with 3 tables and the font, all 4 must be
    // true. The map is not empty here, since OnEnter puts in at least the font.
    for (const auto& [name, loaded] : m_LoadedFlag)
        if (!loaded) return;
    // Must come before ChangeState, as ProcedureChangeScene reads the id in its OnEnter.
    owner.SetData(Constant::NextSceneId, Constant::Scene::LoginSceneId);
    owner.ChangeState<ProcedureChangeScene>();
}

void ProcedurePreload::OnLeave(ProcedureManager&, bool) { m_subs.Clear(); }

// ---- scene switch ----

void ProcedureChangeScene::OnEnter(ProcedureManager& owner) {
    // First of all: a switch that stops at a missing row must not go on with the
    // finished flag of the switch before it.
    m_IsChangeSceneComplete = false;
    m_nextSceneId = owner.GetData(Constant::NextSceneId);
    const auto* table = GameEntry::DataTable().GetDataTable<DRScene>();
    const DRScene* row = table ? table->GetDataRow(m_nextSceneId) : nullptr;
    // Nothing has been stopped, closed or unloaded yet, so with an unknown id the old scene stays
    // as it was.
    if (!row) {
        Log::Warning("Can not load scene '{0}' from data table.", m_nextSceneId);
        return;
    }
    // Comes after the row check, so an unknown id does not bring the loading screen up.
    if (m_nextSceneId != Constant::Scene::LoginSceneId) GameEntry::BuiltinData()->OpenLoadingUI();

    m_subs.Bind(&GameEntry::Event());
    m_subs.On<LoadSceneSuccessEventArgs>([this](const void*, const LoadSceneSuccessEventArgs& e) {
        if (e.UserData != this) return;
        GameEntry::Event().Fire<LoadingCompleteEvent>(this);
        // An id of 0 or below means the scene has no music. It then stays silent, because OnEnter
        // has stopped the sounds of the old scene.
        if (m_BackgroundMusicId > 0) SoundExtension::PlayMusic(GameEntry::Sound(), m_BackgroundMusicId);
        m_IsChangeSceneComplete = true;
    });
    m_subs.On<LoadSceneFailureEventArgs>([this](const void*, const LoadSceneFailureEventArgs& e) {
        if (e.UserData != this) return;
        // The finished flag stays false, so no procedure is entered for a scene that did not load.
        Log::Error("Load scene '{0}' failure, error message '{1}'.", e.SceneAssetName, e.ErrorMessage);
    });
    m_subs.On<LoadSceneUpdateEventArgs>([this](const void*, const LoadSceneUpdateEventArgs& e) {
        if (e.UserData != this) return;
        GameEntry::Event().Fire<LoadingUpdateEvent>(this, e.Progress);
    });
    m_subs.On<LoadSceneDependencyAssetEventArgs>([](const void*, const LoadSceneDependencyAssetEventArgs&) {});
    m_subs.On<OpenUIFormSuccessEventArgs>([](const void*, const OpenUIFormSuccessEventArgs&) {});

    SoundManager* sound = GameEntry::Sound();
    // Sounds, entities and forms are each cleared in two calls, one for what is loading and one
    // for what is loaded. Clearing only the loaded ones would let a late arrival from the old
    // scene turn up in the new one.
    sound->StopAllLoadingSounds();
    sound->StopAllLoadedSounds();
    GameEntry::Entity()->HideAllLoadingEntities();
    GameEntry::Entity()->HideAllLoadedEntities();
    SceneLoader* scenes = GameEntry::Scene();
    for (const std::string& name : scenes->GetLoadedSceneAssetNames()) scenes->UnloadScene(name);
    UIFormManager* ui = GameEntry::UI();
    ui->CloseAllLoadingUIForms();
    ui->CloseAllLoadedUIForms();
    GameEntry::Base().ResetNormalGameSpeed();
    // Passes this as user data, which the handlers above compare. They are subscribed by now, and
    // the old scenes have been told to unload.
    scenes->LoadScene(row->AssetName(), Constant::AssetPriority::SceneAsset, this);
    m_BackgroundMusicId = row->BackgroundMusicId();
}

void ProcedureChangeScene::OnUpdate(ProcedureManager& owner, float, float) {
    if (!m_IsChangeSceneComplete) return;
    switch (m_nextSceneId) {
    case Constant::Scene::MainSceneId: {
        PlayerInfo* player = GameEntry::Archive()->m_player_model.get();
        // The tag works against its name: when it is set the opening story is skipped, and when it
        // is not set, or there is no player, the story is played.
        if (player && player->GuideData.NewPlayerTag) {
            owner.ChangeState<ProcedureMainScene>();
        } else {
            // Written before the change of state, because ProcedureStory opens StoryUI as soon as
            // it is entered and passes it no story.
            if (player) player->StoryData.StoryGoing = StoryBase(0, 10000, 10000001);
            owner.ChangeState<ProcedureStory>();
        }
        break;
    }
    case Constant::Scene::BattleSceneId: owner.ChangeState<ProcedureBattleScene>(); break;
    case Constant::Scene::LinkGameSceneId: owner.ChangeState<ProcedureLinkGameScene>(); break;
    case Constant::Scene::BubbleGameSceneId: owner.ChangeState<ProcedureBubbleGameScene>(); break;
    case Constant::Scene::LoginSceneId: owner.ChangeState<ProcedureLogin>(); break;
    // A new scene needs a case here as well as a table row. With the row alone the scene loads,
    // but no procedure takes over and this error is logged on each update.
    default: Log::Error("Invalid Scene Id: {0}", m_nextSceneId); break;
    }
}

void ProcedureChangeScene::OnLeave(ProcedureManager&, bool) { m_subs.Clear(); }

// ---- login ----

void ProcedureLogin::OnEnter(ProcedureManager& owner) {
    // Kept for the event callback, which is not given the owner the way OnUpdate is.
    m_procedure_owner = &owner;
    m_subs.Bind(&GameEntry::Event());
    m_subs.On<ArchiveChoiceEvent>([this](const void*, const ArchiveChoiceEvent& e) {
        // The save must be loaded before the switch, since ProcedureChangeScene looks at the
        // player's guide data to choose between story and main scene.
        GameEntry::Archive()->LoadPlayerInfo(e.m_ArchiveName);
        m_procedure_owner->SetData(Constant::NextSceneId, Constant::Scene::MainSceneId);
        // Stays last: leaving this procedure clears the subscription this callback belongs to.
        m_procedure_owner->ChangeState<ProcedureChangeScene>();
    });
    // A player who has already entered goes straight to the archive choice on coming back. LoginUI
    // is handed this procedure, whose m_logined it sets.
    if (m_logined)
        UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::ArchiveUI, nullptr);
    else
        UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::LoginUI, this);
}

void ProcedureLogin::OnLeave(ProcedureManager&, bool) { m_subs.Clear(); }

// ---- opening story ----

void ProcedureStory::OnEnter(ProcedureManager& owner) {
    m_procedure_owner = &owner;
    // The same object serves each visit, so a flag left from an earlier story would end the next
    // one at its first update.
    m_storyEnd = false;
    m_subs.Bind(&GameEntry::Event());
    m_subs.On<StoryDialogEndEvent>([this](const void*, const StoryDialogEndEvent&) {
        GameEntry::Archive()->SetNew();
        m_storyEnd = true;
    });
    // A dialogue form that cannot load would leave a new player before an empty screen
    // for good: say so and ask again a moment later.
    m_subs.On<OpenUIFormFailureEventArgs>([this](const void*, const OpenUIFormFailureEventArgs& e) {
        // Other forms fail through this event too, so the serial picks out the dialogue. Zero is
        // ruled out first, because m_storySerial is also 0 while no dialogue is pending.
        if (e.SerialId == 0 || e.SerialId != m_storySerial) return;
        m_storySerial = 0;
        m_retryWait = kRetrySeconds;
        Log::Error("StoryUI did not open ({0}); the opening story is asked for again.", e.ErrorMessage);
    });
    // Drops a countdown left from an earlier visit. It must precede OpenDialogue, which may start
    // a new one.
    m_retryWait = -1;
    OpenDialogue();
}

void ProcedureStory::OpenDialogue() {
    // An ask can fail in two ways: with no serial it was refused on the spot and the wait starts
    // below, while one that got a serial and fails later is caught by the failure handler.
    const std::optional<int> serial = UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::StoryUI, nullptr);
    m_storySerial = serial.value_or(0);
    if (!serial) m_retryWait = kRetrySeconds;
}

void ProcedureStory::OnUpdate(ProcedureManager& owner, float, float realElapseSeconds) {
    if (m_storyEnd) {
        owner.ChangeState<ProcedureMainScene>();
        return;
    }
    if (m_retryWait < 0) return;
    // Counts real seconds, so the game speed does not stretch it. From 1 with frames of 0.25 it
    // goes 0.75, 0.5, 0.25, 0, -0.25, and the dialogue is asked for on the fifth update, as
    // exactly 0 is not yet due. If that ask fails the wait is set to 1 again; otherwise it stays
    // negative and nothing more is asked.
    m_retryWait -= realElapseSeconds;
    if (m_retryWait < 0) OpenDialogue();
}

void ProcedureStory::OnLeave(ProcedureManager&, bool) { m_subs.Clear(); }

// Each procedure is created once, so its members survive from one visit to the next and OnEnter
// must reset what should not. ProcedureChangeScene also switches to the main and mini-game
// procedures, which are not added here and must be added by their own code.
void InstallShellProcedures(ProcedureManager& p) {
    p.Add(std::make_unique<ProcedureLaunch>());
    p.Add(std::make_unique<ProcedureSplash>());
    p.Add(std::make_unique<ProcedureInitResources>());
    p.Add(std::make_unique<ProcedureCheckVersion>());
    p.Add(std::make_unique<ProcedurePreload>());
    p.Add(std::make_unique<ProcedureChangeScene>());
    p.Add(std::make_unique<ProcedureLogin>());
    p.Add(std::make_unique<ProcedureStory>());
    p.Add(std::make_unique<ProcedureBattleScene>());
}

} // namespace hs
