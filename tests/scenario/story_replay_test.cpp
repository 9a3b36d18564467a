// A dialogue read again: a save left in the middle of a dialogue replays it from its
// first line when it is loaded again. Its music follows the lines once more; the
// affection of lines already read does not count a second time. And the music a
// dialogue asked for is gone when the player goes on to a mini-game and back.
#include "story_run.h"

#include "match3/LinkGameManager.h"
#include "match3/ProcedureLinkGameScene.h"

#include "platform/services/sound_manager.h"
#include "player/PlayerInfo.h"

#include <fstream>
#include <sstream>

namespace hs::test {
namespace {

// Sets the OnEnd column of one line in a copied StoryDialog table.
void SetOnEnd(const std::filesystem::path& tables, int lineId, const std::string& onEnd) {
    const std::filesystem::path file = tables / "StoryDialog.txt";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string rows = text.str();
    const std::string key = "\n\t" + std::to_string(lineId) + "\t";  // the row's own Id, not a NextId
    const std::string::size_type found = rows.find(key);
    ASSERT_NE(found, std::string::npos) << lineId;
    const std::string::size_type at = found + 1;
    const std::string::size_type end = rows.find('\n', at);
    std::string row = rows.substr(at, end - at);
    std::vector<std::string> columns;
    std::stringstream split(row);
    for (std::string c; std::getline(split, c, '\t');) columns.push_back(c);
    ASSERT_GE(columns.size(), 12u) << row;
    columns.resize(13);
    columns[12] = onEnd;  // after the empty first field: Id, note, speaker, text, rule, next, atlas, bg, three portraits
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) out += (i ? "\t" : "") + columns[i];
    rows.replace(at, end - at, out);
    std::ofstream(file, std::ios::trunc) << rows;
}

struct StoryReplay : StoryRun {
    std::string Music() { return GameEntry::Sound()->CurrentMusicAsset(); }
    std::int64_t Love() { return GameEntry::Archive()->GetRoleDataById(1)->TotalLove(); }
    // Turns pages by pointer until line `lineId` is on screen.
    void TurnTo(int lineId) {
        for (int guard = 0; guard < 20000; ++guard) {
            auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
            ASSERT_NE(d, nullptr) << "the dialogue ended before line " << lineId;
            if (d->CurrentDialogId() == lineId) return;
            if (Readable(d) && d->Revealed() && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
                Observe();
            } else {
                Step();
            }
        }
        FAIL() << "line " << lineId << " never came";
    }
};

// Guards against affection farmed by reloading mid-dialogue, and music lost on the way:
// the heroine ends with what one reading gave, and the tense music comes back on the
// replay at the same line and gives way to the scene's music when the dialogue ends.
TEST_F(StoryReplay, ADialogueLeftMidwayGivesItsAffectionOnceAndItsMusicAgain) {
    const std::filesystem::path tables = CopyTables();
    SetOnEnd(tables, 1000100101, "PlayMusic:6");
    SetOnEnd(tables, 1000100102, "AddLove:1:+4");
    SetOnEnd(tables, 1000100103, "AddLove:1:+3");
    Restart();
    EnterAtChapter(1, 10001);
    const std::string sceneMusic = Music();
    EXPECT_EQ(sceneMusic, "Assets/Res/Music/bgm_main.wav");
    const std::int64_t before = Love();
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
    TurnTo(1000100104);
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_tense.wav");
    EXPECT_EQ(Love(), before + 7);

    Restart();  // the player quits in the middle of the dialogue
    ASSERT_TRUE(Until(10, [&] { return UIExtension::HasUIForm(UI(), UIFormId::LoginUI); }));
    Do("click LoginUI/Enter");
    Do("until-visible ArchiveUI/Panel/AddBtn 3");
    ClickSlot("小星");
    // The going segment plays again as soon as the main scene is up.
    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>() && Form(UIFormId::StoryUI); }));
    EXPECT_EQ(Music(), sceneMusic) << "the save came back with the dialogue's music";
    EXPECT_EQ(Love(), before + 7) << "affection was not saved";
    EXPECT_EQ(Form<StoryUILogic>(UIFormId::StoryUI)->CurrentDialogId(), 1000100101) << "the dialogue did not start over";
    TurnTo(1000100102);
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_tense.wav") << "the replay lost its music";
    ReadDialogue();
    StepSeconds(0.2f);
    EXPECT_EQ(Love(), before + 7) << "the lines read before gave affection again";
    EXPECT_EQ(Music(), sceneMusic) << "the dialogue's music outlived the dialogue";
    EXPECT_EQ(GameEntry::Archive()->m_player_model->StoryEffectsRun, (std::vector<std::int32_t>{1000100102, 1000100103}));
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

// Guards the music around a mini-game: the tense music of chapter 3's first dialogue
// gives way to the main scene's when it ends, the match-3 plays its own, and coming back
// brings the main scene's again, never the dialogue's.
TEST_F(StoryReplay, AMiniGameAfterATenseDialoguePlaysItsOwnMusicAndTheMenuItsOwn) {
    const std::filesystem::path tables = CopyTables();
    SetOnEnd(tables, 1000300101, "PlayMusic:6");
    Restart();
    EnterAtChapter(1, 10003);
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
    TurnTo(1000300102);
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_tense.wav");
    ReadDialogue();
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_main.wav");

    // The unlock tips, then the robot's call to the training hall.
    ASSERT_TRUE(Until(20, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    CloseRobotPanel();
    StepSeconds(3);
    Do("click MainUI/Bottom/Tiles/MiniGameBtn");
    Do("until-visible MiniGameUI/Panel/FireGame/Enter 3");
    Do("click MiniGameUI/Panel/FireGame/Enter");
    auto* match3 = engine->procedures.Get<ProcedureLinkGameScene>();
    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureLinkGameScene>() && match3->m_LinkGameManeger; }));
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_game.wav");
    ASSERT_TRUE(Until(80, [&] { return match3->m_LinkGameManeger && match3->m_LinkGameManeger->gameOver; }));
    Do("until-visible LinkGameUI/GameOverPanel/Card/Exit 3");
    Do("click LinkGameUI/GameOverPanel/Card/Exit");
    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>() && Form(UIFormId::MainUI); }));
    StepSeconds(0.2f);
    EXPECT_EQ(Music(), "Assets/Res/Music/bgm_main.wav");
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

} // namespace
} // namespace hs::test
