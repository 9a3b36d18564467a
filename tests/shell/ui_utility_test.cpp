#include "forms_fixture.h"

#include "platform/ui/rect_transform.h"
#include "shell/UIUtility.h"

#include <fstream>

using namespace hs;
using namespace hs::test;

namespace {
struct UIUtilityTest : FormsTest {
    UIUtility* windows = nullptr;
    void SetUp() override {
        FormsTest::SetUp();
        fs::create_directories(root / "Assets/Res/Prefabs/UI");
        for (const char* n : {"LoginWindows", "Other"})
            std::ofstream(root / "Assets/Res/Prefabs/UI" / (std::string(n) + ".json"))
                << R"({"name":")" << n << R"(","rect":{"size":[300,200]}})";
        windows = engine->Add<UIUtility>(*engine);
    }
    float Alpha(const char* n) { return windows->Get(n)->GetComponent<CanvasGroup>()->alpha; }
};
} // namespace

// Guards against a second open making a second window, and a closed window not coming
// back from the pool as the same instance.
TEST_F(UIUtilityTest, OpenIsOncePerNameAndClosedWindowsArePooled) {
    GameObject* w = windows->OpenUI(UIWindows::LoginWindows);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(windows->OpenUI(UIWindows::LoginWindows), w);
    windows->CloseUI(UIWindows::LoginWindows);
    EXPECT_FALSE(windows->IsOpen(UIWindows::LoginWindows));
    EXPECT_FALSE(w->ActiveSelf());
    EXPECT_EQ(windows->PooledCount(UIWindows::LoginWindows), 1);
    EXPECT_EQ(windows->OpenUIAt(UIWindows::LoginWindows, {40, -60}), w);
    EXPECT_EQ(w->GetComponent<RectTransform>()->anchoredPosition, (Vec2{40, -60}));
    EXPECT_EQ(windows->PooledCount(UIWindows::LoginWindows), 0);
}

// Guards against OnlyShowUI leaving other windows visible or taking the pointer.
TEST_F(UIUtilityTest, OnlyShowHidesTheOthers) {
    windows->ShowUI("Other");
    windows->ShowUI(UIWindows::LoginWindows);
    windows->OnlyShowUI("Other");
    EXPECT_FLOAT_EQ(Alpha("Other"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(UIWindows::LoginWindows), 0.0f);
    auto* g = windows->Get(UIWindows::LoginWindows)->GetComponent<CanvasGroup>();
    EXPECT_FALSE(g->interactable);
    EXPECT_FALSE(g->blocksRaycasts);
    windows->CloseAll();
    EXPECT_FALSE(windows->IsOpen("Other"));
    EXPECT_EQ(windows->PooledCount("Other"), 1);
}

// Guards against a missing window layout crashing instead of answering none.
TEST_F(UIUtilityTest, MissingLayoutAnswersNone) {
    LogCapture log;
    EXPECT_EQ(windows->OpenUI("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Can not load UI window 'Nope'"));
    windows->HideUI("Nope");
    windows->CloseUI("Nope");
}
