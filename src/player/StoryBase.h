/*
 * Holds a story position as three plain numbers that can be compared, printed and saved; nothing
 * checks their range.
 */
#pragma once
// A story position, copied by value.
#include <cstdint>
#include <fmt/core.h>
#include <string>

namespace hs {

struct StoryBase {
    std::int32_t Volume = 0;
    std::int32_t Chapter = 0;
    std::int32_t Segment = 0;

    constexpr StoryBase() = default;
    constexpr StoryBase(std::int32_t volume, std::int32_t chapter, std::int32_t segment)
        : Volume(volume), Chapter(chapter), Segment(segment) {}

    std::string ToString() const { return fmt::format("volume={0} chapter={1} segment={2}", Volume, Chapter, Segment); }
    friend bool operator==(const StoryBase&, const StoryBase&) = default;

    // Members of the saved form, in order.
    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        // These strings are the keys of the saved form, so renaming one breaks the match with
        // existing saves. Self may be const, which lets one list serve reading and writing.
        v("Volume", s.Volume);
        v("Chapter", s.Chapter);
        v("Segment", s.Segment);
    }
};

} // namespace hs
