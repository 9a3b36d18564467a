/*
 * Turns UTF-8 into code points and back, and splits a run of code points into lines that fit a
 * width. The UTF-8 readers share one decoder, so they agree on where a character starts and on how
 * broken bytes count. Line breaking works on decoded text with one advance per code point and
 * returns index ranges rather than copies of the text. The punctuation, space and CJK tests decide
 * where a line may end. Nothing here keeps state between calls.
 */
#include "platform/render/text_layout.h"

namespace hs {

namespace {
// Decodes one code point at s[i]; advances i. Broken input gives U+FFFD for one byte.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    // Needs i < s.size(). Each path advances i by at least one, so the callers' loops end.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) { ++i; return b0; }
    int len = 0;
    char32_t cp = 0, min = 0;
    // `min` is the smallest value that needs this length; anything lower is an overlong form. C0
    // 80 would decode to 0, below 0x80, so it is refused.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else { ++i; return 0xFFFD; }
    // Checked before the continuation bytes are read, which keeps s[i + k] in range. A sequence
    // cut off at the end gives one U+FFFD per byte left.
    if (i + static_cast<std::size_t>(len) > s.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += static_cast<std::size_t>(len);
    return cp;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Needs i >= 1, as it looks at the character before. The order of the tests matters: closing
// punctuation stays with its predecessor even after a space. Between two Latin letters the answer
// is no, so such words stay whole.
bool CanBreakBefore(std::u32string_view t, std::size_t i) {
    const char32_t prev = t[i - 1], cur = t[i];
    if (IsClosingPunctuation(cur)) return false;
    if (IsOpeningPunctuation(prev)) return false;
    if (IsSpace(cur)) return false;  // spaces hang at the end of the line before
    if (IsSpace(prev)) return true;
    return IsCjk(cur) || IsCjk(prev);
}

// A character that counts as one on a line: not a space, not a mark that leans on it.
bool IsLetter(char32_t c) { return !IsSpace(c) && !IsClosingPunctuation(c) && !IsOpeningPunctuation(c) && c != '\n'; }

// inside[i]: a break before i would split one of the words.
std::vector<bool> WordInsides(std::u32string_view text, const std::vector<std::u32string>* words) {
    std::vector<bool> inside(text.size() + 1, false);
    if (!words) return inside;
    for (const std::u32string& w : *words) {
        // A single character has no inside to protect.
        if (w.size() < 2) continue;
        // The search resumes one character on, not after the match, so overlapping occurrences are
        // marked too.
        for (std::size_t at = text.find(w); at != std::u32string_view::npos; at = text.find(w, at + 1))
            for (std::size_t k = at + 1; k < at + w.size(); ++k) inside[k] = true;
    }
    return inside;
}
} // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(DecodeOne(s, i));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range have no valid encoding, so U+FFFD is written in
    // their place.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // For example U+4E2D becomes E4 B8 AD.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

int CountCodePoints(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) { DecodeOne(s, i); ++n; }
    return n;
}

// Cuts only between code points, so a valid character is never split. Broken bytes count as one
// each and are copied as they are; n <= 0 gives an empty string.
std::string Utf8Prefix(std::string_view s, int n) {
    std::size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) DecodeOne(s, i);
    return std::string(s.substr(0, i));
}

std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = DecodeOne(s, i);
        // A U+FFFD really present in the input takes three bytes, while a decoding failure
        // advances by one. Only failures are dropped.
        const bool broken = cp == 0xFFFD && !(i - at == 3 && s.substr(at, 3) == "\xEF\xBF\xBD");
        if (!broken) out.append(s.substr(at, i - at));
    }
    return out;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK symbols and punctuation, kana, unified
           (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);   // extensions
}

bool IsClosingPunctuation(char32_t c) {
    switch (c) {
    case U'，': case U'。': case U'！': case U'？': case U'；': case U'：': case U'、':
    case U'）': case U'」': case U'』': case U'》': case U'〉': case U'】': case U'〕':
    case U'…': case U'”': case U'’': case U'．': case U'～':
    case U'·': case U'］': case U'〗': case U'‼': case U'⁉': case U'〜': case U'・':
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}':
        return true;
    default:
        return false;
    }
}

