#pragma once
// Settings store: simple values and whole objects kept under setting names, with the
// persistence left to a pluggable helper (the game supplies one that keeps each
// object as its own JSON file). Also here: the key-value preference store that
// helpers keep simple values in, and the durable file write every saved file uses.
//
// Index: WriteFileDurably / ReadWholeFile · ObjectType · PreferenceStore ·
//        SettingHelperBase · SettingStore
#include "platform/app/engine_services.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hs {

// Replaces the file at `path` so that a crash, a kill or a full disk at any moment
// leaves either the old file or the new one, never a torn one: the bytes go to
// "<path>.tmp" in the same folder, are flushed to the device, the temporary is
// renamed over `path`, and the folder is flushed so the rename itself lasts.
// On failure the old file is untouched, the temporary is removed and `error` says
// why. Cost: one write, two device flushes, a rename. Never throws.
bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file. False (with `error`) when it cannot be opened or read, or
// when it is larger than maxBytes. Never throws.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                   std::size_t maxBytes = std::size_t{64} << 20);

// A file that could not be read is never overwritten: it is kept aside under
// "<path>.corrupt-<yyyymmdd-hhmmss>" (with "-<n>" when that is taken) for a person to
// look at. MoveFileAside renames it there; CopyFileAside leaves it in place and
// stores `bytes` (its content) there too. Both answer the aside path, or an empty
// text (logged) when that failed.
std::string MoveFileAside(const std::string& path);
std::string CopyFileAside(const std::string& path, std::string_view bytes);

// How one object type is made and turned into JSON text and back. The game supplies
// one for each type it stores (ObjectTypeOf<T> specialisations next to the type).
struct ObjectType {
    std::string_view Name;
    // A new object made with its no-argument construction.
    std::shared_ptr<void> (*Create)();
    // The object's JSON text, one line, UTF-8.
    std::string (*ToJson)(const void* obj);
    // The object a JSON text describes, or nullptr (logged) when the text is none.
    // `lossy` is set when some member had the wrong type and kept its default.
    std::shared_ptr<void> (*ToObject)(std::string_view text, bool& lossy);
};

template <class T>
const ObjectType& ObjectTypeOf();  // specialised for each stored type

// Typed values under string keys, kept in one JSON file of their own. Values live in
// memory; Save() writes them durably (and the store writes itself once more when it
// goes, if anything changed). A key holds one value of one type; reading it as
// another type gives the default. A file that cannot be read is kept aside as
// "<file>.corrupt-<time>" and the store starts empty.
class PreferenceStore {
public:
    explicit PreferenceStore(std::string filePath);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::string& FilePath() const { return m_path; }
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Count() const { return m_values.size(); }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    // Writes every value to the file; false (logged) when the write failed.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::string m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
};

// The persistence behind the settings store. Every operation takes the setting name
// as the game gave it. Failures are logged and answered with a neutral value.
class SettingHelperBase {
public:
    virtual ~SettingHelperBase();

    virtual int Count() const = 0;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    // Absent when the helper cannot list names.
    virtual std::optional<std::vector<std::string>> GetAllSettingNames() = 0;
    virtual void GetAllSettingNames(std::vector<std::string>* results) = 0;
    virtual bool HasSetting(std::string_view settingName) = 0;
    virtual bool RemoveSetting(std::string_view settingName) = 0;
    virtual void RemoveAllSettings() = 0;

    virtual bool GetBool(std::string_view settingName) = 0;
    virtual bool GetBool(std::string_view settingName, bool defaultValue) = 0;
    virtual void SetBool(std::string_view settingName, bool value) = 0;
    virtual int GetInt(std::string_view settingName) = 0;
    virtual int GetInt(std::string_view settingName, int defaultValue) = 0;
    virtual void SetInt(std::string_view settingName, int value) = 0;
    virtual float GetFloat(std::string_view settingName) = 0;
    virtual float GetFloat(std::string_view settingName, float defaultValue) = 0;
    virtual void SetFloat(std::string_view settingName, float value) = 0;
    virtual std::string GetString(std::string_view settingName) = 0;
    virtual std::string GetString(std::string_view settingName, std::string_view defaultValue) = 0;
    virtual void SetString(std::string_view settingName, std::string value) = 0;

    // nullptr when there is no such object (or it could not be read).
    virtual std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName) = 0;
    virtual std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName,
                                            std::shared_ptr<void> defaultObj) = 0;
    // False (logged) when the object could not be stored; what was stored before stays.
    virtual bool SetObject(std::string_view settingName, const ObjectType& type, const void* obj) = 0;
};

// The framework's settings service. With no helper set every call logs the error
// "Setting helper is invalid." and answers a neutral value.
class SettingStore : public Service {
public:
    explicit SettingStore(std::unique_ptr<SettingHelperBase> helper = nullptr);
    ~SettingStore() override;

    void SetSettingHelper(std::unique_ptr<SettingHelperBase> helper) { m_helper = std::move(helper); }
    SettingHelperBase* Helper() const { return m_helper.get(); }

    int Count() const;
    bool Load();
    bool Save();
    std::optional<std::vector<std::string>> GetAllSettingNames();
    void GetAllSettingNames(std::vector<std::string>* results);
    bool HasSetting(std::string_view settingName);
    bool RemoveSetting(std::string_view settingName);
    void RemoveAllSettings();

    bool GetBool(std::string_view settingName);
    bool GetBool(std::string_view settingName, bool defaultValue);
    void SetBool(std::string_view settingName, bool value);
    int GetInt(std::string_view settingName);
    int GetInt(std::string_view settingName, int defaultValue);
    void SetInt(std::string_view settingName, int value);
    float GetFloat(std::string_view settingName);
    float GetFloat(std::string_view settingName, float defaultValue);
    void SetFloat(std::string_view settingName, float value);
    std::string GetString(std::string_view settingName);
    std::string GetString(std::string_view settingName, std::string_view defaultValue);
    void SetString(std::string_view settingName, std::string value);

    std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName);
    std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName,
                                    std::shared_ptr<void> defaultObj);
    bool SetObject(std::string_view settingName, const ObjectType& type, const void* obj);

    template <class T>
    std::shared_ptr<T> GetObject(std::string_view settingName) {
        return std::static_pointer_cast<T>(GetObject(ObjectTypeOf<T>(), settingName));
    }
    template <class T>
    std::shared_ptr<T> GetObject(std::string_view settingName, std::shared_ptr<T> defaultObj) {
        return std::static_pointer_cast<T>(GetObject(ObjectTypeOf<T>(), settingName, std::move(defaultObj)));
    }
    template <class T>
    bool SetObject(std::string_view settingName, const T& obj) {
        return SetObject(settingName, ObjectTypeOf<T>(), &obj);
    }

private:
    bool Ready() const;
    std::unique_ptr<SettingHelperBase> m_helper;
};

} // namespace hs
