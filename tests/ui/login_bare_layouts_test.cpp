// Layouts are content: a form whose layout lacks its parts must log what is missing and
// go on working as far as it can, never crash, through set-up, opening, closing and the
// events it listens to.
#include "login_fixture.h"

#include "shell/GameEvents.h"

#include <nlohmann/json.hpp>

using namespace hs;
using namespace hs::test::meta;

namespace {

struct BareCase {
    const char* name;
    UIFormId id;
    const char* asset;
    const char* logic;
};
void PrintTo(const BareCase& c, std::ostream* os) { *os << c.name; }

struct BareLayout : MetaScreensTest, ::testing::WithParamInterface<BareCase> {};

} // namespace

// Guards against a null part being followed anywhere in the form's own handling.
TEST_P(BareLayout, OpensClosesAndHearsItsEventsWithoutItsParts) {
    const BareCase& c = GetParam();
    archive->LoadPlayerInfo("小星");
    content.Layout(c.asset, fmt::format(R"({{"name":"{0}","components":[{{"type":"{1}"}}]}})", c.asset, c.logic));
    for (int round = 0; round < 2; ++round) {
        UGuiForm* form = Open(c.id);
        ASSERT_NE(form, nullptr) << "round " << round;
        engine->events.Fire<ArchiveAddEvent>(nullptr);
        engine->events.Fire<LoadingUpdateEvent>(nullptr, 0.5f);
        engine->events.Fire<LoadingCompleteEvent>(nullptr);
        app->Step(3);
        form->Close(true);
        app->Step(2);
    }
    EXPECT_TRUE(log.Contains("has no part")) << "the missing parts are named in the log";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BareLayout,
    ::testing::Values(BareCase{"Login", UIFormId::LoginUI, "LoginUI", "LoginUILogic"},
                      BareCase{"Archive", UIFormId::ArchiveUI, "ArchiveUI", "ArchiveUILogic"},
                      BareCase{"ArchiveCreate", UIFormId::ArchiveCreateUI, "ArchiveCreateUI", "ArchiveCreateUILogic"},
                      BareCase{"Setting", UIFormId::SettingUI, "SettingUI", "SettingUILogic"},
                      BareCase{"Loading", UIFormId::LoadingUI, "LoadingUI", "LoadingUILogic"},
                      BareCase{"Roles", UIFormId::RolesUI, "RolesUI", "RolesUILogic"},
                      BareCase{"Diary", UIFormId::DiaryUI, "DiaryUI", "DiaryUILogic"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a loading-screen template without its parts crashing the scene switch.
TEST_F(MetaScreensTest, ABareLoadingScreenStillLeavesOnCompletion) {
    GameObject* screen = engine->world.Instantiate(nlohmann::json::parse(R"({"name":"L","components":[{"type":"LoadingUI"}]})"),
                                                   nullptr, &engine->world.Persistent());
    ASSERT_NE(screen, nullptr);
    LifetimeRef life = screen->Life();
    engine->events.Fire<LoadingUpdateEvent>(nullptr, 0.5f);
    engine->events.Fire<LoadingCompleteEvent>(nullptr);
    EXPECT_TRUE(app->UpdateUntil(120, [&] { return life.expired(); }));
}
