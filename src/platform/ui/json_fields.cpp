/*
 * Copies single fields of a JSON object into variables that already hold their defaults. Each
 * reader looks its key up and returns silently when it is absent; a value of the wrong kind is
 * logged through one shared message form, with `where` naming the object. ParseColor does no
 * logging, so it also serves callers that want just a yes or no.
 */
#include "platform/ui/json_fields.h"

#include "platform/core/log.h"
#include "platform/ui/style.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace hs::fields {

namespace {
void Bad(std::string_view where, const char* key, const char* want) {
    Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, key, want);
}
} // namespace

void ReadFloat(const nlohmann::json& j, const char* key, float& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number()) out = it->get<float>();
    else Bad(where, key, "a number");
}

// Takes JSON integers only, so 3.0 is refused. The value is read as long long and range-checked
// before the cast, which would otherwise change it; the lowest one accepted is -2147483647.
void ReadInt(const nlohmann::json& j, const char* key, int& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v >= -2147483647LL && v <= 2147483647LL) { out = static_cast<int>(v); return; }
    }
    Bad(where, key, "a whole number");
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Bad(where, key, "true or false");
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else Bad(where, key, "a text");
}

// Adds to what `out` already holds, so a caller that wants the list replaced must clear it first.
// Entries that are not texts are skipped without a log line.
void ReadStrings(const nlohmann::json& j, const char* key, std::vector<std::string>& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) {
        Bad(where, key, "a list of texts");
        return;
    }
    for (const auto& p : *it)
        if (p.is_string()) out.push_back(p.get<std::string>());
}

void ReadVec2(const nlohmann::json& j, const char* key, Vec2& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else Bad(where, key, "a pair of numbers");
}

bool ParseColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            const std::size_t n = s.size() - 1;
            if (n != 6 && n != 8) return false;
            // The cast matters: isxdigit is undefined for negative values, which a plain char can
            // have for non-ASCII bytes.
            for (std::size_t i = 1; i < s.size(); ++i)
                if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
            out = Color::FromHex(s.c_str());
            return true;
        }
        return style::ByName(s, out);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha stays 1 when only three numbers are given. `out` is written after all entries
        // pass, so a bad one leaves no half-set colour; the values are not clamped here.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[i] = v[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void ReadColor(const nlohmann::json& j, const char* key, Color& out, std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!ParseColor(*it, out)) Bad(where, key, "a colour");
}

// Matches the exact spelling, case included, and gives the position: with {"left", "right"},
// "right" sets 1. Callers cast that to their enum, so the order of names is part of the contract.
// A value that is not a text ends in the same warning.
void ReadEnum(const nlohmann::json& j, const char* key, int& out, std::initializer_list<const char*> names,
              std::string_view where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        int i = 0;
        for (const char* n : names) {
            if (s == n) { out = i; return; }
            ++i;
        }
    }
    std::string list;
    for (const char* n : names) { if (!list.empty()) list += ", "; list += n; }
    Log::Warning("{0}: field '{1}' is not one of {2}; the default is kept.", where, key, list);
}

} // namespace hs::fields
