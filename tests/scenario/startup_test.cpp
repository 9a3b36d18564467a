// Whole-game runs from the launch procedure, headless, against a temporary data folder.
#include "game/Game.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "data/DataTables.h"
#include "platform/render/renderer.h"
#include "platform/services/data_table_store.h"
#include "platform/services/resource_loader.h"
#include "platform/services/scene_loader.h"
#include "platform/services/ui_form_manager.h"
#include "player/BuiltinDataComponent.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "support/content.h"
#include "support/sandbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace hs;
namespace fs = std::filesystem;

namespace {

struct Startup : ::testing::Test {
    test::Sandbox box{"startup"};
    fs::path dir = box.Path();
    LogCapture log;
    std::unique_ptr<Engine> engine;

    void TearDown() override {
        engine.reset();
    }
    // A content folder that links to the shipped assets except the Res folders named,
    // which are copied so a test can break them.
    std::string CopyContent(std::initializer_list<std::string_view> copied) {
        test::Content content(dir / "content");
        content.LinkShippedCopying(copied);
        return content.Str();
    }
    void ReachLogin(HeadlessApp& app) {
        ASSERT_TRUE(app.UpdateUntil(600, [&] { return engine->procedures.IsCurrent<ProcedureLogin>(); }));
        ASSERT_TRUE(app.UpdateUntil(120, [&] { return GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"); }));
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
    const std::string content = CopyContent({"DataTables"});
    {
        std::ofstream f(fs::path(content) / "Assets/Res/DataTables/Music.txt", std::ios::app);
        f << "\t1\t\tdup\n";
    }
    Start(content);
    HeadlessApp app(*engine);
    app.Step(120);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedurePreload>());
    EXPECT_TRUE(log.Contains("Can not load data table 'Assets/Res/DataTables/Music.txt'"));
}

// Guards against a missing font being skipped: the game must wait in preload, saying why.
TEST_F(Startup, AMissingFontKeepsTheGameInPreload) {
    const std::string content = CopyContent({"Fonts"});
    fs::remove(fs::path(content) / "Assets/Res/Fonts/MainFont.ttf");
    Start(content);
    HeadlessApp app(*engine);
    app.Step(60);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedurePreload>());
    EXPECT_TRUE(log.Contains("Can not load font 'MainFont' from 'Assets/Res/Fonts/MainFont.ttf' with error message"));
}

// Guards against the first frame waiting for the tables and the font, and against the
// deferred loading changing the preload's order: every table in its list's order, and
// the game still reaches the login screen with the splash taken down under it.
TEST_F(Startup, TheSplashIsDrawnBeforeAnyTableAndThePreloadKeepsItsOrder) {
    Start();
    std::vector<std::string> loaded;
    engine->events.On<LoadDataTableSuccessEventArgs>(
        [&](const void*, const LoadDataTableSuccessEventArgs& e) { loaded.push_back(e.DataTableAssetName); });
    HeadlessApp app(*engine);
    app.Step();  // the first frame
    ASSERT_TRUE(engine->procedures.IsCurrent<ProcedureSplash>());
    EXPECT_EQ(engine->dataTables->Count(), 0) << "no table asked for before the first frame";
    EXPECT_EQ(engine->resources->PendingCount(), 0u);
    ASSERT_NE(engine->world.Find("Splash"), nullptr);
    // The backdrop is on screen: the sky at the top is not the black of an empty frame.
    const Color sky = engine->Get<Renderer>()->ReadPixel(540, 40);
    EXPECT_GT(sky.r + sky.g + sky.b, 0.5f);
    ReachLogin(app);
    std::vector<std::string> expected;
    for (std::string_view name : DataTableNames) expected.push_back(DataTableAssetName(name));
    EXPECT_EQ(loaded, expected);
    app.Step(2);
    EXPECT_EQ(engine->world.Find("Splash"), nullptr) << "the login form covers the splash, which goes";
}

// Guards against the font check (only the file's head is read now) letting a file that
// is no font through: the game waits in preload and says why.
TEST_F(Startup, AFileThatIsNoFontKeepsTheGameInPreload) {
    const std::string content = CopyContent({"Fonts"});
    {
        std::ofstream f(fs::path(content) / "Assets/Res/Fonts/MainFont.ttf", std::ios::trunc);
        f << "<html>this is not a font, only a page that was saved by mistake</html>";
    }
    Start(content);
    HeadlessApp app(*engine);
    app.Step(60);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedurePreload>());
    EXPECT_TRUE(log.Contains("Can not load font 'MainFont' from 'Assets/Res/Fonts/MainFont.ttf' with error message "
                             "'Not a TrueType or OpenType font.'."));
}

// Guards against a switch to a scene with no row touching the current scene and forms.
TEST_F(Startup, ASceneWithoutARowLeavesEverythingAsItWas) {
    Start();
    HeadlessApp app(*engine);
    ReachLogin(app);
    engine->procedures.SetData("NextSceneId", 42);
    engine->procedures.ChangeState<ProcedureChangeScene>();
    app.Step(30);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureChangeScene>());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can not load scene '42' from data table."), 1);
    EXPECT_TRUE(GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"));
    EXPECT_NE(GameEntry::Scene(), nullptr);
    EXPECT_EQ(GameEntry::Scene()->GetLoadedSceneAssetNames(), std::vector<std::string>{"LoginScene"});
}

// Guards against a switch that stops at a missing row going on with the finished flag of
// the switch before it (the match-3 procedure was entered with the login scene loaded).
TEST_F(Startup, ASecondSwitchToASceneWithoutARowStaysPut) {
    const std::string content = CopyContent({"DataTables"});
    {
        const fs::path table = fs::path(content) / "Assets/Res/DataTables/Scene.txt";
        std::ifstream in(table);
        std::string kept, line;
        while (std::getline(in, line))
            if (line.rfind("\t3\t", 0) != 0) kept += line + "\n";
        in.close();
        std::ofstream(table, std::ios::trunc) << kept;
    }
    Start(content);
    HeadlessApp app(*engine);
    ReachLogin(app);  // the first switch, to the login scene, has finished
    engine->procedures.SetData("NextSceneId", 3);
    engine->procedures.ChangeState<ProcedureChangeScene>();
    app.Step(30);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureChangeScene>());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can not load scene '3' from data table."), 1);
    EXPECT_EQ(GameEntry::Scene()->GetLoadedSceneAssetNames(), std::vector<std::string>{"LoginScene"});
    EXPECT_TRUE(GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"));
}

// Guards against a Scene row outside the known ids being entered or reported once only.
TEST_F(Startup, AnUnknownSceneIdIsReportedEveryFrame) {
    const std::string content = CopyContent({"DataTables"});
    {
        std::ofstream f(fs::path(content) / "Assets/Res/DataTables/Scene.txt", std::ios::app);
        f << "\t9\t\tLoginScene\t0\n";
    }
    Start(content);
    HeadlessApp app(*engine);
    ReachLogin(app);
    engine->procedures.SetData("NextSceneId", 9);
    engine->procedures.ChangeState<ProcedureChangeScene>();
    ASSERT_TRUE(app.UpdateUntil(60, [&] { return log.Count(LogLevel::Error, "Invalid Scene Id: 9") > 0; }));
    const int before = log.Count(LogLevel::Error, "Invalid Scene Id: 9");
    app.Step(10);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid Scene Id: 9"), before + 10);
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureChangeScene>());
}

// Guards against the loading screen showing for the login scene, or missing for others.
TEST_F(Startup, OnlyTheLoginSceneLoadsWithoutTheLoadingScreen) {
    Start();
    HeadlessApp app(*engine);
    ReachLogin(app);
    EXPECT_EQ(GameEntry::BuiltinData()->m_loadingUI.Raw(), nullptr);
    engine->procedures.SetData("NextSceneId", 2);
    engine->procedures.ChangeState<ProcedureChangeScene>();
    EXPECT_NE(GameEntry::BuiltinData()->LoadingUI(), nullptr);
    ASSERT_TRUE(app.UpdateUntil(120, [&] { return engine->procedures.IsCurrent<ProcedureBattleScene>(); }));
    // The old scene and its forms went with the switch.
    EXPECT_EQ(GameEntry::Scene()->GetLoadedSceneAssetNames(), std::vector<std::string>{"BattleScene"});
    EXPECT_FALSE(GameEntry::UI()->HasUIForm("Assets/Res/UI/UIForms/LoginUI.json"));
}

namespace {
struct ModeCase {
    ResourceMode mode;
    const char* locale;   // the system's preferred locale
    std::vector<std::string> chain;  // procedures seen between the splash and the preload
    const char* variant;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << static_cast<int>(c.mode) << " " << c.locale; }

struct ResourceModes : Startup, ::testing::WithParamInterface<ModeCase> {
    void TearDown() override {
        SetResourceMode(ResourceMode::Editor);
        SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, nullptr);
        Startup::TearDown();
    }
};
} // namespace

