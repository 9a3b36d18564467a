// The whole game with its shipped content: from the login to the main menu of a save past
// its opening story, the status screen's exchange, the level-up tip it leads to, and into
// the bubble shooter from the mini-game menu — all through the pointer.
#include "data/DataTables.h"
#include "game/Game.h"
#include "platform/services/data_table_store.h"
#include "game/ScriptRunner.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "shell/GameEntry.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

struct MainSceneScenario : ::testing::Test {
    Sandbox box{"main-scenario"};
    fs::path data = box.Path();
    std::unique_ptr<Engine> game;
    std::unique_ptr<ScriptRunner> run;

    void TearDown() override {
        run.reset();
        game.reset();
    }

    // A slot past its opening story with the status and mini-games unlocked, written by
    // a run of its own.
    void WriteSave() {
        GameOptions o;
        o.dataPath = data.string();
        o.audio = false;
        o.start = false;
        auto setup = CreateGame(o);
        for (auto name : DataTableNames) {  // the heroine's texts come from the tables
            DataTableBase* t = setup->dataTables->CreateDataTable("DR" + std::string(name), "");
            std::string error;
            ASSERT_TRUE(t && setup->dataTables->ReadDataNow(*t, DataTableAssetName(name), error)) << error;
        }
        ArchiveComponent* archive = setup->Get<ArchiveComponent>();
        archive->LoadArchiveInfo();
        ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("小星"));
        archive->LoadPlayerInfo("小星");
        archive->SetNew();
        PlayerInfo& p = *archive->m_player_model;
        p.GuideData.StatusUnlock = p.GuideData.MiniGameUnlock = true;
        p.TotalLovePoint = 1;
        p.RoleModels[0].LoveValue = 7;
        ASSERT_TRUE(archive->SavePlayerInfo());
    }
    void StartGame() {
        GameOptions o;
        o.dataPath = data.string();
        o.audio = false;
        game = CreateGame(o);
        run = std::make_unique<ScriptRunner>(*game);
    }
    void Step(const std::string& line) {
        std::string error;
        ASSERT_TRUE(run->RunLine(line, error)) << line << ": " << error;
    }
    nlohmann::json Saved() {
        std::ifstream in(data / (ArchiveComponent::PlayerSettingName("小星") + ".json"), std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

// Guards against the pieces of the main scene not meeting: the menu showing the save,
// the locks, the exchange reaching the save, the level-up tip reaching the banner, and
// the mini-game start reaching the scene switch.
TEST_F(MainSceneScenario, LoginToMenuExchangeLevelUpTipAndIntoTheBubbleShooter) {
    ASSERT_NO_FATAL_FAILURE(WriteSave());
    StartGame();
    Step("until-visible LoginUI/Enter 10");
    Step("click LoginUI/Enter");
    Step("until-visible ArchiveUI/Panel/List/Content 5");
    Step("wait 0.5");
    GameObject* list = run->Find("ArchiveUI/Panel/List/Content");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->ChildCount(), 1u);
    auto* cell = list->Child(0)->GetComponent<RectTransform>();
    ASSERT_NE(cell, nullptr);
    const Rect r = cell->CanvasRect();
    run->ClickAt(UiToScreen({r.x + r.w / 2, r.y + r.h / 2}));

    Step("until-visible MainUI/Bottom/MainPlotBtn 10");
    Step("wait 1");
    Step("expect-text MainUI/Top/Card/Name 蓝汐");
    Step("expect-text MainUI/Top/Card/LoveValue 好感度：7/10\u3000陌生人");
    Step("expect-text MainUI/Top/Card/Points/Count 1");
    Step("expect-visible MainUI/Bottom/Tiles/DiaryBtn/LockedImage");
    Step("expect-hidden MainUI/Bottom/Tiles/MyStatusBtn/LockedImage");

    Step("click MainUI/Bottom/Tiles/DiaryBtn");
    Step("wait 0.5");
    Step("expect-hidden DiaryUI");

    Step("click MainUI/Bottom/Tiles/MyStatusBtn");
    Step("until-visible MyStatusUI/Panel/Magic/Fire 3");
    Step("expect-text MyStatusUI/Panel/Magic/Fire/Bar/CurExpText 0 / 10");
    Step("click MyStatusUI/Panel/Magic/Fire/AddBtn");
    Step("until-visible DialogForm/Panel/Mode2/ConfirmButton 3");
    Step("click DialogForm/Panel/Mode2/ConfirmButton");
    Step("wait 0.3");
    Step("expect-hidden MyStatusUI");
    const auto saved = Saved();
    EXPECT_EQ(saved["TotalLovePoint"].get<int>(), 0);
    // The 1000 experience went to fire, and the procedure raises its level one step a frame.
    EXPECT_GE(saved["FightData"]["FightElements"]["Fire"]["Level"].get<int>(), 2);

    Step("until-visible MainUI/TipsImage 3");
    Step("expect-text MainUI/TipsImage/Text 火魔力等级提升，当前等级：Lv.2");
    Step("expect-text MainUI/Top/Card/Points/Count 0");

    Step("click MainUI/Bottom/Tiles/MiniGameBtn");
    Step("until-visible MiniGameUI/Panel/IceGame/Enter 3");
    Step("expect-visible MiniGameUI/Panel/FireGame/Intro");
    Step("click MiniGameUI/Panel/IceGame/Enter");
    Step("wait 3");
    Step("expect-log Enter procedure 'ProcedureBubbleGameScene'.");
}

} // namespace
} // namespace hs::test
