/*
 * Converts table cells to and from their text, binary and JSON forms. The text reader finds the
 * column bounds in its constructor, then its field calls, made in the order of the row type's
 * Columns, step through those bounds and pass each cell to the rowparse functions. The binary
 * reader instead moves one position through the record. In both, a failure clears m_ok and later
 * field calls return at once, so the first message is the one that stays. The binary writer
 * produces the layout the binary reader expects, so the two must change together.
 */
#include "data/DataRow.h"

#include "data/DataRowJson.h"

#include <fmt/core.h>

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hs {
namespace rowparse {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The second argument must already be lower case, since only the first is folded.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i]) return false;
    return true;
}

} // namespace

// Works in 64 bits and writes out only on success, so a failed cell leaves the caller's value
// alone.
bool ParseInt(std::string_view s, std::int32_t& out) {
    s = Trim(s);
    if (s.empty()) return false;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // The limit is one above INT32_MAX because the sign is not applied yet: "-2147483648" must
        // get through here, while "2147483648" is refused by the range check after the loop.
        if (v > 2147483648LL) return false;  // keeps the sum small; range checked below
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Unlike the number parsers this does not trim, so a cell with a space around the word fails.
bool ParseBool(std::string_view s, bool& out) {
    if (EqualsNoCase(s, "true")) { out = true; return true; }
    if (EqualsNoCase(s, "false")) { out = false; return true; }
    return false;
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    // from_chars takes no leading "+", so it is removed here. The test for "-" then stops "+-1"
    // from being read as -1.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    // Plain decimal only: no "inf", "nan" or hex forms that from_chars would take.
    const std::string_view body = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return false;
    for (char c : body)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole cell must be used up: for "1.5.2" from_chars stops at the second dot, and the end
    // check refuses the cell. A value outside the float range fails through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

} // namespace rowparse

// ---- text ----

TextRowReader::TextRowReader(std::string_view line) : m_line(line) {
    // One pass over the line noting every TAB until enough columns are known, sixteen
    // (or eight) bytes at a time: cells are short, so this beats a memchr call per cell.
    const char* p = line.data();
    const std::size_t n = line.size();
    // TABs are recorded only until 23 columns are closed; the code after the scans closes the one
    // still open, so the arrays of 24 are never overrun.
    constexpr int kLast = kMaxColumns - 1;
    std::size_t start = 0;
    auto tabAt = [&](std::size_t tab) {
        m_begin[m_count] = start;
        m_end[m_count] = tab;
        ++m_count;
        start = tab + 1;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i tabs = _mm_set1_epi8('\t');
    // Each of the three scans goes on from the i the one before it left, so TABs are found in line
    // order, which tabAt needs because each column starts just after the previous TAB.
    for (; i + 16 <= n && m_count < kLast; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tabs)));
        // The mask has one bit per byte, lowest for the first. mask &= mask - 1 drops the bit just
        // handled, so 0b10100 yields offsets 2 and 4.
        for (; mask && m_count < kLast; mask &= mask - 1) tabAt(i + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTabs = 0x0909090909090909ull;
    auto word = [&](std::size_t at, std::uint64_t w) {
        // A TAB becomes a zero byte here. Adding 0x7F to the low seven bits then sets the high bit
        // of other bytes and cannot carry into a neighbour: TAB gives 0x7F and is marked, while
        // "A" gives 0x48 + 0x7F = 0xC7 and is not. A mark in byte 2 is bit 23, and 23 >> 3 gives
        // back 2. Taking the lowest bit as the first character relies on little-endian loads.
        const std::uint64_t x = w ^ kTabs;
        // High bit of each byte that is exactly TAB, no false hits.
        for (std::uint64_t hit = ~(((x & kLow7) + kLow7) | x | kLow7); hit && m_count < kLast; hit &= hit - 1)
            tabAt(at + static_cast<std::size_t>(__builtin_ctzll(hit) >> 3));
    };
    for (; i + 8 <= n && m_count < kLast; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        word(i, w);
    }
    if (i < n && m_count < kLast) {
        std::uint64_t w = 0;  // bytes past the end read as 0, not TAB
        std::memcpy(&w, p + i, n - i);
        word(i, w);
    }
    // The rest of the line is the last column looked at.
    std::size_t stop = n;
    // Only a line with 23 closed columns can have a TAB left after start; the last column must end
    // there instead of swallowing the rest.
    if (m_count == kLast)
        if (const void* tab = std::memchr(p + start, '\t', n - start)) stop = static_cast<std::size_t>(static_cast<const char*>(tab) - p);
    // Runs for every line, so even an empty one has one column, and asking it for Id reports
    // column 1 as missing.
    m_begin[m_count] = start;
    m_end[m_count] = stop;
    ++m_count;
}

bool TextRowReader::Missing(const char* name, int column) {
    DataRowBase::SetParseError(fmt::format("Too few columns: the row has {0}, column {1} ({2}) is missing.", m_count, column, name));
    m_ok = false;
    return false;
}

void TextRowReader::Fail(const char* name, std::string_view value, const char* what) {
    // Keep the message short even for a huge cell.
    constexpr std::size_t kShown = 40;
    // The cut counts bytes and can split a UTF-8 character, which is why the text goes through
    // ToValidUtf8 before it enters the message.
    std::string shown(value.substr(0, kShown));
    if (value.size() > kShown) shown += "...";
    DataRowBase::SetParseError(fmt::format("Column {0} ({1}): '{2}' is not {3}.", m_column, name, ToValidUtf8(shown), what));
    m_ok = false;
}

void TextRowReader::Bool(const char* name, bool& out) {
    std::string_view v;
    if (!m_ok || !NextField(name, v)) return;
    if (!rowparse::ParseBool(v, out)) Fail(name, v, "True or False");
}

void TextRowReader::Float(const char* name, float& out) {
    std::string_view v;
    if (!m_ok || !NextField(name, v)) return;
    if (!rowparse::ParseFloat(v, out)) Fail(name, v, "a decimal number");
}

// ---- binary ----

void BinaryRowReader::Fail(const char* name, const char* what) {
    DataRowBase::SetParseError(fmt::format("Field {0}: {1}.", name, what));
    m_ok = false;
}

void BinaryRowReader::Int(const char* name, std::int32_t& out) {
    if (!m_ok) return;
    if (!Read7BitEncodedInt(m_bytes, m_end, m_pos, out)) Fail(name, "not a 7-bit encoded integer within the record");
}

void BinaryRowReader::Text(const char* name, std::string& out) {
    if (!m_ok) return;
    std::int32_t length = 0;
    if (!Read7BitEncodedInt(m_bytes, m_end, m_pos, length)) return Fail(name, "the text length is not a 7-bit encoded integer");
    // The length is compared with the bytes left instead of being added to the position, so a huge
    // stored length cannot overflow the sum.
    if (length < 0 || static_cast<std::size_t>(length) > m_end - m_pos) return Fail(name, "the text runs past the end of the record");
    const std::string_view raw(reinterpret_cast<const char*>(m_bytes + m_pos), static_cast<std::size_t>(length));
    if (IsValidUtf8(raw)) out.assign(raw.data(), raw.size());
    else out = ToValidUtf8(raw);
    // Steps by the stored byte count, not by out.size(), because repaired text may differ in
    // length and the next field would be read from the wrong place.
    m_pos += static_cast<std::size_t>(length);
}

void BinaryRowReader::Bool(const char* name, bool& out) {
    if (!m_ok) return;
    if (m_pos >= m_end) return Fail(name, "the record ends before this bool");
    out = m_bytes[m_pos++] != 0;
}

void BinaryRowReader::Float(const char* name, float& out) {
    if (!m_ok) return;
    if (m_end - m_pos < 4) return Fail(name, "the record ends before this float");
    const std::uint32_t bits = static_cast<std::uint32_t>(m_bytes[m_pos]) | static_cast<std::uint32_t>(m_bytes[m_pos + 1]) << 8 |
                               static_cast<std::uint32_t>(m_bytes[m_pos + 2]) << 16 | static_cast<std::uint32_t>(m_bytes[m_pos + 3]) << 24;
    std::memcpy(&out, &bits, 4);
    m_pos += 4;
}

void JsonRowWriter::Float(const char* name, float v) {
    // Through the float's own shortest text, so the dump shows what the table says.
    const std::string text = fmt::format("{}", v);
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc() && end == text.data() + text.size()) m_json[name] = d;
    else m_json[name] = nullptr;  // inf or nan from binary bytes
}

void BinaryRowWriter::Text(const char*, const std::string& v) {
    // The prefix counts bytes, not characters, as the reader expects.
    Write7BitEncodedInt(m_out, static_cast<std::int32_t>(v.size()));
    m_out += v;
}

void BinaryRowWriter::Float(const char*, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    // Lowest byte first whatever the machine's byte order: 1.0f has the bits 0x3F800000 and is
    // written as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) m_out += static_cast<char>(static_cast<std::uint8_t>(bits >> (8 * i)));
}

} // namespace hs
