/*
 * Passes a sound id on to the shell, staying silent when no engine services exist.
 */
#include "match3/Match3Sound.h"

#include "shell/GameEntry.h"
#include "shell/SoundExtension.h"

namespace hs {

void PlayMatch3Sound(int uiSoundId) {
    if (!EngineServices::Current()) return;
    SoundExtension::PlayUISound(GameEntry::Sound(), uiSoundId);
}

} // namespace hs
