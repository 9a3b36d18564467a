// The player hears about the saves through the game's own confirmation dialog: a slot
// list rebuilt at start, a save that fails and then works again, a damaged slot started
// anew. Each is told once, when a screen is up, and never comes back by itself.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/label.h"
#include "player/ArchiveComponent.h"
#include "player/JsonForm.h"
#include "scenario/game_run.h"
#include "shell/DialogForm.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/Procedures.h"
#include "shell/SaveNoticeDialogs.h"
#include "shell/UIExtension.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

struct SaveNotices : GameRunTest<> {
    SaveNotices() : GameRunTest("save-notices") {}
    LogCapture log;

    void SetUp() override {}  // each test writes its files first, then starts
    void Write(const std::string& file, const std::string& bytes) { WriteFile(dir / file, bytes); }
    std::string Read(const std::string& file) { return ReadFile(dir / file); }
    std::size_t OpenDialogs() { return GameEntry::UI()->GetUIForms("Assets/Res/UI/UIForms/DialogForm.json").size(); }
    DialogForm* Dialog() { return dynamic_cast<DialogForm*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::DialogForm)); }
    // Waits for the one notice dialog and answers its message, then confirms it by pointer.
    std::string ReadAndConfirm() {
        if (!run->App().UpdateUntil(120, [&] { return Dialog() != nullptr; })) return "(no dialog)";
        run->App().Step(2);
        EXPECT_EQ(OpenDialogs(), 1u);
        EXPECT_EQ(Dialog()->TitleText()->Text(), SaveNoticeDialogs::Title);
        const std::string message = Dialog()->MessageText()->Text();
        Step("click DialogForm/Panel/Mode1/ConfirmButton");
        Step("frames 2");
        EXPECT_EQ(OpenDialogs(), 0u);
        return message;
    }
    bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Guards against a rebuilt slot list going unmentioned, being mentioned before any screen
// is up (answered unseen), or coming back after the player has read it.
TEST_F(SaveNotices, ARebuiltSlotListIsToldOnceAtTheLoginScreen) {
    Write("星月.json", ToJson(PlayerInfo()));
    Write("ArchiveInfo.json", R"({"Datas":5})");
    Start();
    Step("until-visible LoginUI/Enter 10");
    const std::string message = ReadAndConfirm();
    EXPECT_TRUE(Contains(message, "存档列表文件损坏了，已根据存档文件重新整理出 1 个存档。")) << message;
    EXPECT_TRUE(Contains(message, "ArchiveInfo.json.corrupt-")) << message;
    Step("wait 2");
    EXPECT_EQ(OpenDialogs(), 0u) << "told once";
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/AddBtn 2");
    EXPECT_TRUE(GameEntry::Archive()->m_archiveInfo.Datas.ContainsKey("星月"));
}

// Guards against a lost slot list being rebuilt silently, or told as a damaged one.
TEST_F(SaveNotices, ALostSlotListIsFoundAgainAndToldOnce) {
    Write("星月.json", ToJson(PlayerInfo()));
    Start();
    Step("until-visible LoginUI/Enter 10");
    const std::string message = ReadAndConfirm();
    EXPECT_EQ(message, "存档列表文件不见了，已根据存档文件重新整理出 1 个存档。");
    Step("wait 2");
    EXPECT_EQ(OpenDialogs(), 0u) << "told once";
    EXPECT_TRUE(GameEntry::Archive()->m_archiveInfo.Datas.ContainsKey("星月"));
}

// Guards against a failed save being silent, told at every change (a loop of dialogs),
// not tried again, or its recovery going unmentioned.
TEST_F(SaveNotices, AFailedSaveIsToldOnceAndSoIsItsRecovery) {
    Start();
    Step("until-visible LoginUI/Enter 10");
    ArchiveComponent& archive = *GameEntry::Archive();
    ASSERT_TRUE(archive.m_archiveInfo.AddNewArchive("星月"));
    archive.LoadPlayerInfo("星月");
    const std::string before = Read("星月.json");
    // The durable write goes through "<file>.tmp": a folder there makes every write fail,
    // as a full disk or a read-only folder would.
    fs::create_directory(dir / "星月.json.tmp");
    for (int i = 0; i < 3; ++i) archive.AddFightExp("Fire", 1);
    const std::string failed = ReadAndConfirm();
    EXPECT_TRUE(Contains(failed, "「星月」的进度这次没能写进存档。原来的存档文件完好无损")) << failed;
    EXPECT_EQ(Read("星月.json"), before) << "the old file is whole";
    archive.AddFightExp("Fire", 1);
    Step("wait 1");
    EXPECT_EQ(OpenDialogs(), 0u) << "still failing: not told again";

    fs::remove(dir / "星月.json.tmp");
    archive.AddFightExp("Fire", 1);  // the next change tries again, and it works
    const std::string again = ReadAndConfirm();
    EXPECT_TRUE(Contains(again, "存档又能正常写入了，「星月」刚才的进度已经保存好。")) << again;
    EXPECT_EQ(Read("星月.json"), ToJson(*archive.m_player_model));
    EXPECT_EQ(archive.m_fight_data->Element(FightElementType::Fire)->CurValue, 5);
    archive.AddFightExp("Fire", 1);
    Step("wait 1");
    EXPECT_EQ(OpenDialogs(), 0u);
}

// Guards against a damaged slot starting again from the opening story without a word,
// or the word being lost in the scene switch that follows the pick.
TEST_F(SaveNotices, ADamagedSlotStartedAnewIsToldOverTheOpeningStory) {
    Write("ArchiveInfo.json", R"({"Datas":{"星月":{"Name":"星月","FilePath":null,"SaveTime":"2025/1/1 0:00:00"}}})");
    Write("星月.json", "{\"StoryData\":");
    Start();
    Step("until-visible LoginUI/Enter 10");
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/AddBtn 2");
    EXPECT_EQ(OpenDialogs(), 0u);
    GameEntry::Event().Fire<ArchiveChoiceEvent>(nullptr, "星月");  // what a tap on its entry sends
    ASSERT_TRUE(run->App().UpdateUntil(600, [&] { return engine->procedures.IsCurrent<ProcedureStory>(); }));
    const std::string message = ReadAndConfirm();
    EXPECT_TRUE(Contains(message, "「星月」的存档文件读不出来，只好从开场故事重新开始。原文件已完整保留为「星月.json.corrupt-")) << message;
    EXPECT_TRUE(UIExtension::HasUIForm(GameEntry::UI(), UIFormId::StoryUI)) << "the story goes on under it";
}

} // namespace
} // namespace hs::test
