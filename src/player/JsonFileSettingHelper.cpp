/*
 * Stores each object setting as JSON text in its own file and passes simple values to
 * m_preferences. GetObject reads the text, hands it to the ObjectType for parsing and, if nothing
 * usable comes out, puts the file aside before answering null. SetObject goes the other way, from
 * object to text to file. The two meet when a read was lossy: GetObject then writes the result
 * back through SetObject. m_lastKeptAside is reset by each read from a file, so a caller must look
 * at it before the next one.
 */
#include "player/JsonFileSettingHelper.h"

#include "platform/core/log.h"
#include "player/SaveFileNames.h"

#include <filesystem>
#include <system_error>

namespace hs {
namespace fs = std::filesystem;

namespace {

// An empty folder becomes "./" because a bare "/" would mean the root directory; "save" becomes
// "save/", and "save/" stays as it is. File names can then be appended directly.
std::string WithSlash(std::string folder) {
    if (folder.empty()) return std::string("./");
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

// Going through char8_t tells the library that the bytes are UTF-8; on Windows a plain char string
// would be taken in the system's code page and non-ASCII names would go astray.
fs::path NativePath(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// The error_code overload keeps a missing or inaccessible path from throwing; both count as no
// file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(NativePath(path), ec);
}

// Only whitespace (or nothing) after an optional byte order mark.
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

} // namespace

// m_preferences builds its path from m_filePath, so m_filePath must stay declared ahead of it in
// the class: members are initialised in declaration order, whatever this list says.
JsonFileSettingHelper::JsonFileSettingHelper(std::string persistentDataPath)
    : m_filePath(WithSlash(std::move(persistentDataPath))),
      m_preferences(m_filePath + std::string(PreferencesFileName)) {
    RemoveLeftoverTemporaries();
}

// A write killed half-way leaves its temporary behind (the real file is whole); those
// are ours to remove. Nothing else in the folder is touched.
void JsonFileSettingHelper::RemoveLeftoverTemporaries() {
    std::error_code ec;
    const std::string prefsTmp = std::string(PreferencesFileName) + ".tmp";
    const std::string suffixTmp = m_filePathSuffix + ".tmp";
    // A folder that cannot be opened or listed further ends the loop through ec, without an
    // exception, so construction goes on.
    for (fs::directory_iterator it(NativePath(m_filePath), ec), end; !ec && it != end; it.increment(ec)) {
        const std::u8string u8 = it->path().filename().u8string();
        const std::string name(u8.begin(), u8.end());
        // The strict size test asks for at least one character before the suffix: with ".json.tmp"
        // (9 characters), "a.json.tmp" (10) matches at offset 1, while a file called just
        // ".json.tmp" is left alone.
        const bool ours = name == prefsTmp || (name.size() > suffixTmp.size() &&
                                               name.compare(name.size() - suffixTmp.size(), suffixTmp.size(), suffixTmp) == 0);
        // Kept apart from ec, so one file that cannot be removed does not stop the loop.
        std::error_code rc;
        if (ours && it->is_regular_file(rc)) fs::remove(it->path(), rc);
    }
}

JsonFileSettingHelper::~JsonFileSettingHelper() = default;

std::string JsonFileSettingHelper::FilePathOf(std::string_view settingName) const {
    return m_filePath + SettingFileStem(settingName) + m_filePathSuffix;
}

// Object settings reach their files inside SetObject, so only the preferences are left to write
// here.
bool JsonFileSettingHelper::Save() {
    m_preferences.Save();
    return true;
}

std::optional<std::vector<std::string>> JsonFileSettingHelper::GetAllSettingNames() {
    Log::Warning("GetAllSettingNames is not supported.");
    return std::nullopt;
}

void JsonFileSettingHelper::GetAllSettingNames(std::vector<std::string>* results) {
    if (!results) {
        Log::Error("Results is invalid.");
        return;
    }
    results->clear();
    Log::Warning("GetAllSettingNames is not supported.");
}

bool JsonFileSettingHelper::HasSetting(std::string_view settingName) { return IsFile(FilePathOf(settingName)); }

bool JsonFileSettingHelper::RemoveSetting(std::string_view settingName) {
    if (!m_preferences.HasKey(settingName)) return false;
    m_preferences.DeleteKey(settingName);
    return true;
}

void JsonFileSettingHelper::RemoveAllSettings() { m_preferences.DeleteAll(); }

// Truth values are kept as integers, 1 or 0 when written by SetBool; a read takes anything but 0
// as true.
bool JsonFileSettingHelper::GetBool(std::string_view n) { return m_preferences.GetInt(n, 0) != 0; }
bool JsonFileSettingHelper::GetBool(std::string_view n, bool d) { return m_preferences.GetInt(n, d ? 1 : 0) != 0; }
void JsonFileSettingHelper::SetBool(std::string_view n, bool v) { m_preferences.SetInt(n, v ? 1 : 0); }
int JsonFileSettingHelper::GetInt(std::string_view n) { return m_preferences.GetInt(n); }
int JsonFileSettingHelper::GetInt(std::string_view n, int d) { return m_preferences.GetInt(n, d); }
void JsonFileSettingHelper::SetInt(std::string_view n, int v) { m_preferences.SetInt(n, v); }
float JsonFileSettingHelper::GetFloat(std::string_view n) { return m_preferences.GetFloat(n); }
float JsonFileSettingHelper::GetFloat(std::string_view n, float d) { return m_preferences.GetFloat(n, d); }
void JsonFileSettingHelper::SetFloat(std::string_view n, float v) { m_preferences.SetFloat(n, v); }
std::string JsonFileSettingHelper::GetString(std::string_view n) { return m_preferences.GetString(n); }
std::string JsonFileSettingHelper::GetString(std::string_view n, std::string_view d) { return m_preferences.GetString(n, d); }
void JsonFileSettingHelper::SetString(std::string_view n, std::string v) { m_preferences.SetString(n, std::move(v)); }

std::shared_ptr<void> JsonFileSettingHelper::GetObject(const ObjectType& type, std::string_view settingName) {
    // Cleared first, so a path left by an earlier read is not taken for the outcome of this one.
    m_lastKeptAside.clear();
    const std::string path = FilePathOf(settingName);
    std::string text, error;
    if (!ReadWholeFile(path, text, &error)) {
        Log::Error("sr is null. {0}", error);
        // An existing file that cannot be read must not be written over later.
        if (IsFile(path)) m_lastKeptAside = MoveFileAside(path);
        return nullptr;
    }
    std::string_view body = text;
    // Only the view is shortened; text keeps the mark, so a copy made below from text still holds
    // the file's full content. A text under three bytes simply fails the comparison.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    if (IsBlank(body)) {
        Log::Error("Setting '{0}' has an empty file '{1}'.", settingName, path);
        m_lastKeptAside = MoveFileAside(path);
        return nullptr;
    }
    bool lossy = false;
    std::shared_ptr<void> obj;
    // A throwing conversion is turned into a null object, so it shares the path below with a
    // conversion that answers null: log, move aside, return nullptr.
    try {
        obj = type.ToObject(body, lossy);
    } catch (const std::exception& e) {
        Log::Error("Cannot convert JSON text to {0}: {1}", type.Name, e.what());
        obj = nullptr;
    }
    if (!obj) {
        Log::Error("Setting '{0}' cannot be read from '{1}'.", settingName, path);
        m_lastKeptAside = MoveFileAside(path);
        return nullptr;
    }
    if (lossy) {
        Log::Error("Setting '{0}' was read from '{1}' with some members at their defaults.", settingName, path);
        // With the original safe aside, the file takes what the game now holds, so the
        // next read is clean and the copy is not made again at every start.
        m_lastKeptAside = CopyFileAside(path, text);
        // Without a copy the file on disk is the sole original, so it is not rewritten. The object
        // is returned whether or not this write succeeds.
        if (!m_lastKeptAside.empty()) SetObject(settingName, type, obj.get());
    }
    return obj;
}

std::shared_ptr<void> JsonFileSettingHelper::GetObject(const ObjectType& type, std::string_view settingName,
                                                       std::shared_ptr<void> defaultObj) {
    // The default stands in for a missing file alone. A file that exists but proves unusable gives
    // nullptr, so callers that pass a default still have to test the result.
    if (!IsFile(FilePathOf(settingName))) return defaultObj;
    return GetObject(type, settingName);
}

bool JsonFileSettingHelper::SetObject(std::string_view settingName, const ObjectType& type, const void* obj) {
    if (!obj) {
        Log::Error("Setting '{0}' cannot be saved: there is no object.", settingName);
        return false;
    }
    std::string text;
    // The whole text is made before the file is touched, so an object that cannot be converted
    // leaves the stored one as it was.
    try {
        text = type.ToJson(obj);
    } catch (const std::exception& e) {
        Log::Error("Setting '{0}' cannot be converted to JSON: {1}", settingName, e.what());
        return false;
    }
    std::string error;
    if (!WriteFileDurably(FilePathOf(settingName), text, &error)) {
        Log::Error("Setting '{0}' cannot be saved: {1}", settingName, error);
        return false;
    }
    return true;
}

} // namespace hs
