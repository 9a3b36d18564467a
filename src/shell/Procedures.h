#pragma once
// The game's procedures from start-up to the login scene, the scene switch, and the
// login, opening-story and battle scenes. The main scene's procedure lives with the
// story; the mini-games' with their games.
#include "platform/core/event_bus.h"
#include "shell/ProcedureBase.h"

#include <map>
#include <string>

namespace hs {

// How the game's resources are packed. Loose files under Assets/ are the only mode we
// ship; the others keep the start-up chain complete for packaged builds.
enum class ResourceMode { Editor, Package, Updatable };

class ProcedureLaunch : public GameProcedure {
public:
    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    const char* Name() const override { return "ProcedureLaunch"; }
    // "en-us", "zh-cn", "zh-tw", "ko-kr"; empty in editor-resource mode.
    const std::string& ResourceVariant() const { return m_variant; }

private:
    std::string m_variant;
};

// Puts up the first frame before anything else loads: the login backdrop and the logo
// where the login screen shows them ("Assets/Scenes/Splash.json"). It stays, under
// everything, until the first form is open.
class ProcedureSplash : public GameProcedure {
public:
    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    const char* Name() const override { return "ProcedureSplash"; }
};

class ProcedureInitResources : public GameProcedure {
public:
    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    const char* Name() const override { return "ProcedureInitResources"; }

private:
    bool m_initResourcesComplete = false;
};

// No update server exists for this game: the version check finds nothing to update.
class ProcedureCheckVersion : public GameProcedure {
public:
    bool UseNativeDialog() const override { return true; }
    void OnUpdate(ProcedureManager& owner, float, float) override;
    const char* Name() const override { return "ProcedureCheckVersion"; }
};

class ProcedurePreload : public GameProcedure {
public:
    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;
    const char* Name() const override { return "ProcedurePreload"; }
    const std::map<std::string, bool>& LoadedFlags() const { return m_LoadedFlag; }

private:
    void LoadFont(const std::string& fontName);
    std::map<std::string, bool> m_LoadedFlag;
    Subscriptions m_subs;
};

class ProcedureChangeScene : public GameProcedure {
public:
    bool UseNativeDialog() const override { return false; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;
    const char* Name() const override { return "ProcedureChangeScene"; }

    int m_nextSceneId = 0;
    bool m_IsChangeSceneComplete = false;
    int m_BackgroundMusicId = 0;

private:
    Subscriptions m_subs;
};

class ProcedureLogin : public GameProcedure {
public:
    bool UseNativeDialog() const override { return false; }
    void OnEnter(ProcedureManager& owner) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;
    const char* Name() const override { return "ProcedureLogin"; }

    ProcedureManager* m_procedure_owner = nullptr;
    // Set by the login screen once the player has entered; never cleared.
    bool m_logined = false;

private:
    Subscriptions m_subs;
};

class ProcedureStory : public GameProcedure {
public:
    bool UseNativeDialog() const override { return false; }
    void OnEnter(ProcedureManager& owner) override;
    void OnUpdate(ProcedureManager& owner, float, float) override;
    void OnLeave(ProcedureManager& owner, bool isShutdown) override;
    const char* Name() const override { return "ProcedureStory"; }

    ProcedureManager* m_procedure_owner = nullptr;
    bool m_storyEnd = false;

    // Real seconds before a dialogue form that did not open is asked for again.
    static constexpr float kRetrySeconds = 1.0f;

private:
    void OpenDialogue();

    Subscriptions m_subs;
    int m_storySerial = 0;   // the dialogue asked for, until it opened or failed
    float m_retryWait = -1;  // counting down to the next ask; below 0: none due
};

// Scene 2 exists in the tables, but nothing switches to it.
class ProcedureBattleScene : public GameProcedure {
public:
    bool UseNativeDialog() const override { return false; }
    const char* Name() const override { return "ProcedureBattleScene"; }
};

// How the running build is packed, set before the launch procedure is entered. Editor
// (loose files, no language variant) unless the app says otherwise.
void SetResourceMode(ResourceMode mode);
ResourceMode GetResourceMode();

// Adds the procedures above to the machine.
void InstallShellProcedures(ProcedureManager& procedures);

} // namespace hs
