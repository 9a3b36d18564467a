/*
 * Draws random bubble colours and gives the text shown for a level result.
 */
#include "bubble/BubbTypeUtil.h"

#include "platform/app/engine_services.h"
#include "platform/core/random.h"

namespace hs::bubble {

const char* LevelResultMessage(LevelResult r) {
    switch (r) {
    case LevelResult::Pass: return "通过";
    case LevelResult::FailToFindNode: return "查找节点失败";
    case LevelResult::FailToMoveDown: return "不能下移了";
    }
    // Only a value outside the three cases gets here, and yields empty text, not null.
    return "";
}

BubbType BubbTypeUtil::GetRandomStageType(Random& random) {
    return static_cast<BubbType>(random.Range(static_cast<int>(BubbType::Orange), static_cast<int>(BubbType::Colorful)));
}

BubbType BubbTypeUtil::GetRandomStageType() {
    EngineServices* e = EngineServices::Current();
    // Without a running engine the result is a fixed Orange.
    if (!e) return BubbType::Orange;
    return GetRandomStageType(e->random);
}

} // namespace hs::bubble
