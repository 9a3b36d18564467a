/*
 * Holds the parts of the JSON form that are not templates, namely number and string writing, the
 * checked 32-bit read and the parse step. It then binds the saved records to ObjectTypes, through
 * which code that has only a void pointer can create, write and read them. Refused values go
 * through ReadContext::Problem, whose count ToObject turns into the lossy answer.
 */
#include "player/JsonForm.h"

#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "player/ArchiveInfo.h"
#include "player/PlayerInfo.h"

#include <fmt/format.h>

#include <limits>

namespace hs {
namespace jsonform {

void WriteInt(std::string& out, std::int64_t v) {
    fmt::format_int f(v);
    out.append(f.data(), f.size());
}

void WriteString(std::string& out, std::string_view s) {
    // Declared outside the if because s may go on viewing it until the end of the function.
    std::string mended;
    if (!IsValidUtf8(s)) {
        mended = ToValidUtf8(s);
        s = mended;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t run = 0;  // start of the bytes copied as they are
    // Plain bytes are copied in runs: for a"b the quote at 1 flushes a, run becomes 2, and the
    // last append adds b. The byte is unsigned so that UTF-8 bytes from 0x80 up do not compare
    // below 0x20.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Two digits are enough, since only codes below 0x20 come here; 0x1F ends in 001F.
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void ReadContext::Problem(std::string_view what) {
    // The count goes up before logging; a path of Datas, slot and Name is logged as
    // Datas.slot.Name.
    ++problems;
    std::string where;
    for (std::string_view p : path) {
        if (!where.empty()) where += '.';
        where += p;
    }
    Log::Warning("Saved member '{0}' is {1}; its default is kept.", where.empty() ? std::string("(root)") : where,
                 what);
}

bool Codec<std::int32_t>::Read(const Json& j, std::int32_t& v, ReadContext& ctx) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // is_number_integer is also true for unsigned values, so this test comes first. 2147483648
    // fails the limit and drops to the shared refusal at the end.
    if (j.is_number_unsigned()) {
        const auto n = j.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(hi)) { v = static_cast<std::int32_t>(n); return true; }
    } else if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if (n >= lo && n <= hi) { v = static_cast<std::int32_t>(n); return true; }
    } else if (j.is_number_float()) {
        // A writer that prints whole numbers as 3.0 still means 3.
        const double d = j.get<double>();
        // The range is checked before the cast, which is undefined for a double that does not fit;
        // 3.5 fails the trunc test.
        if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d <= hi) { v = static_cast<std::int32_t>(d); return true; }
    } else {
        ctx.Problem("not a number");
        return false;
    }
    ctx.Problem("not a 32-bit whole number");
    return false;
}

bool Parse(std::string_view text, Json& doc, std::string_view what) {
    try {
        doc = Json::parse(text.begin(), text.end(), nullptr, false);
    } catch (const std::exception& e) {
        Log::Error("Cannot convert JSON text to {0}: {1}", what, e.what());
        return false;
    }
    if (doc.is_discarded()) {
        Log::Error("Cannot convert JSON text to {0}: the text is not JSON ({1} bytes).", what, text.size());
        return false;
    }
    return true;
}

void NotAnObject(std::string_view what) {
    Log::Error("Cannot convert JSON text to {0}: the text is not a JSON object.", what);
}

template <class T>
std::shared_ptr<void> CreateErased() { return std::make_shared<T>(); }
// The caller must pass a pointer to this very T, because the cast from void is unchecked.
template <class T>
std::string ToJsonErased(const void* obj) { return ToJson(*static_cast<const T*>(obj)); }

} // namespace jsonform

// The static is made on the first call and then shared, so the reference stays valid and does not
// depend on initialization order between files.
#define HS_OBJECT_TYPE(T)                                                                          \
    template <>                                                                                    \
    const ObjectType& ObjectTypeOf<T>() {                                                          \
        static const ObjectType type{                                                              \
            #T, &jsonform::CreateErased<T>, &jsonform::ToJsonErased<T>,                            \
            [](std::string_view text, bool& lossy) -> std::shared_ptr<void> {                      \
                return ToObject<T>(text, &lossy, #T);                                              \
            }};                                                                                    \
        return type;                                                                               \
    }

// Each type listed needs a Fields list and a no-argument construction, as ToJson and ToObject
// accept only a Record and CreateErased passes no arguments.
HS_OBJECT_TYPE(MiniGameBase)
HS_OBJECT_TYPE(MiniGameData)
HS_OBJECT_TYPE(FightElement)
HS_OBJECT_TYPE(FightData)
HS_OBJECT_TYPE(RoleData)
HS_OBJECT_TYPE(StoryBase)
HS_OBJECT_TYPE(StoryData)
HS_OBJECT_TYPE(GuideData)
HS_OBJECT_TYPE(PlayerInfo)
HS_OBJECT_TYPE(ArchiveBaseInfo)
HS_OBJECT_TYPE(ArchiveInfo)

#undef HS_OBJECT_TYPE

} // namespace hs
