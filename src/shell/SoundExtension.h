#pragma once
// Music and UI sounds by table row id.
#include "platform/services/sound_manager.h"

#include <optional>

namespace hs {

struct SoundExtension {
    // Fades the current music out over 1 second, then plays the Music row's track looping
    // in "Music" (priority 64, full volume, 1-second fade-in). No row: warning
    // "Can not load music '{0}' from data table." and silence.
    static std::optional<int> PlayMusic(SoundManager* sound, int musicId);
    // Fades the music that PlayMusic started out over 1 second.
    static void StopMusic(SoundManager* sound);
    // Plays the UISound row's sound once in "UISound" with the row's priority and volume.
    // No row: warning "Can not load UI sound '{0}' from data table.".
    static std::optional<int> PlayUISound(SoundManager* sound, int uiSoundId);
};

} // namespace hs
