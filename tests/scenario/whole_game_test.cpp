// Whole-game runs with the shipped content, by pointer and typed text alone: a new player
// from the login screen to the main menu, two new saves in one run, and each mini-game
// from the menu and back. Every run ends with no error in the log.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/ProcedureBubbleGameScene.h"
#include "match3/GameSweet.h"
#include "match3/LinkGameManager.h"
#include "match3/ProcedureLinkGameScene.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "scenario/game_run.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "story/StoryUILogic.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

struct WholeGameRun : GameRunTest<> {
    WholeGameRun() : GameRunTest("whole-game") {}
    LogCapture log;


    nlohmann::json Saved(const std::string& slot) {
        std::ifstream in(dir / (ArchiveComponent::PlayerSettingName(slot) + ".json"), std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }
    StoryUILogic* Dialogue() {
        return dynamic_cast<StoryUILogic*>(UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryUI));
    }
    // The names the list shows, top to bottom.
    std::vector<std::string> ListedNames() {
        GameObject* content = run->Find("ArchiveUI/Panel/List/Content");
        return content ? test::ListedNames(*engine, *content) : std::vector<std::string>{};
    }
    void ClickSlot(const std::string& name) {
        ASSERT_TRUE(Until(2, [&] { return !ListedNames().empty(); }));
        GameObject* cell = ListedCell(*run->Find("ArchiveUI/Panel/List/Content"), name);
        ASSERT_NE(cell, nullptr) << "no slot named " << name;
        ClickObject(cell);
    }
    // Adds a slot through the new-slot form; `typed` is appended to whatever the field holds.
    void CreateSlot(const std::string& typed) {
        Step("click ArchiveUI/Panel/AddBtn");
        Step("until-visible ArchiveCreateUI/Panel/Nick 2");
        Step("click ArchiveCreateUI/Panel/Nick");
        Step("type " + typed);
        Step("frames 2");
        Step("click ArchiveCreateUI/Panel/Enter");
        Step("frames 3");
    }
    // Plays the open dialogue to its end by pointer: the last choice where there are
    // choices, a tap on the text box otherwise. Returns the lines shown.
    std::vector<int> PlayDialogue() {
        std::vector<int> lines;
        for (int guard = 0; guard < 20000 && Dialogue(); ++guard) {
            StoryUILogic* d = Dialogue();
            if (lines.empty() || lines.back() != d->CurrentDialogId()) lines.push_back(d->CurrentDialogId());
            const bool revealed = d->RevealedCharacters() > static_cast<float>(Utf16Length(d->Content()));
            if (!d->ChoiceButtons().empty()) {
                App().Step(3);
                ClickObject(d->ChoiceButtons().back());
            } else if (revealed && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
            } else {
                App().Step();
            }
        }
        EXPECT_EQ(Dialogue(), nullptr) << "the dialogue never ended";
        return lines;
    }
    // From a freshly picked new slot: the opening story behind the loading screen, played
    // to its end, then the main menu. Returns the lines shown.
    std::vector<int> PlayOpeningToTheMenu() {
        EXPECT_TRUE(Until(2, [&] { return engine->Get<BuiltinDataComponent>()->LoadingUI() != nullptr; }))
            << "the main scene loads behind the loading screen";
        EXPECT_TRUE(Until(10, [&] { return Dialogue() != nullptr; })) << "the opening story did not start";
        EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureStory>());
        std::vector<int> lines = PlayDialogue();
        EXPECT_TRUE(Until(3, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>() && Has(UIFormId::MainUI); }));
        return lines;
    }
    void BackToTheSlotList() {
        Step("wait 0.5");
        Step("click MainUI/Top/SettingBtn");
        Step("until-visible SettingUI/Panel/ReturnBtn 2");
        Step("click SettingUI/Panel/ReturnBtn");
        Step("until-visible DialogForm/Panel/Mode2/ConfirmButton 2");
        Step("click DialogForm/Panel/Mode2/ConfirmButton");
        ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureLogin>() && Has(UIFormId::ArchiveUI); }));
        EXPECT_FALSE(Has(UIFormId::LoginUI)) << "later visits show the slot list directly";
        Step("wait 0.5");
    }
    void ExpectNoErrors() {
        for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
    }
};

