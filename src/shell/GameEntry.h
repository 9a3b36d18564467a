/*
 * Gives game code short static access to the current engine, which is looked up anew on each call,
 * so nothing here is cached between engines. An engine must be current before any call, because
 * Current() is dereferenced without a test. Accessors returning a reference reach parts the engine
 * holds itself, while those returning a pointer ask for a service by type.
 */
#pragma once
// Static access point of the game: the running engine's services and the game's
// own components. A thin view of EngineServices::Current(); tests make a fresh engine each.
#include "platform/app/engine_services.h"

namespace hs {

// Forward declarations are enough for the pointers returned below; code that uses a service must
// include its header.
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
    static EngineServices& Base() { return *EngineServices::Current(); }
    static EventBus& Event() { return EngineServices::Current()->events; }
    static ProcedureManager& Procedure() { return EngineServices::Current()->procedures; }
    // Tables and resources are held through pointers, so both must be set on the engine before
    // these two are called.
    static DataTableStore& DataTable() { return *EngineServices::Current()->dataTables; }
    static ResourceLoader& Resource() { return *EngineServices::Current()->resources; }
    static World& Objects() { return EngineServices::Current()->world; }
    static Random& Rand() { return EngineServices::Current()->random; }
    static GameTime& Time() { return EngineServices::Current()->time; }
    static RoutineScheduler& Routines() { return EngineServices::Current()->routines; }
    static TweenManager& Tweens() { return EngineServices::Current()->tweens; }

    // From here on the result depends on what was added to the engine; InstallForms uses the same
    // Get as its test for a missing service, so check for null where one is optional.
    static UIFormManager* UI() { return EngineServices::Current()->Get<UIFormManager>(); }
    static SoundManager* Sound() { return EngineServices::Current()->Get<SoundManager>(); }
    static SceneLoader* Scene() { return EngineServices::Current()->Get<SceneLoader>(); }
    static SettingStore* Setting() { return EngineServices::Current()->Get<SettingStore>(); }
    static EntityManager* Entity() { return EngineServices::Current()->Get<EntityManager>(); }
    static Renderer* Render() { return EngineServices::Current()->Get<Renderer>(); }

    static MonoComponent* MonoUtil() { return EngineServices::Current()->Get<MonoComponent>(); }
    static ArchiveComponent* Archive() { return EngineServices::Current()->Get<ArchiveComponent>(); }
    static BuiltinDataComponent* BuiltinData() { return EngineServices::Current()->Get<BuiltinDataComponent>(); }
};

} // namespace hs
