#pragma once
// Chinese-aware text layout.
//
// Line breaking: a line may break between any two CJK characters, at spaces between
// Latin words, and at '\n'; closing punctuation (，。！？；：、）」』》…” and ASCII
// ,.!?;:) ) never starts a line — the character before it is pulled down with it — and
// opening brackets never end one. A word wider than the line breaks where it must.
// A paragraph's last line never holds a lone character where an earlier break can give
// it company, and the words to keep together (names) are not split where the line can
// break elsewhere.
//
// Layouts are made once per text/size/width and then drawn as often as needed;
// showing only the first n characters (the dialogue reveal) reuses the same layout.
#include "platform/core/math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// UTF-8 to code points; a broken sequence becomes U+FFFD, never a crash.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t cp);
// Number of code points in a UTF-8 text.
int CountCodePoints(std::string_view s);
// The first n code points of a UTF-8 text.
std::string Utf8Prefix(std::string_view s, int n);
// Removes broken UTF-8 (outside input: names, IME text); keeps every valid character.
std::string SanitizeUtf8(std::string_view s);

bool IsCjk(char32_t c);
bool IsClosingPunctuation(char32_t c);
bool IsOpeningPunctuation(char32_t c);

// One line of a broken text: code points [begin, end) of the input, `width` without
// the spaces hanging at its end.
struct LineSpan {
    int begin = 0, end = 0;
    float width = 0;
};

// Greedy line breaking of `text` whose characters advance by `advances` (same length).
// maxWidth <= 0 means no wrapping (only '\n' breaks). `keepTogether`: words not to split.
std::vector<LineSpan> BreakLines(std::u32string_view text, const std::vector<float>& advances, float maxWidth,
                                 const std::vector<std::u32string>* keepTogether = nullptr);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct GlyphRef;  // font.h

// A laid-out text in device pixels relative to its box's top-left corner.
struct TextLayout {
    struct Glyph {
        const GlyphRef* glyph = nullptr;  // owned by the font cache; null for spaces
        int index = 0;                    // code point index in the source text
        float x = 0, y = 0;               // top-left of the glyph's cell
    };
    std::vector<Glyph> glyphs;
    std::vector<LineSpan> lines;
    float scale = 1;          // device px per canvas px it was made for
    float lineHeight = 0;     // device px
    float width = 0, height = 0;  // device px, the text's own extent
    int codePoints = 0;
    std::uint64_t version = 0;    // distinct for every layout made
};

} // namespace hs
