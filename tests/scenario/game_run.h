#pragma once
// What the whole-game runs share: the shipped game over the test's own data folder,
// silent, driven through the script runner; started in SetUp (or by hand) and gone in
// TearDown, before the fixture's own members (a log capture) go.
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/object.h"
#include "shell/GameEntry.h"
#include "shell/UIExtension.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hs::test {

template <typename Base = ::testing::Test>
struct GameRunTest : Base {
    explicit GameRunTest(std::string_view label) : box(label) {}

    Sandbox box;
    std::filesystem::path dir = box.Path();
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> run;

    void SetUp() override { Start(); }
    void TearDown() override {
        run.reset();
        engine.reset();
    }
    void Start() {
        GameOptions o;
        o.dataPath = dir.string();
        o.audio = false;
        engine = CreateGame(o);
        run = std::make_unique<ScriptRunner>(*engine);
    }

    HeadlessApp& App() { return run->App(); }
    bool Has(UIFormId id) { return UIExtension::HasUIForm(GameEntry::UI(), id); }
    bool Until(float seconds, const std::function<bool()>& done) {
        return App().UpdateUntil(static_cast<int>(seconds * 60), done);
    }
    void Step(const std::string& line) {
        std::string error;
        ASSERT_TRUE(run->RunLine(line, error)) << line << ": " << error;
    }
    void ClickObject(GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        run->ClickAt(ScreenCentre(*engine, *obj));
    }
};

} // namespace hs::test
