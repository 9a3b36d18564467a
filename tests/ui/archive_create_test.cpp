// The new-slot form: which names it takes, what it says about the others, and that a
// refused name leaves the slot list and its file alone.
#include "login_fixture.h"

#include "platform/ui/input_field.h"
#include "shell/GameEvents.h"
#include "ui/ArchiveCreateUILogic.h"
#include "ui/ArchiveUILogic.h"

#include <ostream>

using namespace hs;
using namespace hs::test::meta;

namespace {

struct ArchiveCreate : MetaScreensTest {
    ArchiveCreateUILogic* form = nullptr;
    int added = 0;
    void SetUp() override {
        MetaScreensTest::SetUp();
        engine->events.On<ArchiveAddEvent>([this](const void*, const ArchiveAddEvent&) { ++added; });
        form = Open<ArchiveCreateUILogic>(UIFormId::ArchiveCreateUI);
        ASSERT_NE(form, nullptr);
    }
    // Types into the field through the pointer and the keyboard, then presses enter.
    void Submit(const std::string& text) {
        Click(form->NickInput());
        form->NickInput()->SetText("");
        if (!text.empty()) Type(text);
        Click(form->EnterButton());
        app->Step();
    }
    bool TipsShown() const { return form->TipsText()->gameObject().ActiveSelf(); }
};

struct NameCase {
    const char* name;
    std::string typed;
    bool accepted;
    const char* tips;  // when refused
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

struct CreateNames : ArchiveCreate, ::testing::WithParamInterface<NameCase> {};

} // namespace

// Guards against refusing names the game allows (Chinese, symbols, names that look like
// paths or the slot list's own file) or taking the empty one, also when only spaces
// were typed (names are kept trimmed).
TEST_P(CreateNames, TakesEveryNameButTheEmptyOne) {
    const NameCase& c = GetParam();
    Submit(c.typed);
    if (c.accepted) {
        EXPECT_FALSE(HasForm(UIFormId::ArchiveCreateUI));
        EXPECT_TRUE(archive->m_archiveInfo.Datas.ContainsKey(c.typed));
        EXPECT_EQ(added, 1);
        EXPECT_NE(test::ReadFile(DataFile("ArchiveInfo.json")).find("\"Datas\""), std::string::npos);
    } else {
        EXPECT_TRUE(HasForm(UIFormId::ArchiveCreateUI));
        EXPECT_TRUE(TipsShown());
        EXPECT_EQ(form->TipsText()->Text(), c.tips);
        EXPECT_EQ(added, 0);
        EXPECT_FALSE(fs::exists(DataFile("ArchiveInfo.json")));
    }
    EXPECT_EQ(Played("ui_confirm"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateNames,
    ::testing::Values(NameCase{"Empty", "", false, ArchiveCreateUILogic::EmptyNameTips},
                      NameCase{"OnlySpaces", "   ", false, ArchiveCreateUILogic::EmptyNameTips},
                      NameCase{"OnlyIdeographicSpaces", "\xE3\x80\x80\xE3\x80\x80", false, ArchiveCreateUILogic::EmptyNameTips},
                      NameCase{"Chinese", "小星的冒险", true, nullptr},
                      NameCase{"PathLike", "../存档/x", true, nullptr},
                      NameCase{"TheListsOwnName", "ArchiveInfo", true, nullptr},
                      NameCase{"DeviceName", "CON", true, nullptr},
                      NameCase{"Quotes", "\"a\\b\"", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a duplicate being added, written, or announced; the form must stay.
TEST_F(ArchiveCreate, AnExistingNameIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("小星"));
    const std::string before = test::ReadFile(DataFile("ArchiveInfo.json"));
    const auto when = fs::last_write_time(DataFile("ArchiveInfo.json"));
    Submit("小星");
    EXPECT_TRUE(HasForm(UIFormId::ArchiveCreateUI));
    EXPECT_TRUE(TipsShown());
    EXPECT_EQ(form->TipsText()->Text(), ArchiveCreateUILogic::ExistNameTips);
    EXPECT_EQ(archive->m_archiveInfo.Datas.Count(), 1u);
    EXPECT_EQ(test::ReadFile(DataFile("ArchiveInfo.json")), before);
    EXPECT_EQ(fs::last_write_time(DataFile("ArchiveInfo.json")), when);
    EXPECT_EQ(added, 0);
}

// Guards against names that look the same making two slots that look identical in the
// list: outer spaces and the two Unicode forms of a letter are one name, and a slot kept
// from before (stored as it was typed then) keeps its name and its file.
TEST_F(ArchiveCreate, LookAlikeNamesAreOneName) {
    Submit("星月   ");
    ASSERT_FALSE(HasForm(UIFormId::ArchiveCreateUI));
    EXPECT_TRUE(archive->m_archiveInfo.Datas.ContainsKey("星月")) << "kept trimmed";
    const std::string decomposed = "e\xCC\x81" "cole", composed = "\xC3\xA9" "cole";
    // An older slot, written before names were kept composed.
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive(decomposed));
    const std::string listBefore = test::ReadFile(DataFile("ArchiveInfo.json"));

    for (const std::string& typed : {std::string("星月"), std::string("\xE3\x80\x80星月"), composed, " " + decomposed}) {
        form = Open<ArchiveCreateUILogic>(UIFormId::ArchiveCreateUI);
        ASSERT_NE(form, nullptr);
        Submit(typed);
        EXPECT_TRUE(HasForm(UIFormId::ArchiveCreateUI)) << testing::PrintToString(typed);
        EXPECT_EQ(form->TipsText()->Text(), ArchiveCreateUILogic::ExistNameTips);
        Click(form->CancelButton());
    }
    EXPECT_EQ(archive->m_archiveInfo.Datas.Count(), 2u);
    EXPECT_EQ(test::ReadFile(DataFile("ArchiveInfo.json")), listBefore);
    EXPECT_TRUE(archive->m_archiveInfo.Datas.ContainsKey(decomposed)) << "the older slot keeps its name";

    // A decomposed name typed now is kept composed, and that is the name its file takes.
    form = Open<ArchiveCreateUILogic>(UIFormId::ArchiveCreateUI);
    Submit("Zoe\xCC\x88");
    EXPECT_TRUE(archive->m_archiveInfo.Datas.ContainsKey("Zo\xC3\xAB"));
}

// Guards against names longer than a list entry can show getting in.
TEST_F(ArchiveCreate, AnOverLongNameIsCutAtTheFieldsLimit) {
    const int limit = form->NickInput()->characterLimit;
    ASSERT_GT(limit, 0);
    Submit("一二三四五六七八九十一二三四五六七八九十");
    std::string expected;
    for (int i = 0; i < limit; ++i) expected += std::string("一二三四五六七八九十").substr(static_cast<std::size_t>(i % 10) * 3, 3);
    EXPECT_TRUE(archive->m_archiveInfo.Datas.ContainsKey(expected));
}

// Guards against a pooled form coming back blank, or with only half of its last state.
TEST_F(ArchiveCreate, ReopenedAfterARefusalShowsTheOldInputAndHint) {
    Submit("");
    ASSERT_TRUE(TipsShown());
    Click(form->NickInput());
    Type("旧名字");
    Click(form->CancelButton());
    EXPECT_FALSE(HasForm(UIFormId::ArchiveCreateUI));
    app->Step();
    EXPECT_EQ(Played("ui_close"), 1);
    ASSERT_EQ(Open<ArchiveCreateUILogic>(UIFormId::ArchiveCreateUI), form);
    EXPECT_EQ(form->NickInput()->Text(), "旧名字");
    EXPECT_TRUE(TipsShown());
    EXPECT_EQ(form->TipsText()->Text(), ArchiveCreateUILogic::EmptyNameTips);
    EXPECT_TRUE(archive->m_archiveInfo.Datas.Empty());
}

// Guards against an odd name reaching the slot list's file or a file outside the data
// folder once the slot is played.
TEST_F(ArchiveCreate, OddNamesPlayedKeepTheirFilesInsideTheDataFolder) {
    for (const char* name : {"ArchiveInfo", "../../escape", "a/b"}) {
        ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive(name));
        archive->LoadPlayerInfo(name);
        ASSERT_TRUE(archive->HasPlayer());
    }
    ArchiveComponent fresh(*engine);
    fresh.LoadArchiveInfo();
    EXPECT_EQ(fresh.m_archiveInfo.Datas.Count(), 3u) << "the slot list's file is still the list";
    for (const auto& e : fs::directory_iterator(root)) EXPECT_TRUE(e.path().filename() == "data" || e.path().filename() == "Assets") << e.path();
}
