#pragma once
// Fixed ids and priorities of the game.
#include <cstdint>

namespace hs::Constant {

namespace Scene {
inline constexpr std::int32_t MainSceneId = 1;
inline constexpr std::int32_t BattleSceneId = 2;
inline constexpr std::int32_t LinkGameSceneId = 3;
inline constexpr std::int32_t BubbleGameSceneId = 4;
inline constexpr std::int32_t LoginSceneId = 5;
} // namespace Scene

namespace AssetPriority {
inline constexpr int SceneAsset = 0;
inline constexpr int MusicAsset = 20;
inline constexpr int UISoundAsset = 30;
inline constexpr int FontAsset = 50;
inline constexpr int UIFormAsset = 50;
inline constexpr int DataTableAsset = 100;
} // namespace AssetPriority

// The procedure machine's named value that carries the scene to switch to.
inline constexpr const char* NextSceneId = "NextSceneId";

} // namespace hs::Constant
