#pragma once
// Fixed numbers and the small enums of the bubble shooter.
#include <cstdint>

namespace hs::bubble {

struct GameConstant {
    static constexpr std::int32_t StageRowCount = 8;
    static constexpr std::int32_t RowBubbMaxNum = 13;
    static constexpr std::int32_t RowBubbMinNum = 12;
    static constexpr float BubbRadius = 0.5f;
    static constexpr std::int32_t BubbWipeThreshold = 3;
    static constexpr std::int32_t MoveDownRowNum = 2;
    static constexpr float RowHeight = 0.86602545f;  // sqrt(3) * BubbRadius, as a float
    static constexpr float FlyBubbleSpeed = 30.0f;    // units per second
    static constexpr std::int32_t MoveDownFlyTimes = 5;
    static constexpr float GameSeconds = 60.0f;
};

// The value is also the index of the type's picture in BubbSprites.
enum class BubbType : std::int32_t { Empty = 0, Orange = 1, Red = 2, Blue = 3, Green = 4, Purple = 5, Colorful = 6 };

enum class StageType : std::int32_t { EvenStage = 0, OddStage = 1 };

enum class LevelResult : std::int32_t { Pass = 0, FailToFindNode = 1, FailToMoveDown = 2 };

const char* LevelResultMessage(LevelResult r);

} // namespace hs::bubble
