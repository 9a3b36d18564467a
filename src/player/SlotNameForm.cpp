/*
 * Brings slot names to one spelling, so that equal-looking names compare equal as bytes. Text is
 * mended to valid UTF-8, decoded to code points, trimmed (in SlotNameForm only), then fully
 * decomposed, ordered by combining class, recomposed and encoded again. The order matters: Decode
 * counts on valid input, and composition counts on sorted marks. The lookups are binary searches,
 * so both tables of NfcTables.inc must stay sorted.
 */
#include "player/SlotNameForm.h"

#include "platform/services/data_table_store.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hs {
namespace {

// One step of a canonical decomposition; the parts may themselves decompose further. Entries with
// composes false are taken apart but never put back together.
struct NfcDecomposition {
    char32_t cp, first, second;  // second 0: a decomposition into one code point
    bool composes;               // NFC makes cp back out of first + second
};
// A range of code points, both ends included, that share one combining class. Code points outside
// every run have class 0 and act as starters.
struct NfcClassRun {
    char32_t first, last;
    std::uint8_t ccc;
};
#include "player/NfcTables.inc"

// Hangul syllables follow a regular layout, so they need no table entries: 19 leads x 21 vowels x
// 28 tails give 11172 syllables from U+AC00. TBase is one below the first real tail, as tail index
// 0 means none.
constexpr char32_t SBase = 0xAC00, LBase = 0x1100, VBase = 0x1161, TBase = 0x11A7;
constexpr char32_t LCount = 19, VCount = 21, TCount = 28, NCount = VCount * TCount, SCount = LCount * NCount;

std::uint8_t CombiningClass(char32_t c) {
    const auto* end = std::end(kNfcClassRuns);
    // upper_bound finds the first run starting after c, so the run before it is the only one that
    // can hold c; the last test catches gaps between runs.
    const auto* it = std::upper_bound(std::begin(kNfcClassRuns), end, c,
                                      [](char32_t v, const NfcClassRun& r) { return v < r.first; });
    if (it == std::begin(kNfcClassRuns)) return 0;
    --it;
    return c <= it->last ? it->ccc : 0;
}

const NfcDecomposition* FindDecomposition(char32_t c) {
    const auto* end = std::end(kNfcDecompositions);
    const auto* it = std::lower_bound(std::begin(kNfcDecompositions), end, c,
                                      [](const NfcDecomposition& d, char32_t v) { return d.cp < v; });
    return it != end && it->cp == c ? it : nullptr;
}

void Decompose(char32_t c, std::vector<char32_t>& out) {
    if (c >= SBase && c < SBase + SCount) {
        // For U+D55C, s is 10588: lead 10588 / 588 = 18 (U+1112), vowel 4 / 28 = 0 (U+1161), tail
        // 10588 % 28 = 4 (U+11AB).
        const char32_t s = c - SBase;
        out.push_back(LBase + s / NCount);
        out.push_back(VBase + (s % NCount) / TCount);
        if (s % TCount) out.push_back(TBase + s % TCount);
        return;
    }
    if (const NfcDecomposition* d = FindDecomposition(c)) {
        // Recursion reaches the full decomposition: Unicode splits U+1E69 into U+1E63 and U+0307,
        // and U+1E63 again into s and U+0323.
        Decompose(d->first, out);
        if (d->second) Decompose(d->second, out);
        return;
    }
    out.push_back(c);
}

// The composite of a starter and the mark that follows it, or 0.
char32_t Compose(char32_t a, char32_t b) {
    if (a >= LBase && a < LBase + LCount && b >= VBase && b < VBase + VCount)
        return SBase + ((a - LBase) * VCount + (b - VBase)) * TCount;
    // A tail joins only a syllable that has none yet, hence the % TCount test: U+D558 + U+11AB
    // gives U+D55C.
    if (a >= SBase && a < SBase + SCount && (a - SBase) % TCount == 0 && b > TBase && b < TBase + TCount)
        return a + (b - TBase);
    // Built once, on first use. Code points fit in 21 bits, so shifting the first by 21 gives each
    // pair a key of its own.
    static const std::unordered_map<std::uint64_t, char32_t> pairs = [] {
        std::unordered_map<std::uint64_t, char32_t> m;
        for (const NfcDecomposition& d : kNfcDecompositions)
            if (d.composes) m.emplace((std::uint64_t{d.first} << 21) | d.second, d.cp);
        return m;
    }();
    const auto it = pairs.find((std::uint64_t{a} << 21) | b);
    return it == pairs.end() ? 0 : it->second;
}

// Code points of valid UTF-8.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte alone gives the length, which holds only for valid UTF-8. E6 98 9F has n =
        // 3 and yields 6, then 0x198, then U+661F.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// White space by Unicode, plus the two invisible ones an IME or a paste can leave.
bool IsOuterSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Example: s, U+0307 (class 230), U+0323 (class 220) is reordered to s, U+0323, U+0307, then
// composes to U+1E63 and at last to U+1E69.
std::string ToNfcCodePoints(const std::vector<char32_t>& text) {
    std::vector<char32_t> d;
    d.reserve(text.size() + 4);
    for (char32_t c : text) Decompose(c, d);
    // Canonical order: marks between two starters sorted by class, stable.
    for (std::size_t i = 1; i < d.size(); ++i) {
        const std::uint8_t cc = CombiningClass(d[i]);
        if (cc == 0) continue;
        for (std::size_t k = i; k > 0; --k) {
            const std::uint8_t prev = CombiningClass(d[k - 1]);
            // Stopping at an equal class keeps such marks in their typed order, which is
            // significant; a starter has class 0 and is never crossed.
            if (prev == 0 || prev <= cc) break;
            std::swap(d[k - 1], d[k]);
        }
    }
    // Canonical composition: each mark joins the last starter unless something between
    // blocks it (a starter, or a mark of the same or a higher class).
    std::vector<char32_t> r;
    r.reserve(d.size());
    // SIZE_MAX means no starter yet, so marks at the very beginning are copied without trying to
    // compose.
    std::size_t starter = SIZE_MAX;
    std::uint8_t lastClass = 0;
    for (char32_t c : d) {
        const std::uint8_t cc = CombiningClass(c);
        if (starter != SIZE_MAX) {
            const bool adjacent = starter + 1 == r.size();
            // In a, U+0305, U+0301 both marks have class 230. The first finds no composite and
            // stays, so the second is blocked and does not become part of U+00E1.
            const bool blocked = !adjacent && (lastClass == 0 || lastClass >= cc);
            if (!blocked)
                if (const char32_t composite = Compose(r[starter], c)) {
                    // The joined mark is not stored and lastClass stays as it was, so it still
                    // describes the last code point in r.
                    r[starter] = composite;
                    continue;
                }
        }
        if (cc == 0) starter = r.size();
        lastClass = cc;
        r.push_back(c);
    }
    std::string out;
    out.reserve(r.size() * 3);
    for (char32_t c : r) Encode(c, out);
    return out;
}

} // namespace

std::string ToNfc(std::string_view utf8) {
    const std::string valid = IsValidUtf8(utf8) ? std::string(utf8) : ToValidUtf8(utf8);
    // ASCII neither decomposes nor combines, so such text, empty text included, is already in form
    // C.
    if (std::all_of(valid.begin(), valid.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return valid;
    return ToNfcCodePoints(Decode(valid));
}

std::string SlotNameForm(std::string_view typed) {
    const std::string valid = IsValidUtf8(typed) ? std::string(typed) : ToValidUtf8(typed);
    std::vector<char32_t> cps = Decode(valid);
    // Trimming counts code points, not bytes, since spaces such as U+3000 take several bytes.
    // Inner spaces stay, and a name of nothing but spaces becomes empty.
    std::size_t begin = 0, end = cps.size();
    while (begin < end && IsOuterSpace(cps[begin])) ++begin;
    while (end > begin && IsOuterSpace(cps[end - 1])) --end;
    return ToNfcCodePoints(std::vector<char32_t>(cps.begin() + static_cast<std::ptrdiff_t>(begin),
                                                 cps.begin() + static_cast<std::ptrdiff_t>(end)));
}

} // namespace hs
