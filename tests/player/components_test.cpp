// The game's own components beside the archive: start-up order, the loading screen's
// holder, the routine runner, and making objects by type name.
#include "player_fixture.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/BuiltinDataComponent.h"
#include "player/MonoComponent.h"
#include "player/ReflectUtil.h"

namespace hs::test {
namespace {

using Components = PlayerTest;

// Guards against a component missing from GameEntry, or the settings store lacking its helper.
TEST_F(Components, InstallAddsEveryComponentAndTheSettingStore) {
    EXPECT_NE(GameEntry::MonoUtil(), nullptr);
    EXPECT_NE(GameEntry::Archive(), nullptr);
    EXPECT_NE(GameEntry::BuiltinData(), nullptr);
    ASSERT_NE(GameEntry::Setting(), nullptr);
    EXPECT_NE(dynamic_cast<JsonFileSettingHelper*>(GameEntry::Setting()->Helper()), nullptr);
}

// Guards against a missing loading-screen template going unreported, or crashing its use.
TEST_F(Components, AMissingLoadingScreenTemplateIsReportedAtStartUp) {
    LogCapture log;
    MakeGame();
    EXPECT_TRUE(log.Has(LogLevel::Error, "LoadingUI未赋值"));
    EXPECT_EQ(GameEntry::BuiltinData()->OpenLoadingUI(), nullptr);
    EXPECT_EQ(GameEntry::BuiltinData()->LoadingUI(), nullptr);
}

// Guards against the loading screen being made outside the persistent scene, or a
// stale pointer surviving the screen's removal.
TEST_F(Components, TheLoadingScreenIsMadeFromItsTemplateInThePersistentScene) {
    std::filesystem::create_directories(content_.Path() / "Assets/Res/UI");
    WriteFile(content_.File("Assets/Res/UI/LoadingUI.json"), R"({"name":"LoadingUI","children":[{"name":"Bar"}]})");
    LogCapture log;
    MakeGame();
    EXPECT_FALSE(log.Has(LogLevel::Error, "LoadingUI未赋值"));
    BuiltinDataComponent& builtin = *GameEntry::BuiltinData();
    GameObject* screen = builtin.OpenLoadingUI();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "LoadingUI");
    EXPECT_EQ(screen->scene(), &engine_->world.Persistent());
    EXPECT_NE(screen->Find("Bar"), nullptr);
    EXPECT_EQ(builtin.LoadingUI(), screen);

    engine_->world.Destroy(screen);
    app_->Step();
    EXPECT_EQ(builtin.LoadingUI(), nullptr);
    GameObject* second = builtin.OpenLoadingUI();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(builtin.LoadingUI(), nullptr);
}

// Guards against a broken template crashing start-up instead of being reported.
TEST_F(Components, ABrokenLoadingScreenTemplateIsReported) {
    std::filesystem::create_directories(content_.Path() / "Assets/Res/UI");
    WriteFile(content_.File("Assets/Res/UI/LoadingUI.json"), "{\"name\":");
    LogCapture log;
    MakeGame();
    EXPECT_TRUE(log.Contains("not a JSON object"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "LoadingUI未赋值"));
}

Routine CountFrames(int* frames, int until) {
    while (*frames < until) {
        ++*frames;
        co_await NextFrame{};
    }
}

// Guards against routines on the component not running over frames, or outliving the game.
TEST_F(Components, MonoComponentRunsRoutinesUntilStoppedOrTheGameEnds) {
    MonoComponent& mono = *GameEntry::MonoUtil();
    int frames = 0;
    const RoutineId id = mono.StartCoroutineHelper(CountFrames(&frames, 1000));
    EXPECT_NE(id, 0u);
    app_->Step(5);
    EXPECT_GE(frames, 5);
    EXPECT_TRUE(engine_->routines.IsRunning(id));
    mono.StopAllCoroutines();
    app_->Step();
    const int stoppedAt = frames;
    app_->Step(3);
    EXPECT_EQ(frames, stoppedAt);

    int more = 0;
    mono.StartCoroutine(CountFrames(&more, 1000));
    app_->Step(2);
    engine_.reset();  // must end the routine without touching freed memory (ASan)
    EXPECT_GT(more, 0);
}

struct Effect {
    virtual ~Effect() = default;
    virtual int Execute() = 0;
};
struct AddLoveTestEffect : Effect {
    int Execute() override { return 5; }
};
struct Unrelated {};

// Guards against unknown names crashing, objects of the wrong kind being handed out,
// and base-class requests failing.
TEST(ReflectUtilTest, MakesRegisteredTypesAsThemselvesOrTheirBases) {
    ReflectUtil::Register<AddLoveTestEffect, Effect>("AddLoveTestEffect");
    auto effect = ReflectUtil::CreateObject<Effect>("AddLoveTestEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Execute(), 5);
    EXPECT_NE(ReflectUtil::CreateObject<AddLoveTestEffect>("AddLoveTestEffect"), nullptr);
    EXPECT_EQ(ReflectUtil::CreateObject<Unrelated>("AddLoveTestEffect"), nullptr);

    LogCapture log;
    EXPECT_EQ(ReflectUtil::CreateObject<Effect>("NoSuchEffect"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Reflect name is null NoSuchEffect"));

    auto info = ReflectUtil::CreateObject<ArchiveInfo>("ArchiveInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->Datas.Empty());
    EXPECT_EQ(*ReflectUtil::CreateObject<StoryData>("StoryData"), StoryData());
}

} // namespace
} // namespace hs::test
