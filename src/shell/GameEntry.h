/*
 * Forwards each call to the engine that is current at that moment and stores nothing itself, so a
 * change of engine takes effect on the next call. Members of the engine come back as references,
 * while services looked up by type come back as pointers. An engine must be current before any of
 * these is called, because none of them checks for it.
 */
#pragma once
// Static access point of the game: the running engine's services and the game's
// own components. A thin view of Engine::Current(); tests make a fresh engine each.
#include "platform/app/engine.h"

namespace hs {

// Declared only, which keeps this header light; code that uses one of these services includes its
// full header.
class ArchiveComponent;
class BuiltinDataComponent;
class MonoComponent;
class UIFormManager;
class SoundManager;
class SceneLoader;
class SettingStore;
class EntityManager;
class Renderer;

struct GameEntry {
    static Engine& Base() { return *Engine::Current(); }
    static EventBus& Event() { return Engine::Current()->events; }
    static ProcedureManager& Procedure() { return Engine::Current()->procedures; }
    // The table store and the resource loader are held by pointer in the engine and must be set
    // before use.
    static DataTableStore& DataTable() { return *Engine::Current()->dataTables; }
    static ResourceLoader& Resource() { return *Engine::Current()->resources; }
    static World& Objects() { return Engine::Current()->world; }
    static Random& Rand() { return Engine::Current()->random; }
    static GameTime& Time() { return Engine::Current()->time; }
    static RoutineScheduler& Routines() { return Engine::Current()->routines; }
    static TweenManager& Tweens() { return Engine::Current()->tweens; }

    // From here on the result is null when the service was not added to the engine, so callers
    // need to know that it is installed or test for it.
    static UIFormManager* UI() { return Engine::Current()->Get<UIFormManager>(); }
    static SoundManager* Sound() { return Engine::Current()->Get<SoundManager>(); }
    static SceneLoader* Scene() { return Engine::Current()->Get<SceneLoader>(); }
    static SettingStore* Setting() { return Engine::Current()->Get<SettingStore>(); }
    static EntityManager* Entity() { return Engine::Current()->Get<EntityManager>(); }
    static Renderer* Render() { return Engine::Current()->Get<Renderer>(); }

    static MonoComponent* MonoUtil() { return Engine::Current()->Get<MonoComponent>(); }
    static ArchiveComponent* Archive() { return Engine::Current()->Get<ArchiveComponent>(); }
    static BuiltinDataComponent* BuiltinData() { return Engine::Current()->Get<BuiltinDataComponent>(); }
};

} // namespace hs
