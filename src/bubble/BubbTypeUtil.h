#pragma once
#include "bubble/GameConstant.h"

namespace hs {
class Random;
}

namespace hs::bubble {

struct BubbTypeUtil {
    // A uniformly random colour, Orange to Purple, from the running engine's generator.
    static BubbType GetRandomStageType();
    static BubbType GetRandomStageType(Random& random);
    static bool IsColour(BubbType t) { return t >= BubbType::Orange && t <= BubbType::Purple; }
};

} // namespace hs::bubble
