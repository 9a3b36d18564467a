#pragma once
// Row parsing shared by every DR* type.
//
// A row type lists its columns once, in order, in a static Columns(row, visitor):
//     v.Int("Id", r.m_Id); v.Text("AssetName", r.m_AssetName); ...
// and DataRow<Self> turns that list into the text parse (column 1 = Id, column 2
// skipped, then columns 3, 4, ...), the binary parse, the binary writer and the
// JSON dump, so the four can never disagree about the order.
//
// Text values: every column loses its leading and trailing '"'; int is decimal 32-bit
// with optional sign and surrounding white space; bool is true/false in any case;
// float is decimal with '.'; text is the column as it stands. Binary values: 7-bit
// ints, 7-bit length + UTF-8 bytes, one byte bool, 4-byte little-endian float.
#include "platform/services/data_table_store.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace hs {

namespace rowparse {

// Leading and trailing '"' removed, nothing else.
inline std::string_view StripQuotes(std::string_view s) {
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}
bool ParseInt(std::string_view s, std::int32_t& out);
bool ParseBool(std::string_view s, bool& out);
bool ParseFloat(std::string_view s, float& out);

} // namespace rowparse

// Walks one text line column by column; the first failure sticks and says why.
class TextRowReader {
public:
    // More than any row type has; columns past these are never looked at.
    static constexpr int kMaxColumns = 24;

    explicit TextRowReader(std::string_view line);

    void Int(const char* name, std::int32_t& out) {
        std::string_view v;
        if (m_ok && NextField(name, v) && !rowparse::ParseInt(v, out)) Fail(name, v, "a 32-bit integer");
    }
    void Text(const char* name, std::string& out) {
        std::string_view v;
        if (m_ok && NextField(name, v)) out.assign(v.data(), v.size());
    }
    void Bool(const char* name, bool& out);
    void Float(const char* name, float& out);
    bool Ok() const { return m_ok; }

private:
    // The next field's column, quotes stripped; false (with the error set) when missing.
    // Inline: it runs once per cell of every table.
    bool NextField(const char* name, std::string_view& out) {
        // Column 0 and column 2 are not fields: step over them.
        const int want = m_column < 0 ? 1 : (m_column == 1 ? 3 : m_column + 1);
        if (want >= m_count) return Missing(name, want);
        m_column = want;
        out = rowparse::StripQuotes(std::string_view(m_line.data() + m_begin[want], m_end[want] - m_begin[want]));
        return true;
    }
    bool Missing(const char* name, int column);
    void Fail(const char* name, std::string_view value, const char* what);

    std::string_view m_line;
    std::size_t m_begin[kMaxColumns];
    std::size_t m_end[kMaxColumns];
    int m_count = 0;     // columns found
    int m_column = -1;   // column of the last field read
    bool m_ok = true;
};

// Reads one binary record at bytes[start, start + length); never past its end.
class BinaryRowReader {
public:
    BinaryRowReader(const std::uint8_t* bytes, std::size_t start, std::size_t length)
        : m_bytes(bytes), m_pos(start), m_end(start + length) {}

    void Int(const char* name, std::int32_t& out);
    void Text(const char* name, std::string& out);
    void Bool(const char* name, bool& out);
    void Float(const char* name, float& out);
    bool Ok() const { return m_ok; }

private:
    void Fail(const char* name, const char* what);

    const std::uint8_t* m_bytes;
    std::size_t m_pos;
    std::size_t m_end;
    bool m_ok = true;
};

// Writes the binary form of a row (without the record length).
class BinaryRowWriter {
public:
    void Int(const char*, std::int32_t v) { Write7BitEncodedInt(m_out, v); }
    void Text(const char*, const std::string& v);
    void Bool(const char*, bool v) { m_out += static_cast<char>(v ? 1 : 0); }
    void Float(const char*, float v);
    std::string& Bytes() { return m_out; }

private:
    std::string m_out;
};

template <class Self>
class DataRow : public DataRowBase {
public:
    int Id() const final { return m_Id; }

    bool ParseDataRow(std::string_view row) final {
        TextRowReader r(row);
        Self::Columns(self(), r);
        return r.Ok() && self().AfterParse();
    }
    bool ParseDataRow(const std::uint8_t* bytes, std::size_t start, std::size_t length) final {
        BinaryRowReader r(bytes, start, length);
        Self::Columns(self(), r);
        return r.Ok() && self().AfterParse();
    }

    // The binary record body of this row (what ParseDataRow(bytes, ...) reads back).
    std::string ToBytes() const {
        BinaryRowWriter w;
        Self::Columns(static_cast<const Self&>(*this), w);
        return std::move(w.Bytes());
    }
    // Defined in data/DataRowJson.h, so only the table dump pays for the JSON header.
    nlohmann::ordered_json ToJson() const;

    // Values computed from the columns, after a successful parse (row types may hide these).
    bool AfterParse() { return true; }
    void AddDerivedJson(nlohmann::ordered_json&) const {}

protected:
    std::int32_t m_Id = 0;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace hs
