// Save slots: the slot list and the slot files, across restarts and damaged files.
#include "player_fixture.h"

#include "player/JsonForm.h"
#include "player/SaveFileNames.h"

#include <ostream>


namespace hs::test {
namespace {

// "yyyy/M/d H:mm:ss": runs of digits with these separators, minutes and seconds two digits.
bool LooksLikeSaveTime(const std::string& s) {
    const char* seps = "// ::";
    std::size_t i = 0;
    for (int field = 0; field < 6; ++field) {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        const std::size_t digits = i - start;
        if (digits == 0 || (field == 0 && digits != 4) || (field >= 4 && digits != 2) || digits > 4) return false;
        if (field < 5) {
            if (i >= s.size() || s[i] != seps[field]) return false;
            ++i;
        }
    }
    return i == s.size();
}

using Archives = PlayerTest;

// Guards against the first start writing files before the player has added anything.
TEST_F(Archives, FirstStartHasNoSlotsAndWritesNothing) {
    Archive().LoadArchiveInfo();
    EXPECT_TRUE(Archive().m_archiveInfo.Datas.Empty());
    app_->Step(3);
    engine_.reset();  // and not on the way out either
    EXPECT_TRUE(DataFiles().empty());
}

// Guards against adding a slot making its model file, or picking it not making one.
TEST_F(Archives, AddingWritesTheListAndPickingWritesTheSlot) {
    Archive().LoadArchiveInfo();
    EXPECT_TRUE(Archive().m_archiveInfo.AddNewArchive("S"));
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"ArchiveInfo.json"});
    auto list = ToObject<ArchiveInfo>(ReadFile(DataFile("ArchiveInfo.json")));
    ASSERT_NE(list, nullptr);
    const ArchiveBaseInfo* s = list->Datas.Find("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "S");
    EXPECT_FALSE(s->FilePath.has_value());
    ASSERT_TRUE(s->SaveTime.has_value());
    EXPECT_TRUE(LooksLikeSaveTime(*s->SaveTime)) << *s->SaveTime;
    EXPECT_NE(ReadFile(DataFile("ArchiveInfo.json")).find(R"("FilePath":null)"), std::string::npos);

    const std::string setting = ArchiveComponent::PlayerSettingName("S");
    Archive().LoadPlayerInfo("S");
    EXPECT_EQ(DataFiles().size(), 2u);
    EXPECT_EQ(ReadFile(DataFile(SettingFileStem(setting) + ".json")), ToJson(PlayerInfo()));
    EXPECT_EQ(Archive().m_playerKey, "S");
    EXPECT_EQ(Archive().m_story_model, &Player().StoryData);
    EXPECT_EQ(Archive().m_fight_data, &Player().FightData);
}

// Guards against a refused name touching the list or its file.
TEST_F(Archives, ATakenNameIsRefusedAndWritesNothing) {
    Archive().LoadArchiveInfo();
    ASSERT_TRUE(Archive().m_archiveInfo.AddNewArchive("小明"));
    const std::string before = ReadFile(DataFile("ArchiveInfo.json"));
    const auto stamp = std::filesystem::last_write_time(DataFile("ArchiveInfo.json"));
    const auto list = Archive().m_archiveInfo;
    EXPECT_FALSE(Archive().m_archiveInfo.AddNewArchive("小明"));
    EXPECT_EQ(Archive().m_archiveInfo, list);
    EXPECT_EQ(ReadFile(DataFile("ArchiveInfo.json")), before);
    EXPECT_EQ(std::filesystem::last_write_time(DataFile("ArchiveInfo.json")), stamp);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"ArchiveInfo.json"});
}

// Guards against picking a slot again reading stale memory instead of its file, or a
// restart losing the story position and levels.
TEST_F(Archives, PickingAgainAfterARestartReadsWhatWasLastSaved) {
    Archive().LoadArchiveInfo();
    Archive().m_archiveInfo.AddNewArchive("小明");
    Archive().LoadPlayerInfo("小明");
    Archive().SetNew();
    Archive().m_story_model->DoChapter(StoryBase(1, 10001, 10001002));
    Archive().AddFightExp("Fire", 25);
    Archive().LevelUpUpdate();
    const PlayerInfo saved = Player();

    MakeGame();
    Archive().LoadArchiveInfo();
    ASSERT_TRUE(Archive().m_archiveInfo.Datas.ContainsKey("小明"));
    Archive().LoadPlayerInfo("小明");
    EXPECT_EQ(Player(), saved);
    EXPECT_EQ(Archive().GetGoingStory(), StoryBase(1, 10001, 10001002));
    EXPECT_EQ(Player().FightData.Element(FightElementType::Fire)->Level, 2);

    // Picking the slot again in the same run reads the file, not the model in memory.
    Player().TotalLovePoint = 999;
    Archive().LoadPlayerInfo("小明");
    EXPECT_EQ(Player().TotalLovePoint, saved.TotalLovePoint);
}

