/*
 * Gives each test its own engine and drives it by hand: layout JSON becomes objects in the
 * engine's world, and input waits in the engine's queue until a frame is stepped. Down, Move, Up,
 * Key and Text only queue events, so a test must call app->Step() before checking their effect,
 * while Tap steps once itself.
 */
#pragma once
// A headless engine with the renderer (540 x 960 offscreen) and the UI installed, plus
// helpers to build layouts from JSON text and to press the pointer.
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "support/sandbox.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hs::test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineOptions o;
        o.dataPath = dir.Str();
        o.headless = true;
        engine = std::make_unique<Engine>(o);
        RendererOptions ro;
        // Half the 1080 x 1920 canvas each way, but pointer positions stay in canvas pixels: the
        // centre is (540, 960), not (270, 480).
        ro.offscreenWidth = 540;
        ro.offscreenHeight = 960;
        ro.clearColor = {0, 0, 0, 1};
        renderer = InstallRender(*engine, ro);
        ui = InstallUI(*engine);
        app = std::make_unique<HeadlessApp>(*engine);
    }
    // The app was built on a reference to the engine, so it goes first.
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    GameObject* Build(const std::string& jsonText, GameObject* parent = nullptr) {
        // Malformed text throws in parse, before anything is instantiated.
        return engine->world.Instantiate(nlohmann::json::parse(jsonText), parent);
    }
    GameObject* Build(const nlohmann::json& node, GameObject* parent = nullptr) { return engine->world.Instantiate(node, parent); }

    InputQueue& Input() { return *engine->Get<InputQueue>(); }
    // Screen points (top-left origin, y down), canvas pixels.
    void Down(Vec2 p, int id = 0) { Input().Push({InputEvent::Kind::PointerDown, p, id}); }
    void Move(Vec2 p, int id = 0) { Input().Push({InputEvent::Kind::PointerMove, p, id}); }
    void Up(Vec2 p, int id = 0) { Input().Push({InputEvent::Kind::PointerUp, p, id}); }
    // Press and release land in the same step; a drag needs steps between them.
    void Tap(Vec2 p) { Down(p); Up(p); app->Step(); }
    void Key(int key) { InputEvent e{InputEvent::Kind::KeyDown}; e.key = key; Input().Push(e); }
    // With editing set, the text is an unfinished IME composition rather than committed input.
    void Text(const std::string& s, bool editing = false) {
        InputEvent e{editing ? InputEvent::Kind::TextEditing : InputEvent::Kind::TextInput};
        e.text = s;
        Input().Push(e);
    }

    // Declared before the engine so that it is destroyed after it, as the engine's data path
    // points here.
    Sandbox dir{"ui"};
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
    std::unique_ptr<HeadlessApp> app;
};

// A canvas node holding the given children, at a sorting order.
inline nlohmann::json CanvasNode(const std::string& name, int order, nlohmann::json children = nlohmann::json::array(),
                                 nlohmann::json extra = nlohmann::json::array()) {
    // The Canvas comes first and the extra components follow it on the same node.
    nlohmann::json comps = nlohmann::json::array({{{"type", "Canvas"}, {"sortingOrder", order}}});
    for (auto& c : extra) comps.push_back(c);
    return {{"name", name}, {"components", comps}, {"children", children}};
}

} // namespace hs::test
