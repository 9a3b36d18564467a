// The whole game over the shipped tables: a new save plays the opening story, then chapter
// 10001 is started from the chapter selection and played to its end, by pointer alone.
// Screenshots of the dialogue and the chapter selection go to $HS_SHOT_DIR when it is set.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/ArchiveComponent.h"
#include "scenario/game_run.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "story/StoryChoiceUILogic.h"
#include "story/StoryUILogic.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

struct StoryScenario : GameRunTest<> {
    StoryScenario() : GameRunTest("story-scenario") {}
    std::set<int> linesSeen;
    bool m_choiceShot = false;

    ArchiveComponent& Archive() { return *GameEntry::Archive(); }
    StoryUILogic* Dialogue() { return dynamic_cast<StoryUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryUI)); }
    std::string ShotPath(const std::string& name) {
        const char* d = std::getenv("HS_SHOT_DIR");
        return (d ? fs::path(d) : dir) / name;
    }
    void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(run->Click(path, error)) << error;
    }
    // Plays the open dialogue to its end: the first choice where there are choices, a tap
    // on the text box otherwise. `shot` names a line to photograph once its text and
    // pictures are all in.
    void PlayDialogue(int shotLine = 0, const std::string& shotName = {}) {
        for (int guard = 0; guard < 20000 && Dialogue(); ++guard) {
            StoryUILogic* d = Dialogue();
            linesSeen.insert(d->CurrentDialogId());
            const bool revealed = d->RevealedCharacters() > static_cast<float>(Utf16Length(d->Content()));
            if (shotLine && d->CurrentDialogId() == shotLine && revealed) {
                App().StepSeconds(0.6f);  // portraits fade in
                std::string error;
                EXPECT_TRUE(run->Screenshot(ShotPath(shotName), error)) << error;
                shotLine = 0;
            }
            if (!d->ChoiceButtons().empty()) {
                App().Step(3);
                if (!m_choiceShot) {
                    App().StepSeconds(1.5f);  // the question is read out and the pictures are in
                    std::string error;
                    EXPECT_TRUE(run->Screenshot(ShotPath("story_choices.png"), error)) << error;
                    m_choiceShot = true;
                }
                ClickObject(d->ChoiceButtons().front());
            } else if (revealed && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
            } else {
                App().Step();
            }
        }
        ASSERT_EQ(Dialogue(), nullptr) << "the dialogue never ended";
    }
    // Closes the robot panel when it is up.
    void DismissRobot() {
        if (UIExtension::HasUIForm(GameEntry::UI(), UIFormId::RobotUI)) Click("RobotUI/Panel/CloseBtn");
    }
};

// Guards the story's road end to end: the opening story plays through and marks the save,
// then chapter 10001 starts from the chapter selection, plays through dialogue, robot tips
// and unlocks, and completes with the next chapter unlocked, all written to the save.
TEST_F(StoryScenario, OpeningStoryThenChapterOne) {
    LogCapture log;
    ASSERT_TRUE(App().UpdateUntil(600, [&] { return engine->procedures.IsCurrent<ProcedureLogin>(); }));
    GameEntry::Event().Fire<ArchiveChoiceEvent>(nullptr, std::string("小星"));  // what a save slot sends when picked
    ASSERT_TRUE(App().UpdateUntil(600, [&] { return Dialogue() != nullptr; })) << "the opening story did not start";
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureStory>());
    EXPECT_EQ(Archive().GetGoingStory(), StoryBase(0, 10000, 10000001));

    PlayDialogue(1000000109, "story_opening.png");
    EXPECT_TRUE(linesSeen.count(1000000101));
    ASSERT_TRUE(App().UpdateUntil(120, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>(); }));
    ProcedureMainScene* main = engine->procedures.Get<ProcedureMainScene>();
    ASSERT_TRUE(App().UpdateUntil(120, [&] { return main->MainMenu() != nullptr; })) << "the main menu never opened";
    const StoryData& story = *Archive().m_story_model;
    EXPECT_TRUE(Archive().m_player_model->GuideData.NewPlayerTag);
    EXPECT_EQ(story.StoryUnlocked, StoryBase(1, 10001, 10001001));
    EXPECT_EQ(story.StoryGoing, StoryBase(0, 0, 0));

    App().StepSeconds(1);
    Click("MainUI/Bottom/MainPlotBtn");
    ASSERT_TRUE(App().UpdateUntil(120, [&] { return UIExtension::HasUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI); }));
    App().StepSeconds(0.7f);
    auto* choice = dynamic_cast<StoryChoiceUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI));
    ASSERT_NE(choice, nullptr);
    std::string error;
    EXPECT_TRUE(run->Screenshot(ShotPath("story_choice.png"), error)) << error;
    GameObject* first = choice->ChapterList()->CellAt(0);
    ASSERT_NE(first, nullptr);
    ClickObject(first);
    ASSERT_TRUE(run->UntilVisible("DialogForm/Panel/Mode2/ConfirmButton", 3));
    std::string message;
    ASSERT_TRUE(run->TextOf("DialogForm/Panel/Message", message));
    EXPECT_EQ(message, "是否开启《第一章 会说话的机器人》");
    App().StepSeconds(0.6f);
    Click("DialogForm/Panel/Mode2/ConfirmButton");
    EXPECT_EQ(story.StoryGoing, StoryBase(1, 10001, 10001001));

    for (int guard = 0; guard < 400 && story.StoryComplete.Chapter < 10001; ++guard) {
        if (Dialogue()) PlayDialogue();
        DismissRobot();
        App().Step();
    }
    EXPECT_EQ(story.StoryComplete, StoryBase(1, 10001, 10001003));
    EXPECT_EQ(story.StoryUnlocked, StoryBase(1, 10001 + 1, 10002001));
    EXPECT_EQ(story.StoryGoing, StoryBase(0, 0, 0));
    EXPECT_TRUE(Archive().m_player_model->GuideData.StatusUnlock) << "the Unlock action did not reach the main menu";
    EXPECT_GE(Archive().m_fight_data->Element(FightElementType::Fire)->Level, 2) << "the 60 fire experience was not added";

    // Everything above is in the slot's file.
    Archive().LoadPlayerInfo("小星");
    EXPECT_EQ(Archive().m_story_model->StoryComplete, StoryBase(1, 10001, 10001003));
    EXPECT_TRUE(Archive().m_player_model->GuideData.StatusUnlock);
    // The diary belongs to the screens still being written; anything else in error is ours.
    const bool diaryShipped = fs::exists(fs::path(HS_ASSETS_DIR) / "Res/UI/UIForms/DiaryUI.json");
    for (const auto& e : log.Entries())
        if (diaryShipped || e.message.find("DiaryUI") == std::string::npos) {
            EXPECT_NE(e.level, LogLevel::Error) << e.message;
        }
}

} // namespace
} // namespace hs::test
