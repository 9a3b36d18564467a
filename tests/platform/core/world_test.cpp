#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/world.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

using namespace hs;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Probe : Component {
    std::string label = "p";
    void Awake() override { g_log->push_back(label + ":awake"); }
    void OnEnable() override { g_log->push_back(label + ":enable"); }
    void OnDisable() override { g_log->push_back(label + ":disable"); }
    void Start() override { g_log->push_back(label + ":start"); }
    void Update(float) override { g_log->push_back(label + ":update"); }
    void OnDestroy() override { g_log->push_back(label + ":destroy"); }
    void Load(const nlohmann::json& j) override { label = j.value("label", label); }
    const char* TypeName() const override { return "Probe"; }
};

struct WorldTest : ::testing::Test {
    std::vector<std::string> log;
    test::Sandbox dir{"world"};
    std::unique_ptr<Engine> engine;
    void SetUp() override {
        g_log = &log;
        EngineOptions o;
        o.dataPath = dir.Str();
        engine = std::make_unique<Engine>(o);
        engine->world.Registry().Register<Probe>("Probe");
    }
    void TearDown() override {
        engine.reset();
        g_log = nullptr;
    }
};

} // namespace

// Guards against hooks in the wrong order, or Update on an inactive object.
TEST_F(WorldTest, HookOrderAndActivity) {
    GameObject* o = engine->world.CreateObject("o");
    o->AddComponent<Probe>();
    HeadlessApp app(*engine);
    app.Step();
    o->SetActive(false);
    app.Step();
    o->SetActive(true);
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:disable", "p:enable",
                                             "p:update"}));
}

// Guards against destroyed objects vanishing mid-frame (callers still hold them) or
// lingering after the frame; and against stale lifetime tokens.
TEST_F(WorldTest, DestroyIsDeferredToEndOfFrameAndExpiresLifetime) {
    GameObject* parent = engine->world.CreateObject("parent");
    GameObject* child = engine->world.CreateObject("child", parent);
    child->AddComponent<Probe>()->label = "c";
    LifetimeRef life = child->Life();
    engine->world.Destroy(parent);
    EXPECT_EQ(parent->Find("child"), child);  // still there until the frame ends
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(engine->world.Find("parent"), nullptr);  // but no longer found
    EXPECT_FALSE(life.expired());
    engine->world.EndFrame();
    EXPECT_EQ(engine->world.Find("parent"), nullptr);
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(log.back(), "c:destroy");
}

// Guards against templates building objects wrongly: names, tags, positions, children,
// inactive children, unknown component types (logged, skipped).
TEST_F(WorldTest, InstantiateFromTemplate) {
    auto node = nlohmann::json::parse(R"({
        "name": "Board", "tag": "LinkGameGird", "position": [1, 2],
        "components": [{"type": "Probe", "label": "board"}, {"type": "Nope"}],
        "children": [
            {"name": "Cell", "position": [0.5, 0], "components": [{"type": "Probe", "label": "cell"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}
        ]})");
    GameObject* b = engine->world.Instantiate(node, Vec2{10, 10}, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(engine->world.FindWithTag("LinkGameGird"), b);
    EXPECT_EQ(b->Position(), (Vec2{10, 10}));
    EXPECT_EQ(b->Find("Cell")->Position(), (Vec2{10.5f, 10}));
    EXPECT_FALSE(b->Find("Hidden")->ActiveInHierarchy());
    EXPECT_EQ(b->GetComponent<Probe>()->label, "board");
    // Hidden components are made but not awoken.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden:awake"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "cell:awake"), 1);
    EXPECT_EQ(b->Components().size(), 1u);
}

// Guards against a scene's objects surviving its unload, or the persistent scene going with it.
TEST_F(WorldTest, UnloadSceneRemovesOnlyItsObjects) {
    Scene& s = engine->world.CreateScene("Main");
    engine->world.CreateObject("inScene", nullptr, &s);
    engine->world.CreateObject("kept", nullptr, &engine->world.Persistent());
    engine->world.UnloadScene("Main");
    EXPECT_TRUE(engine->world.Scenes().empty());
    engine->world.EndFrame();
    EXPECT_EQ(engine->world.Find("inScene"), nullptr);
    EXPECT_NE(engine->world.Find("kept"), nullptr);
}

// Guards against reparenting losing the world position or making a cycle.
TEST_F(WorldTest, SetParentKeepsWorldPositionAndRefusesCycles) {
    GameObject* a = engine->world.CreateObject("a");
    a->SetLocalPosition({5, 5});
    GameObject* b = engine->world.CreateObject("b");
    b->SetLocalPosition({1, 1});
    b->SetParent(a);
    EXPECT_EQ(b->Position(), (Vec2{1, 1}));
    EXPECT_EQ(b->LocalPosition(), (Vec2{-4, -4}));
    a->SetParent(b);  // refused
    EXPECT_EQ(a->Parent(), nullptr);
}
