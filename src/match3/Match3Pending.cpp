// Temporary until the screen and the sound rules exist.
#include "match3/LinkGameManager.h"
#include "match3/Match3Sound.h"
namespace hs {
void LinkGameManager::ShowTime() {}
void LinkGameManager::ShowScore() {}
void PlayMatch3Sound(int) {}
} // namespace hs
