#include "data/DataRow.h"

#include <fmt/format.h>

#include <charconv>
#include <cstring>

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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i]) return false;
    return true;
}

} // namespace

std::string_view StripQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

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
        if (v > 2147483648LL) return false;  // keeps the sum small; range checked below
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool ParseBool(std::string_view s, bool& out) {
    if (EqualsNoCase(s, "true")) { out = true; return true; }
    if (EqualsNoCase(s, "false")) { out = false; return true; }
    return false;
}

bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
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
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

} // namespace rowparse

// ---- text ----

bool TextRowReader::NextField(const char* name, std::string_view& out) {
    // Column 0 and column 2 are not fields: step over them.
    const int want = m_column < 0 ? 1 : (m_column == 1 ? 3 : m_column + 1);
    while (m_column < want) {
        if (m_end) {
            DataRowBase::SetParseError(fmt::format(
                "Too few columns: the row has {0}, column {1} ({2}) is missing.", m_column + 1, want, name));
            m_ok = false;
            return false;
        }
        const void* tab = std::memchr(m_line.data() + m_pos, '\t', m_line.size() - m_pos);
        const std::size_t stop = tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - m_line.data()) : m_line.size();
        out = m_line.substr(m_pos, stop - m_pos);
        if (tab) m_pos = stop + 1; else m_end = true;
        ++m_column;
    }
    out = rowparse::StripQuotes(out);
    return true;
}

void TextRowReader::Fail(const char* name, std::string_view value, const char* what) {
    // Keep the message short even for a huge cell.
    constexpr std::size_t kShown = 40;
    std::string shown(value.substr(0, kShown));
    if (value.size() > kShown) shown += "...";
    DataRowBase::SetParseError(fmt::format("Column {0} ({1}): '{2}' is not {3}.", m_column, name, ToValidUtf8(shown), what));
    m_ok = false;
}

void TextRowReader::Int(const char* name, std::int32_t& out) {
    std::string_view v;
    if (!m_ok || !NextField(name, v)) return;
    if (!rowparse::ParseInt(v, out)) Fail(name, v, "a 32-bit integer");
}

void TextRowReader::Text(const char* name, std::string& out) {
    std::string_view v;
    if (!m_ok || !NextField(name, v)) return;
    out.assign(v.data(), v.size());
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
    if (length < 0 || static_cast<std::size_t>(length) > m_end - m_pos) return Fail(name, "the text runs past the end of the record");
    const std::string_view raw(reinterpret_cast<const char*>(m_bytes + m_pos), static_cast<std::size_t>(length));
    if (IsValidUtf8(raw)) out.assign(raw.data(), raw.size());
    else out = ToValidUtf8(raw);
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
    Write7BitEncodedInt(m_out, static_cast<std::int32_t>(v.size()));
    m_out += v;
}

void BinaryRowWriter::Float(const char*, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) m_out += static_cast<char>(static_cast<std::uint8_t>(bits >> (8 * i)));
}

} // namespace hs
