// The whole shipped story by pointer, once for each ending: a new player from the login
// screen through every chapter (choices picked for one heroine, robot panels closed, the
// first mini-game played from the menu), the finale's scene for that heroine, then free
// play: the chapter selection saying the story is done, a mini-game, the diary and the
// roles screen. The tables are read as they ship, so new chapters are covered as written.
// With $HS_SHOT_DIR set, a few scenes and the finished chapter selection are photographed.
#include "data/DRGirl.h"
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/StoryRules.h"
#include "data/StoryTables.h"
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "scenario/game_run.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "story/StoryChoiceUILogic.h"
#include "story/StoryUILogic.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

// The first line of the finale's branch: "?top:1|…,top:2|…".
constexpr int kEndingBranchLine = 1001700201;

struct StoryToTheEnd : GameRunTest<::testing::TestWithParam<int>> {
    StoryToTheEnd() : GameRunTest("whole-story") {}
    LogCapture log;
    std::set<int> seen;  // every line shown
    int favourite = 0;
    std::set<int> shots;  // lines to photograph once they are on screen

    void SetUp() override {
        favourite = GetParam();
        Start();
    }

    const DataTableStore& Tables() { return GameEntry::DataTable(); }
    StoryData& Story() { return *GameEntry::Archive()->m_story_model; }
    StoryUILogic* Dialogue() { return dynamic_cast<StoryUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryUI)); }
    bool MainMenuUp() {
        auto* main = engine->procedures.Get<ProcedureMainScene>();
        return engine->procedures.IsCurrent<ProcedureMainScene>() && main->MainMenu() &&
               engine->Get<BuiltinDataComponent>()->LoadingUI() == nullptr;
    }

    // The heroine a bare AddLove on this line would reach: the speaker, by name.
    int SpeakerGirl(const DRStoryDialog& line) {
        for (const DRGirl* g : Tables().GetDataTable<DRGirl>()->GetAllDataRows())
            if (g->RoleName() == line.RoleName()) return g->Id();
        return 0;
    }
    // The affection each heroine gains on the lines from `from` until `stop` (not included).
    std::map<int, int> GainsAlong(int from, const std::set<int>& stop) {
        std::map<int, int> gains;
        for (int at = from, guard = 0; at > 0 && !stop.count(at) && guard < 60; ++guard) {
            const DRStoryDialog* line = GetStoryDialog(Tables(), at);
            if (!line) break;
            for (const StoryEffectCall& call : ParseStoryEffects(line->OnEnd())) {
                std::int32_t girl = 0, amount = 0;
                std::string problem;
                if (call.Name != "AddLove" || !ParseAddLoveArgs(call.Args, girl, amount, problem)) continue;
                gains[girl ? girl : SpeakerGirl(*line)] += amount;
            }
            at = line->NextId();
        }
        return gains;
    }
    // The lines a branch runs through, by NextId, as far as they go.
    std::vector<int> PathFrom(int from) {
        std::vector<int> path;
        for (int at = from; at > 0 && path.size() < 80;) {
            path.push_back(at);
            const DRStoryDialog* line = GetStoryDialog(Tables(), at);
            if (!line) break;
            at = line->NextId();
        }
        return path;
    }
    // The option a player devoted to `favourite` takes: the most affection for her, then
    // the least for whoever else is ahead, then the least for anyone else; the first
    // option when nothing tells them apart.
    std::size_t PickOption(const DRStoryDialog& line) {
        int leader = 0;
        std::int64_t most = -1;
        for (const RoleData& r : GameEntry::Archive()->m_player_model->RoleModels)
            if (r.Id != favourite && r.TotalLove() > most) leader = r.Id, most = r.TotalLove();
        std::vector<int> targets;
        for (const auto& [text, target] : line.NextDic()) targets.push_back(target);
        // Where the branches meet again: the first line of the first path that all reach.
        std::vector<std::vector<int>> paths;
        for (int t : targets) paths.push_back(PathFrom(t));
        std::set<int> meet;
        for (int id : paths.front()) {
            bool all = true;
            for (const auto& p : paths) all = all && std::find(p.begin(), p.end(), id) != p.end();
            if (all) {
                meet.insert(id);
                break;
            }
        }
        std::size_t best = 0;
        long bestScore = 0;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            long score = 0;
            for (const auto& [girl, amount] : GainsAlong(targets[i], meet))
                score += girl == favourite ? 1000L * amount : girl == leader ? -30L * amount : -amount;
            if (i == 0 || score > bestScore) best = i, bestScore = score;
        }
        return best;
    }
    // Plays the open dialogue to its end by pointer.
    void Shot(const std::string& name) {
        const char* shotDir = std::getenv("HS_SHOT_DIR");
        if (!shotDir) return;
        std::string error;
        EXPECT_TRUE(run->Screenshot((fs::path(shotDir) / name).string(), error)) << error;
    }
    void PlayDialogue() {
        for (int guard = 0; guard < 40000 && Dialogue(); ++guard) {
            StoryUILogic* d = Dialogue();
            seen.insert(d->CurrentDialogId());
            const bool revealed = d->RevealedCharacters() > static_cast<float>(Utf16Length(d->Content()));
            if (revealed && shots.erase(d->CurrentDialogId())) {
                App().StepSeconds(0.6f);  // portraits fade in
                Shot("story_" + std::to_string(d->CurrentDialogId()) + ".png");
            }
            const std::vector<GameObject*> buttons = d->ChoiceButtons();
            if (!buttons.empty()) {
                App().Step(3);
                const DRStoryDialog* line = GetStoryDialog(Tables(), d->CurrentDialogId());
                ASSERT_NE(line, nullptr);
                const std::size_t pick = PickOption(*line);
                ASSERT_LT(pick, buttons.size());
                ClickObject(buttons[pick]);
            } else if (revealed && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
            } else {
                App().Step();
            }
        }
        ASSERT_EQ(Dialogue(), nullptr) << "a dialogue never ended";
    }
    // A new save named 星辉 through the login and slot screens.
    void NewPlayer() {
        Step("until-visible LoginUI/Enter 10");
        Step("click LoginUI/Enter");
        Step("until-visible ArchiveUI/Panel/AddBtn 2");
        Step("click ArchiveUI/Panel/AddBtn");
        Step("until-visible ArchiveCreateUI/Panel/Nick 2");
        Step("click ArchiveCreateUI/Panel/Nick");
        Step("type 星辉");
        Step("frames 2");
        Step("click ArchiveCreateUI/Panel/Enter");
        Step("frames 3");
        GameObject* content = run->Find("ArchiveUI/Panel/List/Content");
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(Until(2, [&] { return content->ChildCount() > 0 && content->Child(0)->ActiveInHierarchy(); }));
        ClickObject(content->Child(0));
        ASSERT_TRUE(Until(10, [&] { return Dialogue() != nullptr; })) << "the opening story did not start";
        PlayDialogue();
        ASSERT_TRUE(Until(10, [&] { return MainMenuUp(); }));
    }
    // From the main menu: the chapter selection, the open chapter's cell, the confirm.
    void StartNextChapter() {
        App().StepSeconds(0.5f);
        Step("click MainUI/Bottom/MainPlotBtn");
        ASSERT_TRUE(Until(3, [&] { return Has(UIFormId::StoryChoiceUI); }));
        App().StepSeconds(0.7f);
        auto* form = dynamic_cast<StoryChoiceUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI));
        ASSERT_NE(form, nullptr);
        const int chapter = Story().StoryUnlocked.Chapter;
        GameObject* cell = nullptr;
        for (int i = 0; i < 10 && !cell; ++i)
            if (GameObject* c = form->ChapterList()->CellAt(i))
                if (auto* logic = c->GetComponent<StoryChoiceChapterCell>(); logic && logic->ChapterId() == chapter) cell = c;
        ASSERT_NE(cell, nullptr) << "chapter " << chapter << " is not in the list";
        ClickObject(cell);
        Step("until-visible DialogForm/Panel/Mode2/ConfirmButton 3");
        App().StepSeconds(0.6f);
        Step("click DialogForm/Panel/Mode2/ConfirmButton");
        ASSERT_EQ(Story().StoryGoing.Chapter, chapter);
    }
    // One match-3 round from the menu, left to run out, and back to the main menu.
    void PlayMiniGame() {
        App().StepSeconds(0.5f);
        Step("click MainUI/Bottom/Tiles/MiniGameBtn");
        Step("until-visible MiniGameUI/Panel/FireGame/Enter 3");
        Step("click MiniGameUI/Panel/FireGame/Enter");
        Step("until-visible LinkGameUI/GameOverPanel/Card/Exit 80");
        Step("click LinkGameUI/GameOverPanel/Card/Exit");
        ASSERT_TRUE(Until(10, [&] { return MainMenuUp(); }));
    }
    // After the finale the chapter selection says so; every chapter reads as completed.
    void StartNextChapterShowsTheEnd() {
        App().StepSeconds(0.5f);
        Step("click MainUI/Bottom/MainPlotBtn");
        ASSERT_TRUE(Until(3, [&] { return Has(UIFormId::StoryChoiceUI); }));
        App().StepSeconds(0.7f);
        Step("expect-visible StoryChoiceUI/Panel/Finished");
        Shot("story_finished_h" + std::to_string(favourite) + ".png");
        auto* form = dynamic_cast<StoryChoiceUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI));
        ASSERT_NE(form, nullptr);
        for (const auto& item : form->ChapterList()->items) EXPECT_EQ(item.m_Status, ChapterStatus::Complate) << item.m_chapterId;
        Step("click StoryChoiceUI/Panel/Close");
        App().StepSeconds(0.5f);
    }
    bool WaitsForMiniGame() {
        const DRStorySegment* s = GetStorySegment(Tables(), Story().StoryGoing.Segment);
        return s && s->CompleteConditionType() == "GameCompleteOnce" && GameEntry::Archive()->GetMiniGameComplateCount() == 0;
    }
    int LastChapter() { return GetAllStoryVolumes(Tables()).back()->ChapterEndId(); }
    // The heroine the finale should pick: most affection, the lower id on a tie.
    int TopHeroine() {
        int top = 0;
        std::int64_t most = -1;
        for (const RoleData& r : GameEntry::Archive()->m_player_model->RoleModels)
            if (r.TotalLove() > most || (r.TotalLove() == most && r.Id < top)) top = r.Id, most = r.TotalLove();
        return top;
    }
};