// Guards against the new player's road breaking where the screens meet: the refused empty
// name, a Chinese name typed into the new-slot form, the pick, the loading screen, the
// opening story with its choices, and the save marked past it on disk.
TEST_F(WholeGameRun, NewPlayerFromTheLoginScreenToTheMainMenu) {
    Step("until-visible LoginUI/Enter 10");
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/AddBtn 2");
    Step("click ArchiveUI/Panel/AddBtn");
    Step("until-visible ArchiveCreateUI/Panel/Enter 2");
    Step("click ArchiveCreateUI/Panel/Enter");
    Step("frames 2");
    Step("expect-visible ArchiveCreateUI/Panel/Tips");
    Step("expect-text ArchiveCreateUI/Panel/Tips 请输入存档名");
    Step("click ArchiveCreateUI/Panel/Nick");
    Step("type 星辉");
    Step("frames 2");
    Step("click ArchiveCreateUI/Panel/Enter");
    Step("frames 3");
    EXPECT_FALSE(Has(UIFormId::ArchiveCreateUI));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"星辉"});
    {
        std::ifstream in(dir / "ArchiveInfo.json", std::ios::binary);
        const auto info = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(info.is_object());
        EXPECT_EQ(info["Datas"]["星辉"]["Name"], "星辉");
    }

    ClickSlot("星辉");
    const std::vector<int> lines = PlayOpeningToTheMenu();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), 1000000101) << "the opening story starts at its first line";
    const auto saved = Saved("星辉");
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved["GuideData"]["NewPlayerTag"].get<bool>());
    EXPECT_EQ(saved["StoryData"]["StoryUnlocked"]["Chapter"], 10001);
    EXPECT_EQ(saved["StoryData"]["StoryGoing"]["Segment"], 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Enter procedure 'ProcedureChangeScene'."), 2) << "one switch into the login scene, one into the main scene";
    ExpectNoErrors();
}

// Guards against state of one save leaking into the next within a run: a second new save
// must play the whole opening story again, and the first, picked again, must go straight
// to the main menu with its progress.
TEST_F(WholeGameRun, TwoNewSavesInOneRunEachPlayTheirOwnOpening) {
    Step("until-visible LoginUI/Enter 10");
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/AddBtn 2");
    CreateSlot("星辉");
    ClickSlot("星辉");
    const std::vector<int> first = PlayOpeningToTheMenu();
    // Progress of the first save the second must not see.
    GameEntry::Archive()->AddFightExp("Fire", 7);

    BackToTheSlotList();
    CreateSlot("二");  // the form keeps its last text: "星辉二"
    ClickSlot("星辉二");
    const std::vector<int> second = PlayOpeningToTheMenu();
    EXPECT_EQ(first, second) << "the second save's opening story did not play in full";
    EXPECT_EQ(Saved("星辉二")["FightData"]["FightElements"]["Fire"]["CurValue"], 0);
    EXPECT_TRUE(Saved("星辉二")["GuideData"]["NewPlayerTag"].get<bool>());

    BackToTheSlotList();
    EXPECT_EQ(ListedNames().size(), 2u);
    const int storiesBefore = log.Count(LogLevel::Info, "Enter procedure 'ProcedureStory'.");
    ClickSlot("星辉");
    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>() && Has(UIFormId::MainUI); }));
    App().StepSeconds(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Info, "Enter procedure 'ProcedureStory'."), storiesBefore) << "a save past its opening replayed it";
    EXPECT_EQ(Dialogue(), nullptr);
    EXPECT_EQ(GameEntry::Archive()->m_fight_data->Element(FightElementType::Fire)->CurValue, 7)
        << "the first save's progress was lost";
    ExpectNoErrors();
}