// Guards against changes to one slot reaching another slot's file.
TEST_F(Archives, TwoSlotsNeverTouchEachOthersFile) {
    Archive().LoadArchiveInfo();
    Archive().m_archiveInfo.AddNewArchive("a");
    Archive().m_archiveInfo.AddNewArchive("A");
    Archive().LoadPlayerInfo("A");
    Archive().AddRole(2);
    const std::string fileA = ReadFile(DataFile(SettingFileStem(ArchiveComponent::PlayerSettingName("A")) + ".json"));
    Archive().LoadPlayerInfo("a");
    const std::string fileAAfterPick = ReadFile(DataFile(SettingFileStem(ArchiveComponent::PlayerSettingName("A")) + ".json"));
    Archive().AddFightExp("Wind", 3);
    Archive().SetNew();
    Archive().LinkGameComplate();
    EXPECT_EQ(ReadFile(DataFile(SettingFileStem(ArchiveComponent::PlayerSettingName("A")) + ".json")), fileA);
    EXPECT_EQ(fileAAfterPick, fileA);
    EXPECT_EQ(ReadFile(DataFile("a.json")), ToJson(Player()));
    EXPECT_EQ(DataFiles().size(), 3u);
}

// Guards against slot names reaching the list file as \u escapes.
TEST_F(Archives, ChineseSlotNamesAreStoredAsUtf8) {
    Archive().LoadArchiveInfo();
    Archive().m_archiveInfo.AddNewArchive("小明的冒险");
    const std::string file = ReadFile(DataFile("ArchiveInfo.json"));
    EXPECT_NE(file.find("\"小明的冒险\":{\"Name\":\"小明的冒险\""), std::string::npos) << file;
    EXPECT_EQ(file.find("\\u"), std::string::npos);
    Archive().LoadPlayerInfo("小明的冒险");
    EXPECT_TRUE(std::filesystem::exists(DataFile("小明的冒险.json")));
}

// Guards against a damaged slot file crashing the game, being written over, or its
// damage going unreported.
struct DamagedSave {
    const char* name;
    std::string bytes;
    bool readsPartly;  // wrong types inside a good file: kept as far as it goes
};
void PrintTo(const DamagedSave& c, std::ostream* os) { *os << c.name; }
class DamagedSlot : public PlayerTest, public ::testing::WithParamInterface<DamagedSave> {};

TEST_P(DamagedSlot, IsKeptAsideLoggedAndTheGameGoesOn) {
    const DamagedSave& c = GetParam();
    const std::string good = ToJson(PlayerInfo());
    WriteFile(DataFile("s.json"), c.bytes);
    LogCapture log;
    Archive().LoadPlayerInfo("s");
    ASSERT_TRUE(Archive().HasPlayer());
    EXPECT_FALSE(log.Entries().empty());
    bool loggedError = false;
    for (const LogEntry& e : log.Entries()) loggedError = loggedError || e.level == LogLevel::Error;
    EXPECT_TRUE(loggedError);

    std::vector<std::string> aside;
    for (const std::string& f : DataFiles())
        if (f.rfind("s.json.corrupt-", 0) == 0) aside.push_back(f);
    ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept aside";
    EXPECT_EQ(ReadFile(DataFile(aside[0])), c.bytes) << "exactly as it was";

    // The slot goes on with a file of its own that reads cleanly.
    bool lossy = true;
    auto now = ToObject<PlayerInfo>(ReadFile(DataFile("s.json")), &lossy);
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(*now, Player());
    if (c.readsPartly) EXPECT_EQ(Player().TotalLovePoint, 42) << "the readable part is kept";
    else EXPECT_EQ(ToJson(Player()), good) << "a new player";

    Archive().AddRole(2);  // and goes on saving
    EXPECT_EQ(ReadFile(DataFile("s.json")), ToJson(Player()));
}