// Guards the story's whole road and each ending: every chapter starts from the chapter
// selection and completes, all six heroines join once, the finale plays the scene of the
// heroine the player grew closest to and no other, the story then reads as finished, and
// free play goes on with nothing logged as an error.
TEST_P(StoryToTheEnd, ToTheEndingAndFreePlay) {
    NewPlayer();
    if (HasFatalFailure()) return;
    if (std::getenv("HS_SHOT_DIR")) {
        // The third line of this heroine's ending scene, and a few scenes on the way.
        if (const DRStoryDialog* branch = GetStoryDialog(Tables(), kEndingBranchLine)) {
            std::vector<StoryBranch> rules;
            std::string problem;
            if (ParseBranchRule(branch->NextRule(), rules, problem))
                for (const StoryBranch& r : rules)
                    if (r.A == favourite) shots.insert(r.Target + 2);
        }
        if (favourite == 1) shots.insert({1000800408, 1000800438, 1001000305, 1001100229, 1001300126, 1001400215, 1001400515, 1001600418});
    }
    int miniGames = 0;
    for (int guard = 0; guard < 200000 && Story().StoryComplete.Chapter < LastChapter(); ++guard) {
        if (Story().StoryGoing.Segment == 0 && MainMenuUp() && !Has(UIFormId::RobotUI)) {
            StartNextChapter();
        } else if (Dialogue()) {
            PlayDialogue();
        } else if (Has(UIFormId::RobotUI)) {
            App().StepSeconds(0.6f);
            Step("click RobotUI/Panel/CloseBtn");
            App().Step(2);
        } else if (WaitsForMiniGame() && MainMenuUp()) {
            App().StepSeconds(0.5f);  // the robot panel that asks for it may be on its way
            if (Has(UIFormId::RobotUI)) continue;
            PlayMiniGame();
            ++miniGames;
        } else {
            App().Step();
        }
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(Story().StoryComplete.Chapter, LastChapter()) << "the story stopped at " << Story().StoryGoing.ToString();
    EXPECT_EQ(miniGames, 1) << "the story waits for one mini-game, right after the mini-games open";

    // Six heroines, each once.
    std::vector<int> ids;
    for (const RoleData& r : GameEntry::Archive()->m_player_model->RoleModels) ids.push_back(r.Id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(TopHeroine(), favourite) << "a player devoted to heroine " << favourite << " did not grow closest to her";

    // The finale's scene for her, and only hers.
    const DRStoryDialog* branch = GetStoryDialog(Tables(), kEndingBranchLine);
    ASSERT_NE(branch, nullptr);
    std::vector<StoryBranch> rules;
    std::string problem;
    ASSERT_TRUE(ParseBranchRule(branch->NextRule(), rules, problem)) << problem;
    ASSERT_EQ(rules.size(), 6u);
    EXPECT_TRUE(seen.count(kEndingBranchLine));
    for (const StoryBranch& rule : rules) {
        ASSERT_EQ(rule.kind, StoryBranch::Kind::Top);
        EXPECT_EQ(seen.count(rule.Target) > 0, rule.A == favourite) << "ending scene of heroine " << rule.A;
    }

    // Free play: the chapter selection says it is over, the rest of the game goes on.
    ASSERT_TRUE(Until(5, [&] { return MainMenuUp() && !Has(UIFormId::RobotUI); }));
    StartNextChapterShowsTheEnd();
    PlayMiniGame();
    EXPECT_EQ(GameEntry::Archive()->GetMiniGameComplateCount(), 2);
    App().StepSeconds(0.5f);
    Step("click MainUI/Bottom/Tiles/DiaryBtn");
    Step("until-visible DiaryUI/Panel/Close 2");
    Step("click DiaryUI/Panel/Close");
    App().StepSeconds(0.5f);
    Step("click MainUI/Bottom/Tiles/RolesBtn");
    ASSERT_TRUE(Until(3, [&] { return Has(UIFormId::RolesUI); }));
    App().StepSeconds(0.5f);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

INSTANTIATE_TEST_SUITE_P(Endings, StoryToTheEnd, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& i) { return "Heroine" + std::to_string(i.param); });

} // namespace
} // namespace hs::test