bool IsOpeningPunctuation(char32_t c) {
    switch (c) {
    case U'（': case U'「': case U'『': case U'《': case U'〈': case U'【': case U'〔':
    case U'“': case U'‘': case U'［': case U'〖': case '(': case '[': case '{':
        return true;
    default:
        return false;
    }
}

// Greedy breaking, then one adjustment of the last line. Spans are half-open and count code
// points; a newline belongs to no span. A maxWidth of 0 or less breaks at newlines only, and
// characters without an advance count as zero wide.
std::vector<LineSpan> BreakLines(std::u32string_view text, const std::vector<float>& advances, float maxWidth,
                                 const std::vector<std::u32string>* keepTogether) {
    std::vector<LineSpan> lines;
    const std::size_t n = text.size();
    const std::vector<bool> inside = WordInsides(text, keepTogether);
    auto canBreak = [&](std::size_t i) { return !inside[i] && CanBreakBefore(text, i); };
    auto adv = [&](std::size_t i) { return i < advances.size() ? advances[i] : 0.0f; };
    // Trailing spaces stay in the span but not in its width.
    auto widthOf = [&](std::size_t b, std::size_t e) {
        while (e > b && IsSpace(text[e - 1])) --e;
        float w = 0;
        for (std::size_t k = b; k < e; ++k) w += adv(k);
        return w;
    };
    auto push = [&](std::size_t b, std::size_t e) { lines.push_back({static_cast<int>(b), static_cast<int>(e), widthOf(b, e)}); };
    std::size_t start = 0, i = 0;
    float width = 0;
    std::size_t lastBreak = 0;  // 0: none on this line (a break at `start` is no break)
    while (i < n) {
        const char32_t c = text[i];
        if (c == '\n') {
            push(start, i);
            start = i = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        if (i > start && canBreak(i)) lastBreak = i;
        const float w = adv(i);
        // A space never starts a wrap, and the first character of a line is always accepted, so
        // even one wider than maxWidth makes progress. With advances of 10 and maxWidth 30, "ab
        // cd" wraps at 'c' into "ab " (width 20) and "cd".
        if (maxWidth > 0 && i > start && width + w > maxWidth && !IsSpace(c)) {
            std::size_t b = lastBreak > start ? lastBreak : 0;
            if (b == 0) {
                // No place to break: cut here, but keep closing punctuation off the
                // next line's start by taking the character before it along.
                b = i;
                while (b > start && IsClosingPunctuation(text[b])) --b;
                if (b == start) b = 0;  // the whole line is punctuation: let it overhang
            }
            if (b != 0) {
                push(start, b);
                // Goes back to the break, so characters already measured past it are counted again
                // on the new line.
                start = i = b;
                width = 0;
                lastBreak = 0;
                continue;
            }
        }
        width += w;
        ++i;
    }
    // Empty text still gives one empty line, and a final newline gives an empty line after it.
    if (start < n || lines.empty() || (n > 0 && text[n - 1] == '\n')) push(start, n);

    // A paragraph does not end on a lone character: the line before gives up a few of its
    // own, as long as the rules allow the earlier break and the last line still fits.
    if (maxWidth > 0 && lines.size() >= 2) {
        LineSpan& last = lines.back();
        LineSpan& prev = lines[lines.size() - 2];
        const auto lb = static_cast<std::size_t>(last.begin), pb = static_cast<std::size_t>(prev.begin);
        int letters = 0;
        // Punctuation is not counted, so one character followed by a full stop is still alone.
        for (std::size_t k = lb; k < n; ++k) letters += IsLetter(text[k]) ? 1 : 0;
        const bool wrapped = prev.end == last.begin && lb > 0 && text[lb - 1] != '\n';
        if (wrapped && letters == 1)
            for (std::size_t b = lb - 1; b > pb; --b) {
                if (!canBreak(b)) continue;
                // Moving further back only makes the last line longer, so the search ends here and
                // the lines stay as they were.
                if (widthOf(b, n) > maxWidth) break;
                prev = {prev.begin, static_cast<int>(b), widthOf(pb, b)};
                last = {static_cast<int>(b), last.end, widthOf(b, n)};
                break;
            }
    }
    return lines;
}

} // namespace hs
