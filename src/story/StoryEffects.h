#pragma once
// Effects a dialogue line can run when the player moves on from it. A line's OnEnd
// names the class: OnEnd + "Effect", made through ReflectUtil.
#include <memory>
#include <string_view>

namespace hs {

class IStorySegmentEffect {
public:
    virtual ~IStorySegmentEffect() = default;
    virtual void Execute() = 0;
};

// "AddLove": kept for the lines that name it; affection does not change yet.
class AddLoveEffect final : public IStorySegmentEffect {
public:
    void Execute() override {}
};

// Makes the effect classes known to ReflectUtil (safe to call again).
void RegisterStoryEffects();

// The effect class of that name ("AddLoveEffect"), or nullptr: an unknown name logs
// "Reflect name is null {0}", a known class that is no effect logs its own error.
std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className);

} // namespace hs
