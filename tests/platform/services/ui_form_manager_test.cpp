#include "platform/services/ui_form_manager.h"

#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace hs;
namespace fs = std::filesystem;

namespace {

std::vector<std::string>* g_journal = nullptr;

// Writes every call into the journal as "<object name>.<call>".
class JournalLogic : public UIFormLogic {
public:
    const char* TypeName() const override { return "JournalLogic"; }
    void Note(const std::string& what) {
        if (g_journal) g_journal->push_back(gameObject().Name() + "." + what);
    }
    void OnInit(const UserData& u) override { Note("Init"); }
    void OnRecycle() override { Note("Recycle"); }
    void OnOpen(const UserData& u) override { UIFormLogic::OnOpen(u); Note("Open"); }
    void OnClose(bool s, const UserData& u) override { UIFormLogic::OnClose(s, u); Note("Close"); }
    void OnPause() override { UIFormLogic::OnPause(); Note("Pause"); }
    void OnResume() override { UIFormLogic::OnResume(); Note("Resume"); }
    void OnCover() override { Note("Cover"); }
    void OnReveal() override { Note("Reveal"); }
    void OnRefocus(const UserData&) override { Note("Refocus"); }
    void OnUpdate(float, float) override { ++updates; }
    void OnDepthChanged(int g, int d) override { Note("Depth" + std::to_string(g) + ":" + std::to_string(d)); }
    int updates = 0;
};

struct FormManager : ::testing::Test {
    test::Sandbox box{"uifm"};
    fs::path root = box.Path();
    std::vector<std::string> journal;
    std::unique_ptr<Engine> engine;
    UIFormManager* ui = nullptr;
    std::unique_ptr<HeadlessApp> app;
    std::vector<std::string> opened;   // asset names in the order success events arrived
    std::vector<std::string> failed;

    void SetUp() override {
        g_journal = &journal;
        fs::create_directories(root / "Assets/Res/UI/UIForms");
        for (const char* n : {"A", "B", "C"}) Write(n, std::string(R"({"name":")") + n + R"(","components":[{"type":"JournalLogic"}]})");
        Write("NoLogic", R"({"name":"NoLogic"})");
        Write("Broken", "{ not json");
        EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<Engine>(o);
        engine->world.Registry().Register<JournalLogic>("JournalLogic");
        ui = engine->Add<UIFormManager>(*engine);
        ASSERT_TRUE(ui->AddUIGroup("Default", 0));
        ASSERT_TRUE(ui->AddUIGroup("Top", 2));
        app = std::make_unique<HeadlessApp>(*engine);
        engine->events.On<OpenUIFormSuccessEventArgs>([this](const void*, const OpenUIFormSuccessEventArgs& e) {
            opened.push_back(e.UIForm->UIFormAssetName());
        });
        engine->events.On<OpenUIFormFailureEventArgs>([this](const void*, const OpenUIFormFailureEventArgs& e) {
            failed.push_back(e.UIFormAssetName + ": " + e.ErrorMessage);
        });
    }
    void TearDown() override {
        app.reset();
        engine.reset();
        g_journal = nullptr;
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Assets/Res/UI/UIForms" / (name + ".json")) << text;
    }
    static std::string Asset(const std::string& n) { return "Assets/Res/UI/UIForms/" + n + ".json"; }
    int Open(const std::string& n, bool pause = false, UserData u = {}, const std::string& group = "Default") {
        return ui->OpenUIForm(Asset(n), group, 50, pause, std::move(u));
    }
    JournalLogic* Logic(const std::string& n) {
        UIForm* f = ui->GetUIForm(Asset(n));
        return f ? static_cast<JournalLogic*>(f->Logic()) : nullptr;
    }
};

} // namespace

// Guards against a form appearing inside the open call: it loads, appears in a later
// frame (init before open), and its success event carries the caller's user data.
TEST_F(FormManager, OpeningIsAsynchronousAndReportsWithUserData) {
    int marker = 0;
    const UserData* seen = nullptr;
    UserData kept;
    engine->events.On<OpenUIFormSuccessEventArgs>([&](const void*, const OpenUIFormSuccessEventArgs& e) {
        kept = e.UserData;
        seen = &kept;
    });
    const int id = Open("A", false, &marker);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ui->IsLoadingUIForm(id));
    EXPECT_TRUE(ui->IsLoadingUIForm(Asset("A")));
    EXPECT_FALSE(ui->HasUIForm(Asset("A")));
    EXPECT_TRUE(journal.empty());
    app->Step();
    EXPECT_FALSE(ui->IsLoadingUIForm(id));
    ASSERT_TRUE(ui->HasUIForm(id));
    EXPECT_EQ((std::vector<std::string>{"A.Init", "A.Open", "A.Depth0:1"}), journal);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(kept == &marker);
    EXPECT_EQ(opened, std::vector<std::string>{Asset("A")});
    EXPECT_EQ(ui->GetUIForm(id)->Handle()->Parent(), ui->GetUIGroup("Default")->Handle());
}

