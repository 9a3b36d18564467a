// A slot list that cannot be used in any way, and slot files in the plain layout: no
// save is ever hidden from the list, lost, or written over.
#include "player_fixture.h"

#include "player/JsonForm.h"
#include "player/SaveFileNames.h"
#include "player/SaveNoticeEvent.h"
#include "player/SlotFiles.h"

#include <ostream>
#include <set>

namespace hs::test {
namespace {

std::string LongName() {
    std::string name;
    for (int i = 0; i < 80; ++i) name += "龍";  // 240 bytes: its file name is shortened
    return name;
}

// The slots of the fixture, each with a mark of its own in its file.
std::vector<std::string> SlotNames() { return {"小明", "Big Name", "a/b", "Alice", LongName(), LongName() + "2"}; }

struct DamagedList {
    const char* name;
    std::string bytes;
};
void PrintTo(const DamagedList& c, std::ostream* os) { *os << c.name; }

class DamagedSlotList : public PlayerTest, public ::testing::WithParamInterface<DamagedList> {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Archive().LoadArchiveInfo();
        int mark = 0;
        for (const std::string& name : SlotNames()) {
            ASSERT_TRUE(Archive().m_archiveInfo.AddNewArchive(name));
            Archive().LoadPlayerInfo(name);
            Player().TotalLovePoint = ++mark;
            ASSERT_TRUE(Archive().SavePlayerInfo());
        }
    }
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (const std::string& f : DataFiles())
            if (f.rfind("ArchiveInfo.json.corrupt-", 0) == 0) out.push_back(f);
        return out;
    }
    std::vector<SaveNoticeEvent> StartAndLoad() {
        MakeGame();
        std::vector<SaveNoticeEvent> notices;
        engine_->events.On<SaveNoticeEvent>([&](const void*, const SaveNoticeEvent& e) { notices.push_back(e); });
        Archive().LoadArchiveInfo();
        app_->Step();
        return notices;
    }
};