// Guards against a packaged build's start-up chain stalling or skipping its step, and
// against the language variant being read in the wrong mode or mapped wrongly.
TEST_P(ResourceModes, EachModeReachesLoginThroughItsOwnStepsWithTheSystemsLanguage) {
    const ModeCase& c = GetParam();
    SetResourceMode(c.mode);
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locale);
    Start();
    EXPECT_EQ(engine->procedures.Get<ProcedureLaunch>()->ResourceVariant(), c.variant);
    HeadlessApp app(*engine);
    std::vector<std::string> seen;
    ASSERT_TRUE(app.UpdateUntil(600, [&] {
        const std::string name = engine->procedures.Current()->Name();
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        return engine->procedures.IsCurrent<ProcedureLogin>();
    }));
    const auto splash = std::find(seen.begin(), seen.end(), "ProcedureSplash");
    const auto preload = std::find(seen.begin(), seen.end(), "ProcedurePreload");
    ASSERT_TRUE(splash != seen.end() && preload != seen.end());
    EXPECT_EQ(std::vector<std::string>(splash + 1, preload), c.chain);
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ResourceModes,
    ::testing::Values(ModeCase{ResourceMode::Editor, "en_US", {}, ""},
                      ModeCase{ResourceMode::Package, "en_US", {"ProcedureInitResources"}, "en-us"},
                      ModeCase{ResourceMode::Package, "zh_TW", {"ProcedureInitResources"}, "zh-tw"},
                      ModeCase{ResourceMode::Updatable, "ko_KR", {"ProcedureCheckVersion"}, "ko-kr"},
                      ModeCase{ResourceMode::Updatable, "zh_CN", {"ProcedureCheckVersion"}, "zh-cn"},
                      ModeCase{ResourceMode::Package, "fr_FR", {"ProcedureInitResources"}, "zh-cn"}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return "Case" + std::to_string(i.index); });
