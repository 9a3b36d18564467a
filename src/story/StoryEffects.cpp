#include "story/StoryEffects.h"

#include "platform/core/log.h"
#include "player/ReflectUtil.h"

namespace hs {

void RegisterStoryEffects() {
    // Every effect class the tables may name; a new effect is one more line here.
    ReflectUtil::Register<AddLoveEffect, IStorySegmentEffect>("AddLoveEffect");
}

std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className) {
    static const bool registered = (RegisterStoryEffects(), true);
    (void)registered;
    const bool known = ReflectUtil::IsRegistered(className);
    std::shared_ptr<IStorySegmentEffect> effect = ReflectUtil::CreateObject<IStorySegmentEffect>(className);
    if (known && !effect) Log::Error("Reflect type {0} is not a story effect", className);
    return effect;
}

} // namespace hs
