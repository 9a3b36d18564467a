#pragma once
// UI sounds the board plays (swaps and clears), through the game's sound rules.
namespace hs {
void PlayMatch3Sound(int uiSoundId);
} // namespace hs
