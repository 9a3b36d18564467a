#pragma once
// The UI sounds the bubble shooter plays, by UISoundId value.
namespace hs::bubble {

namespace Sounds {
inline constexpr int Click = 1, Confirm = 2, Close = 5, BubbleFire = 6, LinkWipe = 7;
inline constexpr int BubbleMusicId = 3;
} // namespace Sounds

void PlayUISound(int uiSoundId);
void PlayBubbleMusic();
void StopMusic();

} // namespace hs::bubble
