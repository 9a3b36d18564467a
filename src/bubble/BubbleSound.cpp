/*
 * Passes the bubble game's sounds and music to the shell's sound extension; with no current engine
 * each call does nothing.
 */
#include "bubble/BubbleSound.h"

#include "shell/GameEntry.h"
#include "shell/SoundExtension.h"

namespace hs::bubble {

void PlayUISound(int uiSoundId) {
    if (Engine::Current()) SoundExtension::PlayUISound(GameEntry::Sound(), uiSoundId);
}
void PlayBubbleMusic() {
    if (Engine::Current()) SoundExtension::PlayMusic(GameEntry::Sound(), Sounds::BubbleMusicId);
}
void StopMusic() {
    if (Engine::Current()) SoundExtension::StopMusic(GameEntry::Sound());
}

} // namespace hs::bubble
