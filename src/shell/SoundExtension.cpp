/*
 * Plays music and interface sounds by looking up a table row and passing its asset to the
 * SoundManager. Only music is remembered, by its serial id in a service on the current engine, so
 * that a later PlayMusic or StopMusic can fade it out; interface sounds are started and forgotten.
 */
#include "shell/SoundExtension.h"

#include "data/DRMusic.h"
#include "data/DRUISound.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "shell/AssetUtility.h"
#include "shell/Constant.h"

namespace hs {
namespace {

// The music PlayMusic started, kept per game run.
struct MusicSlot : Service {
    // Empty until music has started, and again once it was told to stop.
    std::optional<int> serialId;
};

MusicSlot& Slot(EngineServices& e) {
    if (auto* s = e.Get<MusicSlot>()) return *s;
    return *e.Add<MusicSlot>();
}

template <typename Row>
const Row* FindRow(EngineServices& e, int id) {
    const auto* table = e.dataTables ? e.dataTables->GetDataTable<Row>() : nullptr;
    return table ? table->GetDataRow(id) : nullptr;
}

} // namespace

std::optional<int> SoundExtension::PlayMusic(SoundManager* sound, int musicId) {
    // Comes before the row lookup, so an unknown id also ends the old track.
    StopMusic(sound);
    EngineServices* e = EngineServices::Current();
    const DRMusic* row = e ? FindRow<DRMusic>(*e, musicId) : nullptr;
    if (!row) {
        Log::Warning("Can not load music '{0}' from data table.", musicId);
        return std::nullopt;
    }
    if (!sound) return std::nullopt;
    PlaySoundParams p;
    p.priority = 64;
    p.loop = true;
    p.volumeInSoundGroup = 1;
    p.fadeInSeconds = 1;
    p.spatialBlend = 0;
    const int id = sound->PlaySound(AssetUtility::GetMusicAsset(row->AssetName()), "Music",
                                    Constant::AssetPriority::MusicAsset, p);
    // An id of 0 or below counts as not started and is not kept, so StopMusic has nothing to stop.
    if (id <= 0) return std::nullopt;
    // The engine cannot be null here: without one there would have been no row.
    Slot(*e).serialId = id;
    return id;
}

void SoundExtension::StopMusic(SoundManager* sound) {
    EngineServices* e = EngineServices::Current();
    if (!e || !sound) return;
    MusicSlot& slot = Slot(*e);
    if (!slot.serialId) return;
    sound->StopSound(*slot.serialId, 1.0f);
    // Forgotten while the fade still runs, so a second stop within that second does not start it
    // again.
    slot.serialId.reset();
}

std::optional<int> SoundExtension::PlayUISound(SoundManager* sound, int uiSoundId) {
    EngineServices* e = EngineServices::Current();
    const DRUISound* row = e ? FindRow<DRUISound>(*e, uiSoundId) : nullptr;
    if (!row) {
        Log::Warning("Can not load UI sound '{0}' from data table.", uiSoundId);
        return std::nullopt;
    }
    if (!sound) return std::nullopt;
    PlaySoundParams p;
    p.priority = row->Priority();
    p.loop = false;
    p.volumeInSoundGroup = row->Volume();
    p.spatialBlend = 0;
    const int id = sound->PlaySound(AssetUtility::GetUISoundAsset(row->AssetName()), "UISound",
                                    Constant::AssetPriority::UISoundAsset, p);
    if (id <= 0) return std::nullopt;
    return id;
}

} // namespace hs