// How one mini-game is entered, played and left.
struct MiniGameCase {
    const char* name;
    const char* enter;      // the menu's enter button
    const char* scorePath;  // the result panel's score
    const char* exitPath;   // the result panel's exit button
    const char* countKey;   // the save's completion counter
    void (*play)(WholeGameRun&);
    bool (*over)(Engine&);
};
void PrintTo(const MiniGameCase& c, std::ostream* os) { *os << c.name; }

// A drag that lines up three on the match-3 board, found as a player would.
std::optional<std::array<int, 4>> FindSwap(const LinkGameManager& board) {
    auto colour = [&](int x, int y) {
        GameSweet* s = board.GetSweet(x, y);
        if (!s || !s->CanMove() || !s->CanColor()) return -1;
        return static_cast<int>(s->ColoredComponent()->Color());
    };
    std::vector<std::vector<int>> g(board.xColumn, std::vector<int>(board.yRow));
    for (int x = 0; x < board.xColumn; ++x)
        for (int y = 0; y < board.yRow; ++y) g[x][y] = colour(x, y);
    auto lines = [&](int x, int y) {
        const int c = g[x][y];
        if (c < 0) return false;
        auto runOf = [&](int dx, int dy) {
            int n = 0;
            for (int k = 1;; ++k) {
                const int cx = x + dx * k, cy = y + dy * k;
                if (cx < 0 || cy < 0 || cx >= board.xColumn || cy >= board.yRow || g[cx][cy] != c) return n;
                ++n;
            }
        };
        return runOf(-1, 0) + runOf(1, 0) >= 2 || runOf(0, -1) + runOf(0, 1) >= 2;
    };
    for (int y = 0; y < board.yRow; ++y)
        for (int x = 0; x < board.xColumn; ++x)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int x2 = x + dx, y2 = y + dy;
                if (x2 >= board.xColumn || y2 >= board.yRow || g[x][y] < 0 || g[x2][y2] < 0) continue;
                std::swap(g[x][y], g[x2][y2]);
                const bool ok = lines(x, y) || lines(x2, y2);
                std::swap(g[x][y], g[x2][y2]);
                if (ok) return std::array<int, 4>{x, y, x2, y2};
            }
    return std::nullopt;
}

void PointerDrag(WholeGameRun& t, Vec2 a, Vec2 b, int frames) { Pointer(*t.engine, t.App()).MouseDrag(a, b, frames); }

void PlayMatch3(WholeGameRun& t) {
    auto* proc = t.engine->procedures.Get<ProcedureLinkGameScene>();
    ASSERT_TRUE(t.Until(5, [&] { return proc->m_LinkGameManeger && proc->m_LinkGameManeger->HasGrid(); }));
    LinkGameManager& board = *proc->m_LinkGameManeger;
    for (int moves = 0; moves < 6 && !board.gameOver; ++moves) {
        t.App().StepSeconds(1.0f);  // the board settles
        auto m = FindSwap(board);
        if (!m) continue;
        const Camera cam = t.engine->Get<Renderer>()->camera;  // the scene frames its own
        PointerDrag(t, cam.WorldToCanvas(board.CorrectPositon((*m)[0], (*m)[1])),
                    cam.WorldToCanvas(board.CorrectPositon((*m)[2], (*m)[3])), 4);
    }
}

// A few shots by drag; they seldom clear a group, so this case mostly guards the count and
// the way back rather than the experience.
void PlayBubble(WholeGameRun& t) {
    t.App().StepSeconds(1.0f);
    for (int shot = 0; shot < 4; ++shot) {  // aim up from the launcher's side of the screen
        PointerDrag(t, {540, 1500}, {540 + 120.0f * (shot - 2), 900}, 10);
        t.App().StepSeconds(1.5f);
    }
}

