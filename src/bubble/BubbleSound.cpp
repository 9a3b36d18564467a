/*
 * Passes the shooter's sounds and music on to the shell's sound extension, and does nothing while
 * no engine is current.
 */
#include "bubble/BubbleSound.h"

#include "shell/GameEntry.h"
#include "shell/SoundExtension.h"

namespace hs::bubble {

void PlayUISound(int uiSoundId) {
    if (EngineServices::Current()) SoundExtension::PlayUISound(GameEntry::Sound(), uiSoundId);
}
void PlayBubbleMusic() {
    if (EngineServices::Current()) SoundExtension::PlayMusic(GameEntry::Sound(), Sounds::BubbleMusicId);
}
void StopMusic() {
    if (EngineServices::Current()) SoundExtension::StopMusic(GameEntry::Sound());
}

} // namespace hs::bubble
