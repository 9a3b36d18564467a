/*
 * Registers the player's services on an engine whose resources and data folder should already be
 * set, since BuiltinDataComponent reads its template and JsonFileSettingHelper scans the folder
 * while being constructed.
 */
#include "player/Install.h"

#include "platform/services/settings.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "player/JsonFileSettingHelper.h"
#include "player/MonoComponent.h"

namespace hs {

void InstallPlayer(EngineServices& engine) {
    engine.Add<MonoComponent>(engine);
    engine.Add<ArchiveComponent>(engine);
    auto* builtin = engine.Add<BuiltinDataComponent>(engine);
    engine.Add<SettingStore>(std::make_unique<JsonFileSettingHelper>(engine.PersistentDataPath()));
    builtin->InitUI();
}

} // namespace hs
