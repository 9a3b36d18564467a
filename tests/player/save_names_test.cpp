// From typed slot names to file names: inside the data folder, never the slot list's
// file, one file per name even where case does not count, and back again.
#include "player_fixture.h"

#include "player/JsonForm.h"
#include "player/SaveFileNames.h"

#include <set>

namespace hs::test {
namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string StemOfSlot(std::string_view slot) { return SettingFileStem(SlotSettingName(slot)); }

// Guards against plain names being escaped for nothing, which makes the folder unreadable.
TEST(SaveFileNames, PlainNamesKeepTheirOwnFileName) {
    for (const char* name : {"小明", "小明2", "abc-1", "ゆき", "김민수", "迪丽热巴·迪力木拉提", "存档，一！", "1234567"}) {
        EXPECT_EQ(SlotSettingName(name), name);
        EXPECT_EQ(StemOfSlot(name), name);
    }
    EXPECT_EQ(SettingFileStem("ArchiveInfo"), "ArchiveInfo");
}

// The names players might type that a file system would take badly.
std::vector<std::string> HostileNames() {
    std::vector<std::string> names = {
        "/", "\\", "..", ".", "../ArchiveInfo", "a/../../b", "C:\\Windows\\x", "ArchiveInfo", "archiveinfo",
        "ARCHIVEINFO", "ArchiveInfo.json", "_61rchiveinfo", "CON", "con", "nul.txt", "COM1", "lpt9", "AUX.", "Preferences.prefs",
        std::string("tab\there"), std::string("nl\nhere"), std::string("\x01\x02\x7f"), std::string("nul\0inside", 10),
        "Ab", "aB", "ab", "AB", "ß", "SS", "É", "é", "Ａ", "ａ", "😀", "👩‍👩‍👧", "trailing space ", "trailing dot.",
        "%41", "A", "_41", "_", "%", "", " ", "~", "a~b", "*?<>|\":", "\xff\xfe", "名\xff",
        "か\xe3\x82\x99", "が",  // the same kana, decomposed and composed
        std::string(300, 'x'), std::string(300, 'X'), std::string(301, 'x'),
    };
    std::string longChinese;
    for (int i = 0; i < 100; ++i) longChinese += "龍";
    names.push_back(longChinese);
    names.push_back(longChinese + "1");
    return names;
}

// Guards against a name escaping the folder, landing on the list's file or a device,
// or growing past what file systems take.
TEST(SaveFileNames, EveryNameGivesOneSafeFileName) {
    for (const std::string& name : HostileNames()) {
        const std::string stem = StemOfSlot(name);
        SCOPED_TRACE(testing::PrintToString(name) + " -> " + stem);
        EXPECT_FALSE(stem.empty());
        EXPECT_EQ(stem.find_first_of(std::string("/\\:*?\"<>|.\0 ", 12)), std::string::npos);
        for (unsigned char c : stem) EXPECT_GE(c, 0x21);
        EXPECT_NE(Lower(stem), "archiveinfo");
        EXPECT_LE((stem + ".json.corrupt-20250101-000000-9999").size(), 255u);
        EXPECT_TRUE(IsValidUtf8(stem));
        const std::string lower = Lower(stem);
        for (const char* device : {"con", "prn", "aux", "nul", "com1", "lpt9"}) EXPECT_NE(lower, device);
    }
}

// Guards against two names sharing a file, also where the file system ignores case.
TEST(SaveFileNames, DistinctNamesNeverShareAFile) {
    std::set<std::string> seen;
    for (const std::string& name : HostileNames())
        EXPECT_TRUE(seen.insert(Lower(StemOfSlot(name))).second) << testing::PrintToString(name);
}

// Guards against file names that cannot be turned back into the slot they came from
// (the slot list is rebuilt from them when it is damaged).
TEST(SaveFileNames, FileNamesTurnBackIntoTheirNames) {
    for (const std::string& name : HostileNames()) {
        const std::string stem = StemOfSlot(name);
        const auto setting = SettingNameOfFileStem(stem);
        if (stem.find('~') != std::string::npos) {
            EXPECT_FALSE(setting.has_value()) << "long names are hashed, not reversible";
            continue;
        }
        ASSERT_TRUE(setting.has_value()) << stem;
        EXPECT_EQ(SlotNameOfSetting(*setting), name) << stem;
    }
    // Files that none of our names make are not taken for slots.
    for (const char* foreign : {"a b", "x%4", "x%zz", "%61", "_4A", "Upper"}) {
        const auto setting = SettingNameOfFileStem(foreign);
        EXPECT_FALSE(setting && SlotNameOfSetting(*setting)) << foreign;
    }
}

// Guards, in a running game, against any hostile name failing the whole round trip
// add → pick → save → restart → list → pick, or writing outside the data folder.
TEST_F(PlayerTest, HostileNamesRoundTripThroughAWholeGame) {
    const std::vector<std::string> names = HostileNames();
    Archive().LoadArchiveInfo();
    int points = 0;
    for (const std::string& raw : names) {
        if (!Archive().m_archiveInfo.AddNewArchive(raw)) {
            ADD_FAILURE() << "refused " << testing::PrintToString(raw);
            continue;
        }
        Archive().LoadPlayerInfo(raw);
        Player().TotalLovePoint = ++points;  // a mark of its own per slot
        ASSERT_TRUE(Archive().SavePlayerInfo());
    }

    MakeGame();
    Archive().LoadArchiveInfo();
    ASSERT_EQ(Archive().m_archiveInfo.Datas.Count(), names.size());
    points = 0;
    for (const auto& [key, header] : Archive().m_archiveInfo.Datas) {
        ++points;
        ASSERT_TRUE(header.Name.has_value());
        const std::string listed = *header.Name;  // what the slot screen shows and sends back
        const std::string expected = IsValidUtf8(names[points - 1]) ? names[points - 1] : ToValidUtf8(names[points - 1]);
        EXPECT_EQ(listed, expected);
        Archive().LoadPlayerInfo(listed);
        EXPECT_EQ(Player().TotalLovePoint, points) << testing::PrintToString(listed) << " reads its own file";
    }

    // One list file and one file per slot, all directly in the data folder.
    std::size_t files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(data_.Path())) {
        EXPECT_TRUE(e.is_regular_file()) << e.path();
        EXPECT_EQ(e.path().parent_path(), data_.Path()) << e.path();
        ++files;
    }
    EXPECT_EQ(files, names.size() + 1);
}

} // namespace
} // namespace hs::test