// Guards against wrong stacking calls: a pausing form pauses and covers those below,
// a plain one only covers, and closing reveals and resumes them in order.
TEST_F(FormManager, StackingPausesCoversRevealsAndResumesInOrder) {
    Open("A");
    app->Step();
    Open("B", /*pause*/ true);
    app->Step();
    Open("C");
    app->Step();
    EXPECT_EQ((std::vector<std::string>{
                  "A.Init", "A.Open", "A.Depth0:1",
                  "B.Init", "B.Open", "B.Depth0:2", "A.Depth0:1", "A.Cover", "A.Pause",
                  "C.Init", "C.Open", "C.Depth0:3", "B.Depth0:2", "B.Cover", "A.Depth0:1"}),
              journal);
    EXPECT_FALSE(Logic("A")->gameObject().ActiveSelf());  // paused forms are hidden
    EXPECT_TRUE(Logic("B")->gameObject().ActiveSelf());   // covered only: still drawn
    journal.clear();
    ui->CloseUIForm(ui->GetUIForm(Asset("C")));
    EXPECT_EQ((std::vector<std::string>{"C.Cover", "C.Pause", "C.Close", "B.Depth0:2", "B.Reveal", "A.Depth0:1"}), journal);
    journal.clear();
    ui->CloseUIForm(ui->GetUIForm(Asset("B")));
    EXPECT_EQ((std::vector<std::string>{"B.Cover", "B.Pause", "B.Close", "A.Depth0:1", "A.Resume", "A.Reveal"}), journal);
    EXPECT_TRUE(Logic("A")->gameObject().ActiveSelf());
}

// Guards against a reopened form being loaded again or set up twice: closed forms wait
// in the pool (recycled once) and the next open takes the same instance at once.
TEST_F(FormManager, PoolReusesTheInstanceAndInitsOnce) {
    const int first = Open("A");
    app->Step();
    GameObject* obj = ui->GetUIForm(first)->Handle();
    ui->CloseUIForm(first);
    EXPECT_FALSE(ui->HasUIForm(Asset("A")));
    app->Step();
    EXPECT_EQ(ui->PooledCount(Asset("A")), 1);
    EXPECT_FALSE(obj->ActiveSelf());
    journal.clear();
    const int second = Open("A");
    EXPECT_NE(first, second);
    ASSERT_TRUE(ui->HasUIForm(second));  // no loading from the pool
    EXPECT_EQ(ui->GetUIForm(second)->Handle(), obj);
    EXPECT_EQ((std::vector<std::string>{"A.Open", "A.Depth0:1"}), journal);
    EXPECT_EQ(ui->InstanceCount(), 1);
    app->Step();
    EXPECT_EQ(opened.size(), 2u);
}

// Guards against a form closed while loading popping up anyway.
TEST_F(FormManager, ClosingWhileLoadingDropsTheForm) {
    const int a = Open("A");
    Open("B");
    ui->CloseUIForm(a);
    ui->CloseAllLoadingUIForms();
    app->Step(3);
    EXPECT_FALSE(ui->HasUIForm(Asset("A")));
    EXPECT_FALSE(ui->HasUIForm(Asset("B")));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(journal.empty());
}

