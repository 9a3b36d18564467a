#pragma once
// The game's settings persistence: each object setting is its own JSON file
// "<data folder>/<stem>.json" (stem from SettingFileStem, so any name stays inside the
// folder), written durably on every SetObject and read afresh on every GetObject.
// Simple values go to the preference store, kept in "Preferences.prefs" beside them.
//
// A file that exists but cannot be used is never written over: an unreadable or
// unparsable one is moved aside ("<file>.corrupt-<time>") and reads as absent; one
// whose members partly had the wrong type reads with defaults for those, a copy of it
// as it was is kept aside, and the file is rewritten with what was read. Temporaries
// left by a write that was killed half-way are removed when the helper is made.
#include "platform/services/settings.h"

#include <string>
#include <string_view>

namespace hs {

class JsonFileSettingHelper final : public SettingHelperBase {
public:
    static constexpr std::string_view PreferencesFileName = "Preferences.prefs";

    explicit JsonFileSettingHelper(std::string persistentDataPath);
    ~JsonFileSettingHelper() override;

    std::string m_filePath;                   // the data folder followed by "/"
    std::string m_filePathSuffix = ".json";

    // The file that holds the object setting of this name.
    std::string FilePathOf(std::string_view settingName) const;
    PreferenceStore& Preferences() { return m_preferences; }

    int Count() const override { return -1; }
    bool Load() override { return true; }
    bool Save() override;
    std::optional<std::vector<std::string>> GetAllSettingNames() override;
    void GetAllSettingNames(std::vector<std::string>* results) override;
    bool HasSetting(std::string_view settingName) override;
    bool RemoveSetting(std::string_view settingName) override;
    void RemoveAllSettings() override;

    bool GetBool(std::string_view settingName) override;
    bool GetBool(std::string_view settingName, bool defaultValue) override;
    void SetBool(std::string_view settingName, bool value) override;
    int GetInt(std::string_view settingName) override;
    int GetInt(std::string_view settingName, int defaultValue) override;
    void SetInt(std::string_view settingName, int value) override;
    float GetFloat(std::string_view settingName) override;
    float GetFloat(std::string_view settingName, float defaultValue) override;
    void SetFloat(std::string_view settingName, float value) override;
    std::string GetString(std::string_view settingName) override;
    std::string GetString(std::string_view settingName, std::string_view defaultValue) override;
    void SetString(std::string_view settingName, std::string value) override;

    std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName) override;
    std::shared_ptr<void> GetObject(const ObjectType& type, std::string_view settingName,
                                    std::shared_ptr<void> defaultObj) override;
    bool SetObject(std::string_view settingName, const ObjectType& type, const void* obj) override;

    using SettingHelperBase::GetObject;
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

    // Where the last GetObject kept the file it could not fully use, or "".
    const std::string& LastKeptAside() const { return m_lastKeptAside; }

private:
    void RemoveLeftoverTemporaries();

    std::string m_lastKeptAside;

    PreferenceStore m_preferences;
};

} // namespace hs
