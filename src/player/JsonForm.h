#pragma once
// The saved JSON form of the records: one object per record, members named and
// ordered like the fields (each record's Fields list), no whitespace, UTF-8 as it is
// (control characters stay escaped, so the text is always valid JSON). Reading
// matches members by exact name; missing members keep the no-argument defaults,
// unknown members are skipped, and a member of the wrong type keeps its default and
// is logged — reading never throws and never fails on content it can skip.
#include "player/OrderedDict.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hs {

enum class MiniGameType : std::int32_t;
enum class FightElementType : std::int32_t;

namespace jsonform {

using Json = nlohmann::ordered_json;

// Highest declared value of a stored enum; a saved value outside 0..max is refused.
template <class E> struct EnumMax;
template <> struct EnumMax<MiniGameType> { static constexpr std::int32_t value = 1; };
template <> struct EnumMax<FightElementType> { static constexpr std::int32_t value = 8; };

// Appends s as a JSON string: quote, backslash and control characters escaped, all
// else as it is. Text that is not UTF-8 is mended (U+FFFD) so the file stays JSON.
void WriteString(std::string& out, std::string_view s);
void WriteInt(std::string& out, std::int64_t v);

// What one read came across.
struct ReadContext {
    int problems = 0;
    std::vector<std::string_view> path;  // member names down to the current value
    void Problem(std::string_view what);
};

struct Probe {
    template <class T> void operator()(const char*, T&) {}
};
template <class T>
concept Record = requires(T& t, Probe& p) { T::Fields(t, p); };

template <class T, class = void> struct Codec;

template <class T>
void Write(std::string& out, const T& v) { Codec<T>::Write(out, v); }
// Answers false when the JSON value was refused (the target keeps what it had).
template <class T>
bool Read(const Json& j, T& v, ReadContext& ctx) { return Codec<T>::Read(j, v, ctx); }

class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}
    template <class T>
    void operator()(const char* name, const T& value) {
        if (!m_first) m_out += ',';
        m_first = false;
        m_out += '"';
        m_out += name;  // member names are plain ASCII
        m_out += "\":";
        Write(m_out, value);
    }

private:
    std::string& m_out;
    bool m_first = true;
};

class Reader {
public:
    Reader(const Json& obj, ReadContext& ctx) : m_obj(obj), m_ctx(ctx) {}
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = m_obj.find(name);
        if (it == m_obj.end()) return;
        m_ctx.path.push_back(name);
        Read(*it, field, m_ctx);
        m_ctx.path.pop_back();
    }

private:
    const Json& m_obj;
    ReadContext& m_ctx;
};

template <>
struct Codec<std::int32_t> {
    static void Write(std::string& out, std::int32_t v) { WriteInt(out, v); }
    static bool Read(const Json& j, std::int32_t& v, ReadContext& ctx);
};

template <>
struct Codec<bool> {
    static void Write(std::string& out, bool v) { out += v ? "true" : "false"; }
    static bool Read(const Json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean()) { ctx.Problem("not true or false"); return false; }
        v = j.get<bool>();
        return true;
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Write(std::string& out, E v) { WriteInt(out, static_cast<std::int64_t>(v)); }
    static bool Read(const Json& j, E& v, ReadContext& ctx) {
        std::int32_t n = 0;
        if (!Codec<std::int32_t>::Read(j, n, ctx)) return false;
        if (n < 0 || n > EnumMax<E>::value) { ctx.Problem("not a value of its kind"); return false; }
        v = static_cast<E>(n);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static void Write(std::string& out, const std::string& v) { WriteString(out, v); }
    static bool Read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) { ctx.Problem("not a text"); return false; }
        v = j.get_ref<const std::string&>();
        return true;
    }
};

// Absent texts and lists are null.
template <class T>
struct Codec<std::optional<T>> {
    static void Write(std::string& out, const std::optional<T>& v) {
        if (v) jsonform::Write(out, *v);
        else out += "null";
    }
    static bool Read(const Json& j, std::optional<T>& v, ReadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        T value{};
        if (!jsonform::Read(j, value, ctx)) return false;
        v = std::move(value);
        return true;
    }
};

// A list in the text replaces the one there whole; refused elements are left out.
template <class T>
struct Codec<std::vector<T>> {
    static void Write(std::string& out, const std::vector<T>& v) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            jsonform::Write(out, v[i]);
        }
        out += ']';
    }
    static bool Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
        if (!j.is_array()) { ctx.Problem("not a list"); return false; }
        std::vector<T> items;
        items.reserve(j.size());
        for (const Json& e : j) {
            T item{};
            if (jsonform::Read(e, item, ctx)) items.push_back(std::move(item));
        }
        v = std::move(items);
        return true;
    }
};

// A dictionary in the text replaces the one there whole, in the text's order.
template <class T>
struct Codec<OrderedDict<T>> {
    static void Write(std::string& out, const OrderedDict<T>& d) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : d) {
            if (!first) out += ',';
            first = false;
            WriteString(out, key);
            out += ':';
            jsonform::Write(out, value);
        }
        out += '}';
    }
    static bool Read(const Json& j, OrderedDict<T>& d, ReadContext& ctx) {
        if (!j.is_object()) { ctx.Problem("not an object"); return false; }
        OrderedDict<T> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            T item{};
            ctx.path.push_back(it.key());
            if (jsonform::Read(it.value(), item, ctx)) items.Set(it.key(), std::move(item));
            ctx.path.pop_back();
        }
        d = std::move(items);
        return true;
    }
};

// A nested record is made afresh with its no-argument construction, then filled.
template <Record T>
struct Codec<T> {
    static void Write(std::string& out, const T& r) {
        out += '{';
        Writer w(out);
        T::Fields(r, w);
        out += '}';
    }
    static bool Read(const Json& j, T& r, ReadContext& ctx) {
        if (!j.is_object()) { ctx.Problem("not an object"); return false; }
        T fresh{};
        Reader rd(j, ctx);
        T::Fields(fresh, rd);
        r = std::move(fresh);
        return true;
    }
};

// Parses text into a document; false (logged, naming `what`) when it is not JSON.
bool Parse(std::string_view text, Json& doc, std::string_view what);
void NotAnObject(std::string_view what);

} // namespace jsonform

// The JSON text of a record.
template <jsonform::Record T>
std::string ToJson(const T& obj) {
    std::string out;
    out.reserve(256);
    jsonform::Write(out, obj);
    return out;
}

// The record a JSON text describes: nullptr (logged) when the text is empty, not
// JSON, or not an object. `lossy` is set when members were refused and kept defaults.
template <jsonform::Record T>
std::shared_ptr<T> ToObject(std::string_view text, bool* lossy = nullptr, std::string_view typeName = "object") {
    if (lossy) *lossy = false;
    jsonform::Json doc;
    if (!jsonform::Parse(text, doc, typeName)) return nullptr;
    if (!doc.is_object()) {
        jsonform::NotAnObject(typeName);
        return nullptr;
    }
    // Filled in place: the root is made once, with its no-argument construction.
    auto obj = std::make_shared<T>();
    jsonform::ReadContext ctx;
    jsonform::Reader rd(doc, ctx);
    T::Fields(*obj, rd);
    if (lossy) *lossy = ctx.problems > 0;
    return obj;
}

} // namespace hs