// Guards against bad requests and bad assets crashing or reporting success.
TEST_F(FormManager, BadRequestsAndAssetsFailWithAReason) {
    LogCapture log;
    EXPECT_EQ(ui->OpenUIForm(Asset("A"), "Nowhere"), 0);
    EXPECT_GT(Open("Missing"), 0);
    Open("NoLogic");
    Open("Broken");
    app->Step(2);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(failed.size(), 4u);
    EXPECT_NE(failed[0].find("UI group 'Nowhere' is not exist."), std::string::npos);
    EXPECT_NE(failed[1].find("Missing"), std::string::npos);
    EXPECT_NE(failed[2].find("UI form logic is invalid."), std::string::npos);
    EXPECT_NE(failed[3].find("is not a valid layout"), std::string::npos);
    EXPECT_TRUE(log.Contains("Open UI form failure"));
    EXPECT_EQ(ui->InstanceCount(), 0);
}

// Guards against updates reaching paused forms or stopping at groups: only forms in view update.
TEST_F(FormManager, OnlyUnpausedFormsUpdate) {
    Open("A");
    Open("B", true, {}, "Default");
    Open("C", false, {}, "Top");
    app->Step();
    app->Step(3);
    EXPECT_EQ(Logic("A")->updates, 0);
    EXPECT_EQ(Logic("B")->updates, 4);
    EXPECT_EQ(Logic("C")->updates, 4);
}

// Guards against stale places after refocus and against a group depth change not reaching forms.
TEST_F(FormManager, RefocusAndGroupDepthReachDepthChanged) {
    Open("A");
    Open("B");
    app->Step();
    journal.clear();
    ui->RefocusUIForm(ui->GetUIForm(Asset("A")));
    EXPECT_EQ((std::vector<std::string>{"A.Depth0:2", "A.Reveal", "B.Depth0:1", "B.Cover", "A.Refocus"}), journal);
    journal.clear();
    ui->SetUIGroupDepth("Default", 3);
    EXPECT_EQ((std::vector<std::string>{"A.Depth3:2", "B.Depth3:1"}), journal);
}

// Guards against a dangling record when a form's object is destroyed behind the manager's back.
TEST_F(FormManager, DestroyedFormObjectLeavesItsGroup) {
    Open("A");
    Open("B");
    app->Step();
    engine->world.Destroy(ui->GetUIForm(Asset("B"))->Handle());
    app->Step();
    EXPECT_FALSE(ui->HasUIForm(Asset("B")));
    EXPECT_EQ(ui->GetUIGroup("Default")->UIFormCount(), 1);
    EXPECT_EQ(ui->GetUIGroup("Default")->CurrentUIForm()->UIFormAssetName(), Asset("A"));
    ui->CloseAllLoadedUIForms();
    app->Step();
    EXPECT_EQ(ui->InstanceCount(), 1);
}

// Guards against hooks that open or close forms corrupting the walk over a group.
TEST_F(FormManager, HooksMayOpenAndCloseFormsDuringUpdate) {
    Open("A");
    app->Step();
    // Closing every form from inside an update, then opening again, must be safe.
    UIForm* a = ui->GetUIForm(Asset("A"));
    engine->AddPhase(FramePhase::Forms, [&](float, float) {
        if (ui->IsValidUIForm(a)) { ui->CloseAllLoadedUIForms(); Open("A"); Open("B"); }
    });
    app->Step(3);
    EXPECT_TRUE(ui->HasUIForm(Asset("A")));
    EXPECT_TRUE(ui->HasUIForm(Asset("B")));
}

namespace {
Routine Tick(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}
} // namespace

// Guards against a closed form's routines and tweens running on in the pool.
TEST_F(FormManager, ClosingStopsTheFormsRoutinesAndTweens) {
    const int id = Open("A");
    app->Step();
    GameObject* obj = ui->GetUIForm(id)->Handle();
    int ticks = 0;
    float tweened = 0;
    engine->routines.Start(obj->Life(), Tick(&ticks));
    engine->tweens.To(obj->Life(), 10.0f, Ease::Linear, [&](float t) { tweened = t; });
    app->Step(2);
    ui->CloseUIForm(id);
    const int before = ticks;
    const float at = tweened;
    app->Step(5);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(tweened, at);
}
