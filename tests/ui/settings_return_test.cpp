// A whole-game run, headless, with a temporary data folder: quitting from the settings
// screen writes the save. (The way back to the slot list is tests/scripts/pick-a-slot-then-
// return-from-settings.txt.)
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

// Runs the whole game from CreateGame on a sandbox data folder with audio off, and presses buttons
// by their path in the UI tree. The sandbox is declared before the engine and the runner, so its
// folder outlives both.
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
        // The engine may come with the screens already registered. The lookup of LoginUILogic
        // keeps them from being installed a second time.
        if (!engine->world.Registry().Has("LoginUILogic")) InstallScreensMeta(*engine);
        run = std::make_unique<ScriptRunner>(*engine);
    }
    void TearDown() override {
        // The runner was built on a reference to the engine, so it has to go first.
        run.reset();
        engine.reset();
    }
    bool Has(UIFormId id) { return UIExtension::HasUIForm(GameEntry::UI(), id); }
    bool Until(float seconds, const std::function<bool()>& done) {
        // Turns seconds into updates at 60 per second, so Until(2, ...) gives up after 120.
        return run->App().UpdateUntil(static_cast<int>(seconds * 60), done);
    }
    void Click(const std::string& path) {
        std::string error;
        // A failed ASSERT leaves only this helper. The test itself goes on to its next line.
        ASSERT_TRUE(run->Click(path, error)) << error;
    }
    GameObject* LoadingScreen() { return engine->Get<BuiltinDataComponent>()->LoadingUI(); }
};

} // namespace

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
    // MainUI alone is not enough: the next click also waits until the loading screen is gone.
    ASSERT_TRUE(Until(10, [&] { return Has(UIFormId::MainUI) && LoadingScreen() == nullptr; }));

    // Set on the model with no save call, so only quitting can bring 4321 into the file.
    archive->m_player_model->TotalLovePoint = 4321;  // in memory only
    Click("MainUI/Top/SettingBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("SettingUI/Panel/ExitBtn"); }));
    Click("SettingUI/Panel/ExitBtn");
    ASSERT_TRUE(Until(2, [&] { return run->IsVisible("DialogForm/Panel/Mode2/ConfirmButton"); }));
    Click("DialogForm/Panel/Mode2/ConfirmButton");
    EXPECT_TRUE(engine->ShutdownRequested());
    // A second component shares no player model with the running one, so the value it shows must
    // come from the written save.
    ArchiveComponent fresh(*engine);
    fresh.LoadPlayerInfo("乙");
    ASSERT_TRUE(fresh.HasPlayer());
    EXPECT_EQ(fresh.m_player_model->TotalLovePoint, 4321);
}