// Guards against a list of the wrong shape coming up empty (or with only part of the
// slots), with no copy kept, no log and no word to the player, and the next new slot
// then writing the other slots out of the list for good.
TEST_P(DamagedSlotList, EveryValidSlotFileComesBackWithItsExactName) {
    const DamagedList& c = GetParam();
    // A slot file copied over the list is a case of its own: it is made from a real slot.
    const std::string bytes = c.bytes == "<slot file>" ? ReadFile(DataFile("小明.json")) : c.bytes;
    ASSERT_FALSE(bytes.empty());
    WriteFile(DataFile("ArchiveInfo.json"), bytes);

    LogCapture log;
    const std::vector<SaveNoticeEvent> notices = StartAndLoad();
    std::set<std::string> listed;
    for (const auto& [key, header] : Archive().m_archiveInfo.Datas) {
        EXPECT_EQ(header.Name, key);
        EXPECT_TRUE(header.SaveTime.has_value());
        listed.insert(key);
    }
    const std::vector<std::string> names = SlotNames();
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
    EXPECT_TRUE(log.Contains("kept aside")) << "logged";
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_EQ(ReadFile(DataFile(Aside()[0])), bytes) << "the bad copy is kept byte for byte";
    ASSERT_EQ(notices.size(), 1u) << "the player is told once";
    EXPECT_EQ(notices[0].m_Kind, SaveNoticeKind::ListRebuilt);
    EXPECT_EQ(notices[0].m_Count, names.size());
    EXPECT_EQ(notices[0].m_KeptAside, Aside()[0]);

    // The rebuilt list is on disk: the next start is quiet and keeps no second copy, and
    // every listed slot still reads its own file.
    EXPECT_TRUE(StartAndLoad().empty());
    EXPECT_EQ(Aside().size(), 1u);
    EXPECT_EQ(Archive().m_archiveInfo.Datas.Count(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Archive().LoadPlayerInfo(names[i]);
        EXPECT_EQ(Player().TotalLovePoint, static_cast<int>(i) + 1) << names[i];
    }
    EXPECT_TRUE(Archive().m_archiveInfo.AddNewArchive("新的"));
    EXPECT_EQ(ToObject<ArchiveInfo>(ReadFile(DataFile("ArchiveInfo.json")))->Datas.Count(), names.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSlotList,
    ::testing::Values(DamagedList{"EmptyObject", "{}"},
                      DamagedList{"DatasNotAnObject", R"({"Datas":5})"},
                      DamagedList{"AnArray", "[1,2]"},
                      DamagedList{"ForeignMember", R"({"测试":5})"},
                      DamagedList{"ASlotFileCopiedOver", "<slot file>"},
                      DamagedList{"EntryWithoutAName", R"({"Datas":{"小明":{"FilePath":null,"SaveTime":"2025/1/1 0:00:00"}}})"},
                      DamagedList{"EntryNotAnObject", R"({"Datas":{"小明":5,"Alice":{"Name":"Alice","FilePath":null,"SaveTime":"2025/1/1 0:00:00"}}})"},
                      DamagedList{"Truncated", R"({"Datas":{"小明":)"},
                      DamagedList{"Blank", "  \n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a list that is gone (deleted, or never written after a first slot's
// file was) hiding every slot still on disk, and a new slot then writing them out of it.
TEST_F(DamagedSlotList, AMissingListIsFoundAgainFromTheSlotFiles) {
    ASSERT_TRUE(std::filesystem::remove(DataFile("ArchiveInfo.json")));
    LogCapture log;
    const std::vector<SaveNoticeEvent> notices = StartAndLoad();
    std::set<std::string> listed;
    for (const auto& [key, header] : Archive().m_archiveInfo.Datas) listed.insert(key);
    const std::vector<std::string> names = SlotNames();
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
    EXPECT_TRUE(log.Contains("The save slot list file is missing; the list was rebuilt: 6 slots, 6 found again from their files."));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].m_Kind, SaveNoticeKind::ListFound);
    EXPECT_EQ(notices[0].m_Count, names.size());
    EXPECT_TRUE(Aside().empty());
    EXPECT_TRUE(StartAndLoad().empty()) << "the found list is written";
    EXPECT_EQ(Archive().m_archiveInfo.Datas.Count(), names.size());
}

// Guards against names that file systems take badly (escaped, shortened, reserved) not
// coming back, or coming back changed, when the list is rebuilt from the files.
TEST_F(PlayerTest, HostileNamesComeBackFromTheirFilesAfterARebuild) {
    std::vector<std::string> names = {"", " ", "..", "CON", "ArchiveInfo", "archiveinfo", "Ab", "ab", "%41", "_41",
                                      "\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8C", "\xF0\x9F\x98\x80", "nl\nhere", "a~b",
                                      std::string(300, 'x'), std::string(300, 'X'), std::string(301, 'x')};
    Archive().LoadArchiveInfo();
    for (const std::string& name : names) {
        ASSERT_TRUE(Archive().m_archiveInfo.AddNewArchive(name)) << testing::PrintToString(name);
        Archive().LoadPlayerInfo(name);
    }
    WriteFile(DataFile("ArchiveInfo.json"), "{}");
    MakeGame();
    Archive().LoadArchiveInfo();
    std::set<std::string> listed;
    for (const auto& [key, header] : Archive().m_archiveInfo.Datas) listed.insert(key);
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
}

// Guards against the good entries of a damaged list losing their creation times.
TEST_F(PlayerTest, AGoodEntryOfADamagedListKeepsItsCreationTime) {
    Archive().LoadArchiveInfo();
    for (const char* name : {"甲", "乙"}) {
        Archive().m_archiveInfo.AddNewArchive(name);
        Archive().LoadPlayerInfo(name);
    }
    WriteFile(DataFile("ArchiveInfo.json"), R"({"Datas":{"甲":{"Name":"甲","FilePath":null,"SaveTime":"2001/2/3 4:05:06"},"乙":7}})");
    MakeGame();
    Archive().LoadArchiveInfo();
    ASSERT_EQ(Archive().m_archiveInfo.Datas.Count(), 2u);
    EXPECT_EQ(Archive().m_archiveInfo.Datas.Find("甲")->SaveTime, "2001/2/3 4:05:06");
    EXPECT_TRUE(Archive().m_archiveInfo.Datas.ContainsKey("乙"));
}

// Guards against a shortened file name losing its slot's name: the file keeps the name
// inside, where readers of the model skip it.
TEST_F(PlayerTest, ALongSlotNameLivesInsideItsFile) {
    const std::string name = LongName();
    ASSERT_TRUE(SlotNameIsHashed(name));
    Archive().LoadPlayerInfo(name);
    Archive().AddRole(2);
    const std::string file = DataFile(SettingFileStem(SlotSettingName(name)) + ".json");
    const auto j = nlohmann::json::parse(ReadFile(file));
    EXPECT_EQ(j["SlotName"], name);
    bool lossy = true;
    auto read = ToObject<PlayerInfo>(ReadFile(file), &lossy);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(*read, Player());
    // Short names need nothing more: their file is exactly the model.
    Archive().LoadPlayerInfo("short");
    EXPECT_EQ(ReadFile(DataFile("short.json")), ToJson(Player()));
}

// Guards against a plain-layout slot file ("Alice.json") being ignored and the slot
// starting anew, against it being written over, and against a name whose plain file
// would be another slot's file, or no safe file at all, reading it.
TEST_F(PlayerTest, APlainLayoutSlotFileIsReadAndLeftAsItIs) {
    PlayerInfo saved;
    saved.TotalLovePoint = 77;
    saved.GuideData.NewPlayerTag = true;
    const std::string plain = ToJson(saved);
    WriteFile(DataFile("Alice.json"), plain);
    WriteFile(DataFile("my save.json"), plain);
    Archive().LoadPlayerInfo("Alice");
    EXPECT_EQ(Player().TotalLovePoint, 77);
    Archive().AddRole(2);
    EXPECT_EQ(ReadFile(DataFile("Alice.json")), plain) << "the plain file stays as it is";
    EXPECT_EQ(ToObject<PlayerInfo>(ReadFile(DataFile("_41lice.json")))->TotalLovePoint, 82) << "saved under its own file";
    Archive().LoadPlayerInfo("Alice");
    EXPECT_EQ(Player().TotalLovePoint, 82) << "its own file wins from now on";
    Archive().LoadPlayerInfo("my save");
    EXPECT_EQ(Player().TotalLovePoint, 77);
    EXPECT_TRUE(std::filesystem::exists(DataFile("my_20save.json")));

    // "_41lice.json" is Alice's own file, not the plain file of a slot named "_41lice".
    Archive().LoadPlayerInfo("_41lice");
    EXPECT_EQ(Player().TotalLovePoint, 0);
    for (const char* unsafe : {"CON", "ArchiveInfo", " Alice", "Alice.", "a\\b"}) EXPECT_FALSE(IsPlainSlotFileName(unsafe)) << unsafe;
    EXPECT_TRUE(IsPlainSlotFileName("my save"));
    EXPECT_TRUE(IsPlainSlotFileName("星月"));
}

// Guards against a damaged plain file being moved or written over, or kept silent.
TEST_F(PlayerTest, ADamagedPlainLayoutFileStaysAndThePlayerIsTold) {
    WriteFile(DataFile("Bob.json"), "{not json");
    std::vector<SaveNoticeEvent> notices;
    engine_->events.On<SaveNoticeEvent>([&](const void*, const SaveNoticeEvent& e) { notices.push_back(e); });
    Archive().LoadPlayerInfo("Bob");
    app_->Step();
    EXPECT_EQ(ReadFile(DataFile("Bob.json")), "{not json");
    EXPECT_EQ(ToJson(Player()), ToJson(PlayerInfo()));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].m_Kind, SaveNoticeKind::SlotRestarted);
    EXPECT_EQ(notices[0].m_KeptAside, "Bob.json");
}

// Guards against a damaged slot file being dealt with in silence: started anew or read in
// part, the player hears which, once, with the name of the copy kept aside.
TEST_F(PlayerTest, ADamagedSlotFileIsToldOnceWithItsCopy) {
    std::vector<SaveNoticeEvent> notices;
    engine_->events.On<SaveNoticeEvent>([&](const void*, const SaveNoticeEvent& e) { notices.push_back(e); });
    WriteFile(DataFile("a.json"), "{\"TotalLovePoint\":");
    WriteFile(DataFile("b.json"), R"({"TotalLovePoint":42,"GuideData":{"NewPlayerTag":"yes"}})");
    Archive().LoadPlayerInfo("a");
    Archive().LoadPlayerInfo("b");
    Archive().LoadPlayerInfo("b");  // read cleanly now: nothing more to tell
    app_->Step();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].m_Kind, SaveNoticeKind::SlotRestarted);
    EXPECT_EQ(notices[0].m_SlotName, "a");
    EXPECT_EQ(notices[0].m_KeptAside.rfind("a.json.corrupt-", 0), 0u) << notices[0].m_KeptAside;
    EXPECT_TRUE(std::filesystem::exists(DataFile(notices[0].m_KeptAside)));
    EXPECT_EQ(notices[1].m_Kind, SaveNoticeKind::SlotMended);
    EXPECT_EQ(notices[1].m_KeptAside.rfind("b.json.corrupt-", 0), 0u) << notices[1].m_KeptAside;
    EXPECT_EQ(Player().TotalLovePoint, 42);
}

} // namespace
} // namespace hs::test
