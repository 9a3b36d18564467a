// The JSON file settings helper, the preference store behind it, the settings store
// service and the durable file write under them.
#include "player_fixture.h"

#include "player/ArchiveInfo.h"
#include "player/JsonForm.h"

#include <csignal>
#include <sys/resource.h>

namespace hs::test {
namespace {

class SettingHelper : public ::testing::Test {
protected:
    Sandbox folder_{"settings"};
    JsonFileSettingHelper helper_{folder_.Str()};
    std::vector<std::string> Files() const { return FileNames(folder_.Path()); }
};

// Guards against the slot list being stored anywhere but ArchiveInfo.json, or
// HasSetting answering from anything but that file.
TEST_F(SettingHelper, ArchiveInfoLivesInArchiveInfoJson) {
    EXPECT_EQ(helper_.m_filePath, folder_.Str() + "/");
    EXPECT_EQ(helper_.m_filePathSuffix, ".json");
    EXPECT_FALSE(helper_.HasSetting("ArchiveInfo"));
    ArchiveInfo info;
    info.Datas.Add("a", ArchiveBaseInfo("a"));
    ASSERT_TRUE(helper_.SetObject("ArchiveInfo", info));
    EXPECT_EQ(Files(), std::vector<std::string>{"ArchiveInfo.json"});
    EXPECT_TRUE(helper_.HasSetting("ArchiveInfo"));
    EXPECT_EQ(ReadFile(folder_.File("ArchiveInfo.json")), ToJson(info)) << "one line, nothing around it";
    std::filesystem::remove(folder_.File("ArchiveInfo.json"));
    EXPECT_FALSE(helper_.HasSetting("ArchiveInfo"));
}

// Guards against Chinese names or values reaching the file as \u escapes, and against
// quotes and line breaks not surviving.
TEST_F(SettingHelper, ChineseQuotesAndLineBreaksRoundTripAsUtf8) {
    ArchiveInfo info;
    ArchiveBaseInfo h("小明的存档");
    h.SaveTime = "第\"一\"天\n晚上";
    info.Datas.Add("小明的存档", h);
    ASSERT_TRUE(helper_.SetObject("ArchiveInfo", info));
    const std::string file = ReadFile(folder_.File("ArchiveInfo.json"));
    EXPECT_NE(file.find("小明的存档"), std::string::npos);
    EXPECT_EQ(file.find("\\u"), std::string::npos);
    EXPECT_NE(file.substr(0, 3), "\xEF\xBB\xBF") << "no byte order mark";
    auto back = helper_.GetObject<ArchiveInfo>("ArchiveInfo");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, info);
}

// Guards against a file another editor saved with a byte order mark being refused.
TEST_F(SettingHelper, AByteOrderMarkIsHonoured) {
    WriteFile(folder_.File("ArchiveInfo.json"), "\xEF\xBB\xBF{\"Datas\":{\"甲\":{\"Name\":\"甲\",\"FilePath\":null,\"SaveTime\":\"x\"}}}");
    auto back = helper_.GetObject<ArchiveInfo>("ArchiveInfo");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Datas.ContainsKey("甲"));
    EXPECT_EQ(Files(), std::vector<std::string>{"ArchiveInfo.json"}) << "nothing kept aside";
}

