#pragma once
// The UI sounds and the music of the bubble shooter.
#include "shell/UISoundId.h"

namespace hs::bubble {

namespace Sounds {
inline constexpr int Click = UISoundId::Click, Confirm = UISoundId::Confirm, Close = UISoundId::Close;
inline constexpr int BubbleFire = UISoundId::BubbleFire, LinkWipe = UISoundId::LinkWipe;
inline constexpr int BubbleMusicId = 3;
} // namespace Sounds

void PlayUISound(int uiSoundId);
void PlayBubbleMusic();
void StopMusic();

} // namespace hs::bubble