// A save cut off mid-write, as a torn write would leave it.
const char* const kTruncated =
    R"({"MiniGameData":{"Datas":{"LinkGame":{"Type":0,"Count":0},"BubbleGame":{"Type":1,"Count":0}},"AllCompleteCount":0},"RoleModels":[{"Id":1,"LoveLev)";

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSlot,
    ::testing::Values(DamagedSave{"Truncated", kTruncated, false},
                      DamagedSave{"Empty", "", false},
                      DamagedSave{"NotJson", "this is not a save \xff\xfe", false},
                      DamagedSave{"NotAnObject", "[1,2,3]", false},
                      DamagedSave{"BadUtf8InAText", "{\"TotalLovePoint\":3,\"RoleModels\":[{\"Name\":\"\xc3\x28\"}]}", false},
                      DamagedSave{"WrongTypes", R"({"TotalLovePoint":42,"StoryData":"chapter 3","GuideData":{"NewPlayerTag":"yes"}})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a damaged slot list hiding every slot: it is kept aside and the list
// is rebuilt from the slot files that are there.
TEST_F(Archives, ADamagedSlotListIsRebuiltFromTheSlotFiles) {
    Archive().LoadArchiveInfo();
    for (const char* name : {"小明", "Big Name", "a/b"}) {
        Archive().m_archiveInfo.AddNewArchive(name);
        Archive().LoadPlayerInfo(name);
    }
    Archive().AddRole(2);
    WriteFile(DataFile("ArchiveInfo.json"), "{\"Datas\":{\"小明\":");

    MakeGame();
    LogCapture log;
    Archive().LoadArchiveInfo();
    std::vector<std::string> names;
    for (auto& [key, header] : Archive().m_archiveInfo.Datas) {
        names.push_back(key);
        EXPECT_EQ(header.Name, key);
        EXPECT_TRUE(header.SaveTime.has_value());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Big Name", "a/b", "小明"}));
    EXPECT_TRUE(log.Contains("kept aside"));
    // The rebuilt list is written, and the old one is still there to look at.
    EXPECT_EQ(*ToObject<ArchiveInfo>(ReadFile(DataFile("ArchiveInfo.json"))), Archive().m_archiveInfo);
    int aside = 0;
    for (const std::string& f : DataFiles()) aside += f.rfind("ArchiveInfo.json.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    Archive().LoadPlayerInfo("a/b");
    EXPECT_EQ(Player().RoleModels.size(), 2u) << "the slot's own file is found again";
}

// Guards against a slot header whose name disagrees with its key sending the game to
// another slot's file.
TEST_F(Archives, AHeaderNameThatDisagreesWithItsKeyTakesTheKey) {
    WriteFile(DataFile("ArchiveInfo.json"), R"({"Datas":{"甲":{"Name":"乙","FilePath":null,"SaveTime":"2025/1/1 0:00:00"}}})");
    Archive().LoadArchiveInfo();
    EXPECT_EQ(Archive().m_archiveInfo.Datas.Find("甲")->Name, "甲");
}

// Guards against a taken-name check that lets through a name differing only in invalid bytes.
TEST_F(Archives, NamesThatAreNotUtf8AreMendedBeforeTheyAreKept) {
    Archive().LoadArchiveInfo();
    EXPECT_TRUE(Archive().m_archiveInfo.AddNewArchive("名\xff"));
    EXPECT_TRUE(Archive().m_archiveInfo.Datas.ContainsKey("名\xEF\xBF\xBD"));
    EXPECT_FALSE(Archive().m_archiveInfo.AddNewArchive("名\xfe")) << "mends to the same name";
    MakeGame();
    Archive().LoadArchiveInfo();
    EXPECT_TRUE(Archive().m_archiveInfo.Datas.ContainsKey("名\xEF\xBF\xBD"));
}

// Guards against the creation time text taking another form than the culture's general one.
TEST(SaveTime, IsShortDateSpaceLongTime) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FormatSaveTime(1741338303), "2025/3/7 9:05:03");
    EXPECT_EQ(FormatSaveTime(1766102399), "2025/12/18 23:59:59");
    EXPECT_TRUE(LooksLikeSaveTime(FormatSaveTime(1741338303)));
    EXPECT_FALSE(LooksLikeSaveTime("2025-3-7 9:05:03"));
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

} // namespace
} // namespace hs::test
