/*
 * Turns slot names into file names and back, and recovers slots from the data folder and from a
 * damaged slot list. FindSlotFiles walks the folder and tries the stems in turn: a hashed stem
 * gets its name from inside the file, an escaped one is decoded, and another counts only if
 * IsPlainSlotFileName accepts it. SlotFileTextWithName writes the inner name that NameInside later
 * reads, so both depend on SlotNameMember. SlotListProblem works on text alone and touches no
 * file.
 */
#include "player/SlotFiles.h"

#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/settings.h"
#include "player/JsonFileSettingHelper.h"
#include "player/JsonForm.h"
#include "player/PlayerInfo.h"
#include "player/SaveFileNames.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace hs {
namespace fs = std::filesystem;

namespace {

// Going through char8_t makes std::filesystem read the bytes as UTF-8 on every platform; a plain
// char string would be taken in the native narrow encoding, which on Windows need not be UTF-8.
fs::path NativePath(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Only ASCII letters change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string_view WithoutBom(std::string_view text) {
    // substr shortens itself on text under three bytes, so short or empty input simply fails the
    // comparison.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The name kept inside a hashed slot file, if it is there and the file is its own.
std::optional<std::string> NameInside(const std::string& path, std::string_view stem) {
    std::string text;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the is_object
    // test below also turns away.
    const auto j = jsonform::Json::parse(WithoutBom(text), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(SlotNameMember);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    std::string name = it->get<std::string>();
    // A file copied under another name does not make that slot.
    if (SettingFileStem(SlotSettingName(name)) != stem) return std::nullopt;
    return name;
}

} // namespace

// The '~' in the stem is the mark of a hashed name; FindSlotFiles tests for the same character, so
// the two must change together.
bool SlotNameIsHashed(std::string_view slotName) {
    return SettingFileStem(SlotSettingName(slotName)).find('~') != std::string::npos;
}

std::string SlotFileTextWithName(const PlayerInfo& model, std::string_view slotName) {
    std::string text = ToJson(model);
    // The name is spliced in before the closing brace: {"a":1} becomes {"a":1,"SlotName":"x"}. The
    // comma relies on the model having written at least one member. Text that does not end in '}'
    // is returned as it is, without a name.
    if (text.empty() || text.back() != '}') return text;
    text.pop_back();
    text += ",\"";
    text += SlotNameMember;
    text += "\":";
    jsonform::WriteString(text, slotName);
    text += '}';
    return text;
}

bool IsPlainSlotFileName(std::string_view name) {
    // The 5 is the length of ".json", so a name may take at most 250 bytes (bytes, not characters)
    // of a 255-byte file name.
    if (name.empty() || name.size() + 5 > 255 || !IsValidUtf8(name)) return false;
    if (name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    // Windows drops trailing dots and spaces, and keeps device names whatever follows the dot.
    if (name.front() == ' ' || name.back() == ' ' || name.back() == '.') return false;
    // Only the part before the first dot counts: "CON.old" gives "con" and is refused, while
    // "console" passes.
    const std::string device = Lower(name.substr(0, name.find('.')));
    if (device == "con" || device == "prn" || device == "aux" || device == "nul") return false;
    // Exactly four characters are matched, so "com1" and "LPT9.x" are refused but "com10" is not.
    if (device.size() == 4 && (device.rfind("com", 0) == 0 || device.rfind("lpt", 0) == 0) && device[3] >= '0' &&
        device[3] <= '9')
        return false;
    // This stem belongs to the slot list. Case is ignored because some file systems treat names
    // differing only in case as one file.
    if (Lower(name) == "archiveinfo") return false;
    // The file of another slot (or of the list) under our own naming is not this slot's.
    if (const auto setting = SettingNameOfFileStem(name)) {
        if (Lower(*setting) == "archiveinfo") return false;
        if (const auto slot = SlotNameOfSetting(*setting); slot && *slot != name) return false;
    }
    if (name.find('~') != std::string_view::npos) return false;  // a hashed stem's mark
    return true;
}

std::string SlotListProblem(std::string_view text, std::vector<std::pair<std::string, ArchiveBaseInfo>>& kept) {
    // Cleared before any early return, so the caller never sees entries left from an earlier call.
    // A non-empty result can still come with usable entries in kept.
    kept.clear();
    const std::string_view body = WithoutBom(text);
    if (IsBlank(body)) return "is empty";
    const auto j = jsonform::Json::parse(body, nullptr, false);
    if (j.is_discarded()) return "is not JSON";
    if (!j.is_object()) return "is not a JSON object";
    const auto datas = j.find("Datas");
    if (datas == j.end()) return "has no Datas";
    if (!datas->is_object()) return "has a Datas that is not an object";
    std::string problem;
    for (const auto& [key, entry] : datas->items()) {
        const auto name = entry.is_object() ? entry.find("Name") : entry.end();
        // The is_object test must come first: entry.find was called only for objects, and the
        // short circuit keeps name from being used otherwise.
        if (!entry.is_object() || name == entry.end() || !name->is_string()) {
            // Only the first nameless entry is reported; the later ones are skipped as well, and
            // the loop goes on to save the rest.
            if (problem.empty()) problem = "has an entry '" + key + "' without a name";
            continue;
        }
        ArchiveBaseInfo header;
        header.Name = key;  // the key is the name everywhere
        if (const auto t = entry.find("SaveTime"); t != entry.end() && t->is_string()) header.SaveTime = t->get<std::string>();
        kept.emplace_back(key, std::move(header));
    }
    return problem;
}

std::vector<FoundSlot> FindSlotFiles(const JsonFileSettingHelper& files) {
    std::vector<FoundSlot> found;
    std::error_code ec;
    const std::string& suffix = files.m_filePathSuffix;
    // A folder that is missing or cannot be opened sets ec, so the loop does not run and the
    // result is empty.
    for (fs::directory_iterator it(NativePath(files.m_filePath), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::u8string u8 = it->path().filename().u8string();
        const std::string file(u8.begin(), u8.end());
        // The size test also drops a file called just like the suffix, whose stem would be empty.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const std::string stem = file.substr(0, file.size() - suffix.size());
        std::optional<std::string> slot;
        if (stem.find('~') != std::string::npos) {
            // Path and file name are joined without a separator, so m_filePath has to end in one.
            slot = NameInside(files.m_filePath + file, stem);
            if (!slot) Log::Warning("Slot file '{0}' has a shortened name and no name inside; it is not listed.", file);
        } else if (const auto setting = SettingNameOfFileStem(stem)) {
            if (*setting != "ArchiveInfo") slot = SlotNameOfSetting(*setting);
        }
        // Reached also when the stem decodes to a setting that is no slot; IsPlainSlotFileName
        // then refuses the slot list's own stem.
        if (!slot && stem.find('~') == std::string::npos && IsPlainSlotFileName(stem)) slot = stem;  // plain layout
        if (!slot) continue;
        // A separate error code keeps an unreadable time from ending the folder loop, which stops
        // on ec. Such a file is still listed, with time 0.
        std::error_code tc;
        const auto when = it->last_write_time(tc);
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
        // The web build's C++ library has no file_clock::to_sys: through the clocks' distance from now.
        const std::time_t t = tc ? std::time_t{0}
                                 : std::chrono::system_clock::to_time_t(
                                       std::chrono::system_clock::now() +
                                       std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                           when - std::filesystem::file_time_type::clock::now()));
#else
        const std::time_t t = tc ? std::time_t{0}
                                 : std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                                       std::chrono::file_clock::to_sys(when)));
#endif
        found.push_back({std::move(*slot), t});
    }
    // Times are whole seconds here, so ties are likely; the stable sort leaves them in the order
    // the folder gave them.
    std::stable_sort(found.begin(), found.end(), [](const FoundSlot& a, const FoundSlot& b) { return a.modified < b.modified; });
    return found;
}

} // namespace hs