// Guards against a missing file reading as an empty object instead of absent or the default.
TEST_F(SettingHelper, MissingFilesGiveNothingOrTheDefault) {
    LogCapture log;
    EXPECT_EQ(helper_.GetObject<ArchiveInfo>("nothing"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message.rfind("sr is null. ", 0), 0u) << log.Entries()[0].message;

    log.Clear();
    auto fallback = std::make_shared<ArchiveInfo>();
    fallback->Datas.Add("d", ArchiveBaseInfo("d"));
    EXPECT_EQ(helper_.GetObject<ArchiveInfo>("nothing", fallback), fallback);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(Files().empty());
}

// Guards against simple values leaking into object files, or object files being deleted
// through the preference side.
TEST_F(SettingHelper, SimpleValuesLiveInThePreferenceStoreOnly) {
    helper_.SetBool("music", true);
    EXPECT_FALSE(helper_.HasSetting("music"));
    EXPECT_TRUE(helper_.GetBool("music"));
    EXPECT_EQ(helper_.GetInt("music"), 1) << "a bool is the int 1";
    EXPECT_TRUE(helper_.GetBool("absent", true));
    EXPECT_FALSE(helper_.GetBool("absent"));
    helper_.SetInt("volume", 7);
    helper_.SetFloat("speed", 1.25f);
    helper_.SetString("nick", "小明\n");
    EXPECT_EQ(helper_.GetInt("volume"), 7);
    EXPECT_EQ(helper_.GetFloat("volume", 9.0f), 9.0f) << "another type reads as the default";
    EXPECT_EQ(helper_.GetFloat("speed"), 1.25f);
    EXPECT_EQ(helper_.GetString("nick"), "小明\n");
    EXPECT_EQ(helper_.GetString("absent"), "");
    EXPECT_EQ(helper_.GetInt("absent"), 0);
    EXPECT_EQ(helper_.GetFloat("absent"), 0.0f);

    ASSERT_TRUE(helper_.SetObject("ArchiveInfo", ArchiveInfo()));
    EXPECT_FALSE(helper_.RemoveSetting("ArchiveInfo"));
    EXPECT_TRUE(helper_.HasSetting("ArchiveInfo"));
    EXPECT_TRUE(helper_.RemoveSetting("volume"));
    EXPECT_FALSE(helper_.RemoveSetting("volume"));
    helper_.RemoveAllSettings();
    EXPECT_FALSE(helper_.GetBool("music"));
    EXPECT_TRUE(helper_.HasSetting("ArchiveInfo"));
    EXPECT_EQ(helper_.Count(), -1);
    EXPECT_TRUE(helper_.Load());
}

// Guards against preference values being lost between runs once saved.
TEST_F(SettingHelper, SavedPreferencesAreThereNextRun) {
    {
        JsonFileSettingHelper first(folder_.Str());
        first.SetInt("volume", 3);
        first.SetString("名字", "值");
        EXPECT_TRUE(first.Save());
        EXPECT_TRUE(std::filesystem::exists(folder_.File("Preferences.prefs")));
    }
    JsonFileSettingHelper second(folder_.Str());
    EXPECT_EQ(second.GetInt("volume"), 3);
    EXPECT_EQ(second.GetString("名字"), "值");
}

// Guards against an unreadable preference file crashing start-up or being written over.
TEST_F(SettingHelper, AnUnreadablePreferenceFileIsKeptAside) {
    WriteFile(folder_.File("Preferences.prefs"), "{\"volume\":");
    LogCapture log;
    JsonFileSettingHelper h(folder_.Str());
    EXPECT_EQ(h.GetInt("volume", -1), -1);
    EXPECT_TRUE(log.Contains("kept aside"));
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("Preferences.prefs.corrupt-", 0), 0u);
    EXPECT_EQ(ReadFile(folder_.File(files[0])), "{\"volume\":");
}

// Guards against temporaries of killed writes piling up, and against the clean-up
// touching anything that is not one of them.
TEST(SettingHelperStart, RemovesOnlyLeftoverTemporaries) {
    Sandbox folder{"settings"};
    for (const char* name : {"ArchiveInfo.json.tmp", "小明.json.tmp", "Preferences.prefs.tmp", "notes.tmp", "game.log", "a.json"})
        WriteFile(folder.File(name), "x");
    JsonFileSettingHelper helper(folder.Str());
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"a.json", "game.log", "notes.tmp"}));
}

