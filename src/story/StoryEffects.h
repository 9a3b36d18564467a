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
    // Effects that give the save progress (affection) count once a line per save: a line
    // read again skips them. Music and the like play on every reading.
    virtual bool OncePerSave() const { return false; }
};

// "AddLove:<girlId>:<n>": heroine girlId gains n affection (n may be negative). Bare
// "AddLove": the line's speaker gains 2 when she is a heroine the save has met; any
// other speaker gets nothing (logged at info level).
class AddLoveEffect final : public IStorySegmentEffect {
public:
    bool SetArguments(const std::vector<std::string>& args, std::string& problem) override;
    void SetContext(const StoryEffectContext& context) override;
    void Execute() override;
    bool OncePerSave() const override { return true; }

    std::int32_t GirlId() const { return m_girlId; }  // 0: the speaker
    std::int32_t Amount() const { return m_amount; }

private:
    std::int32_t m_girlId = 0;
    std::int32_t m_amount = 2;
    std::int32_t m_lineId = 0;
    std::string m_speaker;
};

// "PlayMusic:<musicId>": the Music row's track takes over from here, with the usual
// fades. "PlayMusic" or "PlayMusic:0": the main scene's own music again. Music a
// dialogue asks for lasts until the dialogue ends; then the scene's music comes back.
// A music id with no row is logged and the music stays as it is.
class PlayMusicEffect final : public IStorySegmentEffect {
public:
    bool SetArguments(const std::vector<std::string>& args, std::string& problem) override;
    void SetContext(const StoryEffectContext& context) override { m_lineId = context.LineId; }
    void Execute() override;

    std::int32_t MusicId() const { return m_musicId; }  // 0: the scene's own

private:
    std::int32_t m_musicId = 0;
    std::int32_t m_lineId = 0;
};

// The dialogue player's side of the music: a dialogue starts in the scene's music, and
// when it ends after a PlayMusic the scene's music returns. A dialogue cut off by a
// scene switch needs nothing: the switch stops every sound and plays the next scene's.
void BeginDialogueMusic();
void EndDialogueMusic();
// The Music row the main scene plays (its Scene row), 0 when none.
std::int32_t MainSceneMusicId();

// Makes the effect classes known to ReflectUtil (safe to call again).
void RegisterStoryEffects();

// The effect class of that name ("AddLoveEffect"), or nullptr: an unknown name logs
// "Reflect name is null {0}", a known class that is no effect logs its own error.
std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className);

// Runs every effect of the line's OnEnd in order. An unknown name or bad arguments are
// logged and that effect is skipped; the others still run. Once-per-save effects of a
// line this save has run them for are skipped; the first time, the line is recorded.
// Answers the last effect made.
std::shared_ptr<IStorySegmentEffect> RunStoryEffects(const DRStoryDialog& line);

} // namespace hs
