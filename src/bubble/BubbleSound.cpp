#include "bubble/BubbleSound.h"

#include "platform/core/log.h"

namespace hs::bubble {

void PlayUISound(int uiSoundId) { Log::Debug("UI sound {0}", uiSoundId); }
void PlayBubbleMusic() { Log::Debug("music {0}", Sounds::BubbleMusicId); }
void StopMusic() { Log::Debug("music stopped"); }

} // namespace hs::bubble