// Guards against a partly readable file being copied aside again at every start.
TEST_F(SettingHelper, APartlyReadableFileIsCopiedAsideOnceAndRewritten) {
    const std::string bad = R"({"Datas":{"甲":{"Name":"甲","FilePath":7,"SaveTime":"t"}}})";
    WriteFile(folder_.File("ArchiveInfo.json"), bad);
    for (int start = 0; start < 2; ++start) {
        auto info = helper_.GetObject<ArchiveInfo>("ArchiveInfo");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Datas.Find("甲")->SaveTime, "t");
        EXPECT_FALSE(info->Datas.Find("甲")->FilePath.has_value());
    }
    const auto files = Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(ReadFile(folder_.File(files[1])), bad) << files[1];
    EXPECT_EQ(ReadFile(folder_.File("ArchiveInfo.json")), R"({"Datas":{"甲":{"Name":"甲","FilePath":null,"SaveTime":"t"}}})");
}

// Guards against listing names pretending to work, and a null list crashing.
TEST_F(SettingHelper, ListingNamesIsNotSupported) {
    LogCapture log;
    EXPECT_FALSE(helper_.GetAllSettingNames().has_value());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "GetAllSettingNames is not supported."));
    std::vector<std::string> names = {"x"};
    helper_.GetAllSettingNames(&names);
    EXPECT_TRUE(names.empty());
    log.Clear();
    helper_.GetAllSettingNames(nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Results is invalid."));
}

// Guards against a store without a helper crashing its callers.
TEST(SettingStoreService, WithoutAHelperEveryCallIsNeutral) {
    SettingStore store;
    LogCapture log;
    EXPECT_FALSE(store.HasSetting("a"));
    EXPECT_EQ(store.GetInt("a", 4), 4);
    EXPECT_EQ(store.GetObject<ArchiveInfo>("a"), nullptr);
    EXPECT_FALSE(store.SetObject("a", ArchiveInfo()));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Setting helper is invalid."));
}

// Guards against the store not passing the game's calls through to its helper.
TEST(SettingStoreService, ForwardsToItsHelper) {
    Sandbox folder{"settings"};
    SettingStore store(std::make_unique<JsonFileSettingHelper>(folder.Str()));
    ArchiveInfo info;
    info.Datas.Add("甲", ArchiveBaseInfo("甲"));
    ASSERT_TRUE(store.SetObject("ArchiveInfo", info));
    EXPECT_TRUE(store.HasSetting("ArchiveInfo"));
    EXPECT_EQ(*store.GetObject<ArchiveInfo>("ArchiveInfo"), info);
    EXPECT_EQ(store.Count(), -1);
}

// Guards against a failed write (here: the file size limit standing in for a full
// disk) tearing or losing the old file, or being reported as a success.
TEST_F(SettingHelper, AFailedWriteKeepsTheOldFileWhole) {
    ArchiveInfo small;
    small.Datas.Add("old", ArchiveBaseInfo("old"));
    ASSERT_TRUE(helper_.SetObject("ArchiveInfo", small));
    const std::string before = ReadFile(folder_.File("ArchiveInfo.json"));

    ArchiveInfo big;
    for (int i = 0; i < 200; ++i) big.Datas.Add("slot" + std::to_string(i), ArchiveBaseInfo("slot" + std::to_string(i)));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    tight.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    LogCapture log;
    const bool ok = helper_.SetObject("ArchiveInfo", big);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("cannot be saved"));
    EXPECT_EQ(ReadFile(folder_.File("ArchiveInfo.json")), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"ArchiveInfo.json"}) << "no temporary left behind";
}

// Guards against a write into a folder that is gone crashing or claiming success.
TEST(DurableWrite, FailsCleanlyWhenTheFolderIsMissing) {
    Sandbox folder{"settings"};
    std::string error;
    EXPECT_FALSE(WriteFileDurably(folder.File("no/such/dir/x.json"), "{}", &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
    EXPECT_TRUE(WriteFileDurably(folder.File("x.json"), "{}", &error)) << error;
    EXPECT_EQ(ReadFile(folder.File("x.json")), "{}");
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"x.json"});
}

} // namespace
} // namespace hs::test
