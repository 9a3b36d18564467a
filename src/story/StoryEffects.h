#pragma once
// Effects a dialogue line can run when the player leaves it. A line's OnEnd names one
// or more, joined by ";", each "Name" or "Name:arg:arg…"; the class is Name + "Effect",
// made through ReflectUtil.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class DRStoryDialog;

// The line an effect runs for.
struct StoryEffectContext {
    std::int32_t LineId = 0;
    std::string_view RoleName;  // the line's speaker
};

class IStorySegmentEffect {
public:
    virtual ~IStorySegmentEffect() = default;
    // The arguments after the name; false with `problem` set when they do not fit, and
    // the effect is then not run. Effects without arguments take none.
    virtual bool SetArguments(const std::vector<std::string>& args, std::string& problem) {
        if (args.empty()) return true;
        problem = "takes no arguments";
        return false;
    }
    virtual void SetContext(const StoryEffectContext&) {}
    virtual void Execute() = 0;
};

// "AddLove:<girlId>:<n>": heroine girlId gains n affection (n may be negative). Bare
// "AddLove": the line's speaker gains 2 when she is a heroine the save has met; any
// other speaker gets nothing (logged at info level).
class AddLoveEffect final : public IStorySegmentEffect {
public:
    bool SetArguments(const std::vector<std::string>& args, std::string& problem) override;
    void SetContext(const StoryEffectContext& context) override;
    void Execute() override;

    std::int32_t GirlId() const { return m_girlId; }  // 0: the speaker
    std::int32_t Amount() const { return m_amount; }

private:
    std::int32_t m_girlId = 0;
    std::int32_t m_amount = 2;
    std::int32_t m_lineId = 0;
    std::string m_speaker;
};

// Makes the effect classes known to ReflectUtil (safe to call again).
void RegisterStoryEffects();

// The effect class of that name ("AddLoveEffect"), or nullptr: an unknown name logs
// "Reflect name is null {0}", a known class that is no effect logs its own error.
std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className);

// Runs every effect of the line's OnEnd in order. An unknown name or bad arguments are
// logged and that effect is skipped; the others still run. Answers the last effect made.
std::shared_ptr<IStorySegmentEffect> RunStoryEffects(const DRStoryDialog& line);

} // namespace hs
