// Whole-game runs through the login scene and back, headless, with a temporary data
// folder: pick a slot, reach the main scene behind the loading screen, go back to the
// slot list from the settings screen.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/core/world.h"
#include "platform/services/ui_form_manager.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "ui/InstallScreensMeta.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace hs;
namespace fs = std::filesystem;

namespace {

struct WholeGame : ::testing::Test {
    test::Sandbox box{"screens-game"};
    fs::path dir = box.Path();
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> run;

    void SetUp() override {
        GameOptions o;
        o.dataPath = dir.string();
        o.audio = false;
        engine = CreateGame(o);
        if (!engine->world.Registry().Has("LoginUILogic")) InstallScreensMeta(*engine);
        run = std::make_unique<ScriptRunner>(*engine);
    }
    void TearDown() override {
        run.reset();
        engine.reset();
    }
    bool Has(UIFormId id) { return UIExtension::HasUIForm(GameEntry::UI(), id); }
    bool Until(float seconds, const std::function<bool()>& done) {
        return run->App().UpdateUntil(static_cast<int>(seconds * 60), done);
    }
    void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(run->Click(path, error)) << error;
    }
    GameObject* LoadingScreen() { return engine->Get<BuiltinDataComponent>()->LoadingUI(); }
};

} // namespace

// Guards against any link of the way in and back breaking: the login screen's enter, the
// slot list's entry, the loading screen of the main-scene switch (and its leaving), the
// settings screen's return, and the slot list (not the login screen) on the way back.
TEST_F(WholeGame, PickASlotThenReturnToTheSlotListFromSettings) {
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::LoginUI); }));
    ArchiveComponent* archive = GameEntry::Archive();
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("甲"));
    archive->LoadPlayerInfo("甲");
    archive->SetNew();  // past the opening story

    Click("LoginUI/Enter");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("ArchiveUI/Panel/List/Content/ArchiveSlot"); }));
    std::string shown;
    ASSERT_TRUE(run->TextOf("ArchiveUI/Panel/List/Content/ArchiveSlot/Name", shown));
    EXPECT_EQ(shown, "甲");
    Click("ArchiveUI/Panel/List/Content/ArchiveSlot");

    ASSERT_TRUE(Until(2, [&] { return LoadingScreen() != nullptr; })) << "the main scene loads behind the loading screen";
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::MainUI); }));
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureMainScene>());
    EXPECT_TRUE(Until(3, [&] { return LoadingScreen() == nullptr; })) << "the loading screen removes itself";

    Click("MainUI/Top/SettingBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("SettingUI/Panel/ReturnBtn"); }));
    Click("SettingUI/Panel/ReturnBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("DialogForm/Panel/Mode2/ConfirmButton"); }));
    Click("DialogForm/Panel/Mode2/ConfirmButton");

    ASSERT_TRUE(Until(10, [&] { return engine->procedures.IsCurrent<ProcedureLogin>() && Has(UIFormId::ArchiveUI); }));
    EXPECT_FALSE(Has(UIFormId::LoginUI));
    EXPECT_FALSE(Has(UIFormId::SettingUI));
    EXPECT_EQ(LoadingScreen(), nullptr) << "the login scene loads without the loading screen";
    EXPECT_TRUE(run->IsVisible("ArchiveUI/Panel/List/Content/ArchiveSlot"));
}

// Guards against a save changed in the main scene not reaching its file when the player
// quits from the settings screen.
TEST_F(WholeGame, QuittingFromSettingsWritesTheSaveAndEnds) {
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::LoginUI); }));
    ArchiveComponent* archive = GameEntry::Archive();
    ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("乙"));
    archive->LoadPlayerInfo("乙");
    archive->SetNew();
    Click("LoginUI/Enter");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("ArchiveUI/Panel/List/Content/ArchiveSlot"); }));
    Click("ArchiveUI/Panel/List/Content/ArchiveSlot");
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::MainUI) && LoadingScreen() == nullptr; }));

    archive->m_player_model->TotalLovePoint = 4321;  // in memory only
    Click("MainUI/Top/SettingBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("SettingUI/Panel/ExitBtn"); }));
    Click("SettingUI/Panel/ExitBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("DialogForm/Panel/Mode2/ConfirmButton"); }));
    Click("DialogForm/Panel/Mode2/ConfirmButton");
    EXPECT_TRUE(engine->ShutdownRequested());
    ArchiveComponent fresh(*engine);
    fresh.LoadPlayerInfo("乙");
    ASSERT_TRUE(fresh.HasPlayer());
    EXPECT_EQ(fresh.m_player_model->TotalLovePoint, 4321);
}
