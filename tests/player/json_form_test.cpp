// Reading and writing the saved JSON form: members by exact name, defaults for what is
// missing or refused, texts that come back as they went in.
#include "player_fixture.h"

#include "player/ArchiveInfo.h"
#include "player/JsonForm.h"

#include <ostream>

namespace hs::test {
namespace {

using JsonForm = PlayerTest;

// Guards against missing members being zeroed instead of keeping the no-argument
// defaults, against unknown members failing the read, and against case-insensitive matching.
TEST_F(JsonForm, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
    bool lossy = true;
    auto p = ToObject<PlayerInfo>(R"({"TotalLovePoint":7,"Extra":{"x":[1,2]},"mainroleid":5,"GuideData":{"DiaryUnlock":true}})", &lossy);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(lossy);
    PlayerInfo expected;
    expected.TotalLovePoint = 7;
    expected.GuideData.DiaryUnlock = true;
    EXPECT_EQ(*p, expected);
    EXPECT_EQ(p->MainRoleId, 1) << "member names match by exact case";
}

// Guards against a dictionary or list in the text being merged into the default one.
TEST_F(JsonForm, DictionariesAndListsInTheTextReplaceTheDefaultsWhole) {
    auto f = ToObject<FightData>(R"({"FightElements":{"Water":{"Level":3,"ElementType":1,"CurValue":4,"MaxValue":300,"Unlocked":1}}})");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->FightElements.Count(), 1u);
    EXPECT_EQ(f->Element(FightElementType::Water)->Level, 3);
    EXPECT_EQ(f->Element(FightElementType::Fire), nullptr);

    auto p = ToObject<PlayerInfo>(R"({"RoleModels":[]})");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->RoleModels.empty());

    // Entries keep the text's order, not a sorted one.
    auto a = ToObject<ArchiveInfo>(R"({"Datas":{"z":{"Name":"z"},"a":{"Name":"a"},"m":{"Name":"m"}}})");
    ASSERT_NE(a, nullptr);
    std::vector<std::string> keys;
    for (auto& [k, v] : a->Datas) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
}

// Guards against a member of the wrong type crashing the read, being half-taken, or
// passing unnoticed (the caller keeps the file aside when the read was lossy).
struct WrongTypeCase {
    const char* name;
    const char* json;
    std::function<bool(const PlayerInfo&)> keptDefault;
};
void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }
class WrongTypes : public PlayerTest, public ::testing::WithParamInterface<WrongTypeCase> {};

TEST_P(WrongTypes, KeepTheDefaultAndAreLogged) {
    LogCapture log;
    bool lossy = false;
    auto p = ToObject<PlayerInfo>(GetParam().json, &lossy);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(lossy);
    EXPECT_TRUE(GetParam().keptDefault(*p));
    EXPECT_TRUE(log.Contains("its default is kept")) << "the refused member is logged";
    EXPECT_EQ(p->TotalLovePoint, 9) << "members next to the refused one are still read";
}

const FightElement& Fire(const PlayerInfo& p) { return *p.FightData.Element(FightElementType::Fire); }

