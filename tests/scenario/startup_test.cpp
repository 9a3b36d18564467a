// Whole-game runs from the launch procedure, headless, against a temporary data folder.
#include "game/Game.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/scene_loader.h"
#include "platform/services/ui_form_manager.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace hs;
namespace fs = std::filesystem;

namespace {

struct Startup : ::testing::Test {
    fs::path dir;
    LogCapture log;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("hs-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(dir);
    }
    void Start(const std::string& contentRoot = {}) {
        GameOptions o;
        o.dataPath = dir.string();
        o.contentRoot = contentRoot;
        engine = CreateGame(o);
    }
};

} // namespace

// Guards against the start-up chain stalling anywhere between launch and login.
TEST_F(Startup, LaunchReachesLoginWithTheLoginFormOpen) {
    Start();
    HeadlessApp app(*engine);
    ASSERT_TRUE(app.UpdateUntil(600, [&] { return engine->procedures.IsCurrent<ProcedureLogin>(); }))
        << "stuck in " << (engine->procedures.Current() ? engine->procedures.Current()->Name() : "none");
    EXPECT_EQ(engine->procedures.GetData("NextSceneId"), 5);
    ASSERT_TRUE(app.UpdateUntil(120, [&] { return GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"); }));
    // The login scene loads without the loading screen, and nothing is saved yet.
    EXPECT_EQ(engine->world.Find("LoadingUI"), nullptr);
    EXPECT_TRUE(fs::is_empty(dir) || !fs::exists(dir / "ArchiveInfo.json"));
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

// Guards against a broken table letting the game leave the preload (it must stay).
TEST_F(Startup, ABrokenTableKeepsTheGameInPreload) {
    fs::path content = dir / "content";
    fs::create_directories(content / "Assets");
    fs::copy(fs::path(HS_ASSETS_DIR), content / "Assets", fs::copy_options::recursive);
    {
        std::ofstream f(content / "Assets/Res/DataTables/Music.txt", std::ios::app);
        f << "\t7\t\tbroken\tnot-an-int-here\n\t1\t\tdup\n";
    }
    Start(content.string());
    HeadlessApp app(*engine);
    app.Step(120);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedurePreload>());
    EXPECT_TRUE(log.Contains("Can not load data table 'Assets/Res/DataTables/Music.txt'"));
}