const MiniGameCase kMiniGames[] = {
    {"Match3", "MiniGameUI/Panel/FireGame/Enter", "LinkGameUI/GameOverPanel/Card/Score",
     "LinkGameUI/GameOverPanel/Card/Exit", "LinkGame", PlayMatch3,
     [](Engine& e) {
         auto* p = e.procedures.Get<ProcedureLinkGameScene>();
         return p->m_LinkGameManeger && p->m_LinkGameManeger->gameOver;
     }},
    {"Bubble", "MiniGameUI/Panel/IceGame/Enter", "BubbleGameUI/GameOverPanel/Card/Score",
     "BubbleGameUI/GameOverPanel/Card/Exit", "BubbleGame", PlayBubble,
     [](Engine& e) {
         auto* p = e.procedures.Get<ProcedureBubbleGameScene>();
         return p->m_BubbleGameManeger && p->m_BubbleGameManeger->gameOver;
     }},
};

struct MiniGameRoundTrip : WholeGameRun, ::testing::WithParamInterface<MiniGameCase> {};

// Guards against the trip into a mini-game and back losing anything: the result's score
// added as fire experience with one completion counted in the save, the return re-opening
// the main menu with the diary and chapter selection made and closed once more, and both
// opening again from the menu.
TEST_P(MiniGameRoundTrip, PlayFromTheMenuAndReturn) {
    const MiniGameCase& c = GetParam();
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::LoginUI); }));
    ArchiveComponent* archive = GameEntry::Archive();
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("小星"));
    archive->LoadPlayerInfo("小星");
    archive->SetNew();
    archive->m_player_model->GuideData.MiniGameUnlock = archive->m_player_model->GuideData.DiaryUnlock = true;
    ASSERT_TRUE(archive->SavePlayerInfo());
    Step("click LoginUI/Enter");
    ClickSlot("小星");
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::MainUI) && engine->Get<BuiltinDataComponent>()->LoadingUI() == nullptr; }));
    Step("wait 0.5");

    Step("click MainUI/Bottom/Tiles/MiniGameBtn");
    Step(std::string("until-visible ") + c.enter + " 3");
    Step(std::string("click ") + c.enter);
    const auto before = Saved("小星");
    c.play(*this);
    ASSERT_TRUE(Until(75, [&] { return c.over(*engine); })) << "the game never ended";
    Step(std::string("until-visible ") + c.exitPath + " 3");
    std::string shown;
    ASSERT_TRUE(run->TextOf(c.scorePath, shown));
    const int score = std::atoi(shown.c_str());
    const auto after = Saved("小星");
    EXPECT_EQ(after["MiniGameData"]["Datas"][c.countKey]["Count"], 1);
    EXPECT_EQ(after["MiniGameData"]["AllCompleteCount"], 1);
    EXPECT_EQ(after["FightData"]["FightElements"]["Fire"]["CurValue"].get<int>() -
                  before["FightData"]["FightElements"]["Fire"]["CurValue"].get<int>(),
              score)
        << "the score shown (" << shown << ") is not what reached the save";

    Step(std::string("click ") + c.exitPath);
    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureMainScene>() && Has(UIFormId::MainUI); }));
    ASSERT_TRUE(Until(5, [&] { return engine->Get<BuiltinDataComponent>()->LoadingUI() == nullptr; }));
    Step("wait 0.5");
    EXPECT_FALSE(Has(UIFormId::DiaryUI));
    EXPECT_FALSE(Has(UIFormId::StoryChoiceUI));
    EXPECT_FALSE(log.Contains("日记ui为空"));
    EXPECT_FALSE(log.Contains("l_StoryChoiceUI ui为空"));

    Step("click MainUI/Bottom/Tiles/DiaryBtn");
    Step("until-visible DiaryUI/Panel/Close 2");
    Step("click DiaryUI/Panel/Close");
    Step("wait 0.5");
    EXPECT_FALSE(Has(UIFormId::DiaryUI));
    Step("click MainUI/Bottom/MainPlotBtn");
    Step("until-visible StoryChoiceUI/Panel/Close 2");
    Step("click StoryChoiceUI/Panel/Close");
    Step("wait 0.5");
    EXPECT_FALSE(Has(UIFormId::StoryChoiceUI));
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(BothGames, MiniGameRoundTrip, ::testing::ValuesIn(kMiniGames),
                         [](const ::testing::TestParamInfo<MiniGameCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace hs::test
