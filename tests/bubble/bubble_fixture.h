#pragma once
// A bare engine with the shipped bubble scene loaded, a fixed seed and a fixed step.
#include "bubble/BubbTypeUtil.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleInstall.h"
#include "bubble/FlyBubble.h"
#include "bubble/StageBubble.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resource_loader.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bubbletest {

using namespace hs;
using namespace hs::bubble;

// A screen that only remembers what the manager asked of it.
struct RecordingScreen : BubbleScreen {
    // The "-" texts mean that nothing has been shown yet. scoreTexts keeps each score text in
    // order, so a skipped or repeated step shows up.
    int resets = 0, deals = 0;
    std::string timeText = "-", scoreText = "-";
    std::vector<std::string> scoreTexts;
    void Reset() override { ++resets; }
    void SpawnWaitBubble() override { ++deals; }
    void SetTimeText(const std::string& t) override { timeText = t; }
    void SetPlayerScoreText(const std::string& t) override { scoreText = t; scoreTexts.push_back(t); }
};

// Any other character gives Empty, so a mistyped letter leaves a gap instead of failing. That
// includes '*', which Picture can print but SetStage cannot read back.
inline BubbType TypeOf(char ch) {
    switch (ch) {
    case 'O': return BubbType::Orange;
    case 'R': return BubbType::Red;
    case 'B': return BubbType::Blue;
    case 'G': return BubbType::Green;
    case 'P': return BubbType::Purple;
    default: return BubbType::Empty;
    }
}

class BubbleFixture : public ::testing::Test {
protected:
    hs::test::Sandbox dir{"bubble"};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    BubbleGameManager* manager = nullptr;
    PhysicsWorld* physics = nullptr;
    RecordingScreen screen;

    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        o.seed = 4242;
        engine = std::make_unique<Engine>(o);
        InstallBubble(*engine);
        if (!engine->world.Registry().Has("SpriteRenderer"))
            engine->world.Registry().Register<SpriteRenderer>("SpriteRenderer");
        if (!engine->world.Registry().Has("LineRenderer"))
            engine->world.Registry().Register<LineRenderer>("LineRenderer");
        physics = engine->Get<PhysicsWorld>();
        app = std::make_unique<HeadlessApp>(*engine);
        std::string text, error;
        ASSERT_TRUE(engine->resources->ReadNow("Assets/Scenes/BubbleGameScene.json", text, error)) << error;
        auto scene = nlohmann::json::parse(text);
        Scene& s = engine->world.CreateScene("BubbleGameScene");
        for (auto& node : scene["objects"]) engine->world.Instantiate(node, nullptr, &s);
        GameObject* obj = engine->world.FindWithTag("BubbleGameManager");
        ASSERT_NE(obj, nullptr);
        manager = obj->GetComponent<BubbleGameManager>();
        ASSERT_NE(manager, nullptr);
        manager->SetUILogic(&screen);
        // The rules with their own numbers; the shipped scene's gentler pace is tested
        // on its own.
        manager->initRowCount = 1;
        manager->moveDownFlyTimes = GameConstant::MoveDownFlyTimes;
        manager->moveDownRowNum = GameConstant::MoveDownRowNum;
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    // A stage drawn with letters (O R B G P, '.' empty), row 0 first; missing cells are empty.
    void SetStage(const std::vector<std::string>& rows) {
        // Starting a game resets the counters but also deals bubbles of its own, so nodes, groups
        // and objects are all cleared before the drawing is applied.
        manager->StartGame();
        for (auto& row : manager->NodeData().Rows)
            for (auto& n : row) { n->BubbType = BubbType::Empty; n->ParentNode = nullptr; }
        manager->_parentRecords.clear();
        for (auto& c : manager->StageBubbParent()->Children()) engine->world.Destroy(c.get());
        // Ends the frame by hand so that the destroyed bubbles are dealt with before new ones are
        // spawned.
        engine->world.EndFrame();
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (StageNode* n = manager->Node(static_cast<int>(r), static_cast<int>(c))) n->BubbType = TypeOf(rows[r][c]);
        // Spawning waits until all types are set, because grouping looks at the neighbours'
        // colours.
        for (auto& row : manager->NodeData().Rows)
            for (auto& n : row) manager->SpawnStageBubble(n.get());
    }
    // The stage as letters again (row by row), so a test can compare whole pictures.
    std::vector<std::string> Picture(int rows = GameConstant::StageRowCount) const {
        std::vector<std::string> out;
        for (int r = 0; r < rows; ++r) {
            std::string s;
            // The type's number is the index into this string, so its order must match the
            // BubbType values.
            for (auto& n : manager->NodeData().Rows[r]) s += ".ORBGP*"[static_cast<int>(n->BubbType)];
            while (!s.empty() && s.back() == '.') s.pop_back();
            // Trailing empty cells are cut but gaps stay: ".P.P.." becomes ".P.P". An empty row
            // between filled ones stays as "", while those at the end are dropped.
            out.push_back(s);
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    std::size_t Standing() {
        std::size_t n = 0;
        // Wiped bubbles remain in the list while they fade, so they are left out here: five
        // bubbles with two fading give 2 fewer, 3.
        for (StageBubble* b : manager->StageBubbles()) n += b->Wiping() ? 0 : 1;
        return n;
    }
    // Lands a bubble of this type on the node as a shot would (count included).
    std::int32_t Land(int row, int col, BubbType type) {
        ++manager->FlyCount;
        // Not checked for null, so row and col must name a real cell. The type is set before the
        // call, as the landing code works from the node.
        StageNode* n = manager->Node(row, col);
        n->BubbType = type;
        const std::int32_t before = manager->playerScore;
        manager->OnFindNodeSuccAfterCollide(n);
        // Returns only what this landing scored: a score going from 7 to 10 gives 3.
        return manager->playerScore - before;
    }
    // Shoots from a launch point and runs frames until the bubble has landed.
    bool ShootAndLand(BubbType type, Vec2 dir, Vec2 from = {0.3f, -8.0f}, int maxFrames = 240) {
        manager->SpawnFlyBubble(type, dir.Normalized(), from);
        // False means the bubble was still flying after maxFrames.
        return app->UpdateUntil(maxFrames, [&] { return !manager->GetFlyBubble()->Flying(); });
    }
};

} // namespace bubbletest
