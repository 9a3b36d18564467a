/*
 * Turns slot names into setting names and setting names into file stems, and back. Both directions
 * share Escape and Unescape, with '_' and lower-case hex for slots, '%' and upper-case hex for
 * files. The reverse functions decode, encode again and accept only an identical result, so a name
 * has a single accepted spelling. Stems that are too long end in a hash and cannot be turned back.
 */
#include "player/SaveFileNames.h"

#include <array>
#include <cstdint>

namespace hs {
namespace {

// Code points that stay as they are: caseless (so no file system folds two of them
// together), without canonical decompositions (so normalising file systems keep them
// apart) and never mapped onto ASCII punctuation by legacy code pages.
bool IsPlainWide(char32_t c) {
    // These ranges are part of the saved format. Dropping one makes Unescape refuse names that
    // hold its characters as they are; adding one makes the older escaped spelling fail the round
    // trip.
    if (c == 0x00B7 || c == 0x2014 || c == 0x2026) return true;           // · — …
    if (c >= 0x3001 && c <= 0x3029) return true;                          // CJK punctuation
    if (c >= 0x3030 && c <= 0x303F) return true;
    if (c >= 0x3041 && c <= 0x3096) return true;                          // hiragana
    if (c >= 0x309D && c <= 0x309F) return true;
    if (c >= 0x30A1 && c <= 0x30FF) return true;                          // katakana
    if (c >= 0x3400 && c <= 0x4DBF) return true;                          // CJK ideographs
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    if (c >= 0xAC00 && c <= 0xD7A3) return true;                          // hangul syllables
    if (c == 0xFF01 || c == 0xFF08 || c == 0xFF09 || c == 0xFF0C || c == 0xFF1B) return true;  // ！（），；
    if (c >= 0x20000 && c <= 0x2EBEF) return true;                        // ideographs, ext. B–F
    if (c >= 0x30000 && c <= 0x3134F) return true;                        // ext. G
    return false;
}

// One well-formed UTF-8 sequence at s[i]: its code point and length; 0 when the
// bytes there are no such sequence (overlong, surrogate, truncated, stray byte).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c0 = b(0);
    std::size_t n;
    char32_t min;
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF, so they are
    // left out. `cp` stays unset when the first byte is refused.
    if (c0 >= 0xC2 && c0 <= 0xDF) { n = 2; cp = c0 & 0x1F; min = 0x80; }
    else if (c0 >= 0xE0 && c0 <= 0xEF) { n = 3; cp = c0 & 0x0F; min = 0x800; }
    else if (c0 >= 0xF0 && c0 <= 0xF4) { n = 4; cp = c0 & 0x07; min = 0x10000; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // The minimum catches overlong forms the first byte lets through, such as E0 80 80, which
    // decodes to 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Capitals are escaped, so names differing only in case stay apart where case does not count: "A"
// becomes "_41". '_' is missing because it is the mark.
bool IsLowerPlain(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }
// Leaves out '%', the mark, and '~', which SettingFileStem reserves for hashed stems. '.' is
// escaped too, so a stem has no dot.
bool IsFilePlain(char c) { return IsLowerPlain(c) || (c >= 'A' && c <= 'Z') || c == '_'; }

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

int HexValue(char c, const char* digits) {
    for (int i = 0; i < 16; ++i)
        if (digits[i] == c) return i;
    // Only the digit case of the given table counts, so "_4A" is no valid slot escape while "_4a"
    // is.
    return -1;
}

// Encodes with `keep` deciding plain ASCII and `mark` + hex for the rest.
template <class KeepAscii>
std::string Escape(std::string_view name, KeepAscii keep, char mark, const char* hex) {
    std::string out;
    out.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            if (keep(static_cast<char>(c))) {
                out += static_cast<char>(c);
            } else {
                out += mark;
                out += hex[c >> 4];
                out += hex[c & 15];
            }
            ++i;
            continue;
        }
        char32_t cp;
        const std::size_t n = DecodeUtf8(name, i, cp);
        // The length is tested first because `cp` may be unset when it is 0. A valid character
        // outside the plain ranges is escaped as well: é, bytes C3 A9, becomes "_c3_a9" in a slot
        // name.
        if (n && IsPlainWide(cp)) {
            out.append(name.substr(i, n));
            i += n;
        } else {
            // Byte by byte: the continuation bytes that follow are no sequence of their own.
            out += mark;
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
        }
    }
    return out;
}

template <class KeepAscii>
std::optional<std::string> Unescape(std::string_view text, KeepAscii keep, char mark, const char* hex) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == static_cast<unsigned char>(mark)) {
            // A mark needs two digits after it; text cut off inside an escape is refused.
            if (i + 3 > text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1], hex), lo = HexValue(text[i + 2], hex);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 3;
        } else if (c < 0x80) {
            // A character Escape would have escaped cannot appear bare. The opposite case, a
            // needless escape like "_61" for "a", passes here and is caught by the callers' round
            // trip.
            if (!keep(static_cast<char>(c))) return std::nullopt;
            out += static_cast<char>(c);
            ++i;
        } else {
            char32_t cp;
            const std::size_t n = DecodeUtf8(text, i, cp);
            if (!n || !IsPlainWide(cp)) return std::nullopt;
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Names Windows keeps for devices, whatever the case and whatever follows the dot.
bool IsDeviceName(std::string_view stem) {
    static constexpr std::array<std::string_view, 4> plain = {"con", "prn", "aux", "nul"};
    for (std::string_view d : plain)
        if (EqualsIgnoringAsciiCase(stem, d)) return true;
    // Only a single digit counts: "com1" is a device name, "com10" is not.
    if (stem.size() == 4 && stem[3] >= '0' && stem[3] <= '9')
        return EqualsIgnoringAsciiCase(stem.substr(0, 3), "com") || EqualsIgnoringAsciiCase(stem.substr(0, 3), "lpt");
    return false;
}

// The result ends up in file names, so a change to the constants or the mix gives long setting
// names different files.
std::uint64_t Fnv1a(std::string_view s, std::uint64_t h, bool reverse) {
    for (std::size_t k = 0; k < s.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(reverse ? s[s.size() - 1 - k] : s[k]);
        h = (h ^ c) * 0x100000001b3ull;
    }
    // Final mix so nearby names spread over all bits.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

void AppendHex64(std::string& out, std::uint64_t v) {
    // Writes the highest four bits first and keeps leading zeros, so the length is always 16,
    // which the cut in SettingFileStem counts on.
    for (int shift = 60; shift >= 0; shift -= 4) out += kLowerHex[(v >> shift) & 15];
}

// Length of the escape token or UTF-8 sequence that starts at s[i].
std::size_t TokenLength(std::string_view s, std::size_t i, char mark) {
    if (s[i] == mark) return 3;
    char32_t cp;
    const std::size_t n = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : DecodeUtf8(s, i, cp);
    // Never 0, so a loop that adds the result moves forward even on a malformed byte.
    return n ? n : 1;
}

} // namespace

std::string SlotSettingName(std::string_view slotName) {
    std::string out = Escape(slotName, IsLowerPlain, '_', kLowerHex);
    // "archiveinfo.json" is the slot list's file wherever case does not count.
    if (EqualsIgnoringAsciiCase(out, "archiveinfo")) out = std::string("_61") + out.substr(1);
    return out;
}

std::optional<std::string> SlotNameOfSetting(std::string_view settingName) {
    auto name = Unescape(settingName, IsLowerPlain, '_', kLowerHex);
    // Refuses "_61bc", since "abc" is written without an escape, and also the bare "archiveinfo",
    // which belongs to the slot list.
    if (!name || SlotSettingName(*name) != settingName) return std::nullopt;
    return name;
}

std::string SettingFileStem(std::string_view settingName) {
    // Escape writes two digits after each mark, so a lone "%" cannot come from any other name.
    if (settingName.empty()) return "%";
    std::string stem = Escape(settingName, IsFilePlain, '%', kUpperHex);
    if (IsDeviceName(stem)) {
        const unsigned char c = static_cast<unsigned char>(stem[0]);
        // Escaping the first character is enough to break the match: "con" becomes "%63on" and
        // decodes back to "con".
        stem = std::string{'%', kUpperHex[c >> 4], kUpperHex[c & 15]} + stem.substr(1);
    }
    if (stem.size() > MaxStemBytes) {
        // Room for '~' and two hashes of 16 digits each, 33 bytes in all.
        const std::size_t keep = MaxStemBytes - 33;
        std::size_t cut = 0;
        while (cut < stem.size()) {
            const std::size_t n = TokenLength(stem, cut, '%');
            // Stops at a whole token, so neither an escape like "%2E" nor a UTF-8 character is cut
            // in half.
            if (cut + n > keep) break;
            cut += n;
        }
        std::string hashed = stem.substr(0, cut);
        hashed += '~';
        // Both hashes cover the full setting name, not the shortened stem, so names that share a
        // long beginning still differ. The second uses another start value and reads backwards.
        AppendHex64(hashed, Fnv1a(settingName, 0xcbf29ce484222325ull, false));
        AppendHex64(hashed, Fnv1a(settingName, 0x84222325cbf29ce4ull, true));
        stem = std::move(hashed);
    }
    return stem;
}

std::optional<std::string> SettingNameOfFileStem(std::string_view stem) {
    if (stem == "%") return std::string();
    // A literal '~' is escaped as "%7E", so a bare one marks a hashed stem, whose name cannot be
    // recovered.
    if (stem.find('~') != std::string_view::npos) return std::nullopt;
    auto name = Unescape(stem, IsFilePlain, '%', kUpperHex);
    if (!name || SettingFileStem(*name) != stem) return std::nullopt;
    return name;
}

} // namespace hs