INSTANTIATE_TEST_SUITE_P(Cases, WrongTypes,
    ::testing::Values(
        WrongTypeCase{"TextForInt", R"({"TotalLovePoint":9,"MainRoleId":"1"})", [](const PlayerInfo& p) { return p.MainRoleId == 1; }},
        WrongTypeCase{"BoolForInt", R"({"TotalLovePoint":9,"MainRoleId":true})", [](const PlayerInfo& p) { return p.MainRoleId == 1; }},
        WrongTypeCase{"IntTooLarge", R"({"TotalLovePoint":9,"MainRoleId":4294967296})", [](const PlayerInfo& p) { return p.MainRoleId == 1; }},
        WrongTypeCase{"IntWithFraction", R"({"TotalLovePoint":9,"MainRoleId":2.5})", [](const PlayerInfo& p) { return p.MainRoleId == 1; }},
        WrongTypeCase{"IntForBool", R"({"TotalLovePoint":9,"GuideData":{"NewPlayerTag":1}})", [](const PlayerInfo& p) { return !p.GuideData.NewPlayerTag; }},
        WrongTypeCase{"EnumOutOfRange", R"({"TotalLovePoint":9,"FightData":{"FightElements":{"Fire":{"Level":2,"ElementType":42}}}})",
                      [](const PlayerInfo& p) { return Fire(p).ElementType == FightElementType::Fire && Fire(p).Level == 2; }},
        WrongTypeCase{"NumberForText", R"({"TotalLovePoint":9,"RoleModels":[{"Id":2,"Name":5}]})",
                      [](const PlayerInfo& p) { return p.RoleModels.size() == 1 && !p.RoleModels[0].Name && p.RoleModels[0].Id == 2; }},
        WrongTypeCase{"ObjectForList", R"({"TotalLovePoint":9,"RoleModels":{"Id":2}})",
                      [](const PlayerInfo& p) { return p.RoleModels.size() == 1 && p.RoleModels[0].Id == 1; }},
        WrongTypeCase{"ListForRecord", R"({"TotalLovePoint":9,"StoryData":[1,2,3]})", [](const PlayerInfo& p) { return p.StoryData == StoryData(); }},
        WrongTypeCase{"NullForDictionary", R"({"TotalLovePoint":9,"MiniGameData":{"Datas":null}})",
                      [](const PlayerInfo& p) { return p.MiniGameData == MiniGameData(); }},
        WrongTypeCase{"TextInPhotoList", R"({"TotalLovePoint":9,"RoleModels":[{"Id":1,"LovePhotoBgs":["a",3,"b"]}]})",
                      [](const PlayerInfo& p) { return p.RoleModels[0].LovePhotoBgs == std::vector<std::string>{"a", "b"}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the text rewrite eating a stored "\u" sequence, control characters
// making the file invalid JSON, and non-ASCII text being escaped.
TEST_F(JsonForm, TextsComeBackExactlyAndNonAsciiIsStoredAsItIs) {
    const std::vector<std::string> texts = {
        R"(C:\users\name)", R"(\u0041 stays six characters)", R"(\U00e9 and \\u1234)", "say \"hi\"",
        "two\nlines\r\n\ttab", std::string("nul\0byte", 8), "\x01\x1f\x7f", "小明🌸のかな", "/slash/ and </script>",
    };
    for (const std::string& t : texts) {
        ArchiveInfo info;
        ArchiveBaseInfo header;
        header.Name = t;
        header.SaveTime = t;
        info.Datas.Add(t, header);
        const std::string json = ToJson(info);
        EXPECT_TRUE(nlohmann::json::accept(json)) << json;
        bool lossy = true;
        auto back = ToObject<ArchiveInfo>(json, &lossy);
        ASSERT_NE(back, nullptr) << json;
        EXPECT_FALSE(lossy);
        EXPECT_EQ(*back, info) << json;
    }
    ArchiveInfo cn;
    cn.Datas.Add("小明🌸", ArchiveBaseInfo("小明🌸"));
    const std::string json = ToJson(cn);
    EXPECT_NE(json.find("\"小明🌸\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\\u"), std::string::npos) << json;
}

// Guards against text that is not UTF-8 producing a file no JSON reader accepts.
TEST_F(JsonForm, TextThatIsNotUtf8IsMendedSoTheFileStaysJson) {
    RoleData role;
    role.Name = std::string("bad\xff\xfe" "end");
    const std::string json = ToJson(role);
    ASSERT_TRUE(nlohmann::json::accept(json)) << json;
    auto back = ToObject<RoleData>(json);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "bad\xEF\xBF\xBD\xEF\xBF\xBD" "end");
}

// Guards against unreadable texts crashing or being taken for an empty record.
TEST_F(JsonForm, TextsThatAreNoObjectGiveNothingAndAreLogged) {
    for (const char* text : {"", "   ", "{\"TotalLovePoint\":", "[]", "42", "null", "{\"a\":1}}"}) {
        LogCapture log;
        EXPECT_EQ(ToObject<PlayerInfo>(text), nullptr) << text;
        EXPECT_TRUE(log.Contains("Cannot convert JSON text")) << text;
    }
}

// Guards against rejecting whole numbers another writer printed with a fraction part.
TEST_F(JsonForm, WholeNumbersWrittenWithAFractionAreRead) {
    bool lossy = true;
    auto p = ToObject<PlayerInfo>(R"({"TotalLovePoint":12.0,"MainRoleId":-0.0})", &lossy);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(p->TotalLovePoint, 12);
    EXPECT_EQ(p->MainRoleId, 0);
}

} // namespace
} // namespace hs::test
