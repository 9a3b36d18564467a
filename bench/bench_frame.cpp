// Frame cost of a busy screen: three forms' worth of widgets (a menu over a background,
// a dialogue box revealing text beside portraits, a scrolling list of chapters), logic
// plus software rendering at 540 x 960, headless. Budget 16.7 ms a frame; we aim for a
// p99 under 8.3 ms. Counters: p50_ms, p99_ms, and glyph rasterisations per frame once the
// screen has been drawn (0 on a steady screen: the glyph cache holds).
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/label.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Builds one node with an Image and optional children. The image is taken by value because its
// type is added here. The braces round it make a one-element array, which lets callers push
// further components, as Menu does with its Buttons.
json Fill(const std::string& name, json rect, json image, json children = json::array()) {
    image["type"] = "Image";
    return {{"name", name}, {"rect", rect}, {"components", {image}}, {"children", children}};
}

json Text(const std::string& name, json rect, const std::string& text, float size, const char* color = "ink",
          const char* align = "MiddleCenter") {
    return {{"name", name},
            {"rect", rect},
            {"components", {{{"type", "Label"}, {"text", text}, {"fontSize", size}, {"color", color}, {"alignment", align}}}}};
}

// The lowest of the three canvases: sortingOrder is 100 here, 200 in Story and 300 in Chapters.
json Menu() {
    const char* names[] = {"主线剧情", "日记", "历练", "设置", "状态", "角色"};
    json buttons = json::array();
    for (int i = 0; i < 6; ++i) {
        // Two columns at x = -230 and 230, three rows at y = 160, 310 and 460. The division is an
        // integer one: i = 3 gives x = 230, y = 310. At 400 by 120 the buttons leave gaps of 60
        // and 30.
        json b = Fill(names[i], {{"anchor", "bottom"}, {"pos", {(i % 2) * 460 - 230, 160 + (i / 2) * 150}}, {"size", {400, 120}}},
                      {{"color", "rose"}, {"cornerRadius", 40}, {"borderWidth", 4}, {"borderColor", "gold"}},
                      {Text("Text", {{"anchor", "stretch"}, {"size", {0, 0}}}, names[i], 44, "white")});
        b["components"].push_back({{"type", "Button"}});
        buttons.push_back(b);
    }
    json top = Fill("TopLoveInfo", {{"anchor", "topStretch"}, {"pos", {0, -40}}, {"size", {-60, 180}}},
                    {{"color", "cream"}, {"cornerRadius", 28}, {"borderWidth", 4}, {"borderColor", "gold"}},
                    {Text("Name", {{"anchor", "left"}, {"pos", {200, 30}}, {"size", {400, 60}}}, "林岚汐", 48, "ink", "MiddleLeft"),
                     Text("Love", {{"anchor", "left"}, {"pos", {200, -30}}, {"size", {400, 60}}}, "好感度：35", 36, "ink_soft", "MiddleLeft"),
                     Fill("Head", {{"anchor", "left"}, {"pos", {90, 0}}, {"size", {140, 140}}}, {{"sprite", "head_lanxi"}})});
    // The background goes in ahead of the bar and the buttons, which lie over it.
    json children = {Fill("Bg", {{"anchor", "stretch"}, {"size", {0, 0}}}, {{"sprite", "bg_classroom"}, {"raycastTarget", false}}), top};
    for (auto& b : buttons) children.push_back(b);
    return {{"name", "MainUI"}, {"components", {{{"type", "Canvas"}, {"sortingOrder", 100}}, {{"type", "CanvasGroup"}}}}, {"children", children}};
}

// The dialogue form. Its contentText starts with no text and maxVisible 0; Screen gives it the
// line, and the benchmarks decide how much of it shows. Screen finds it by the path
// Box/contentText, so both names must stay.
json Story() {
    json box = Fill("Box", {{"anchor", "bottomStretch"}, {"pos", {0, 40}}, {"size", {-60, 460}}},
                    {{"color", {1.0, 0.97, 0.92, 0.94}}, {"cornerRadius", 28}, {"borderWidth", 4}, {"borderColor", "lavender"}},
                    {Text("speakerText", {{"anchor", "topLeft"}, {"pos", {40, -20}}, {"size", {500, 70}}}, "林岚汐", 44, "rose_deep", "MiddleLeft"),
                     {{"name", "contentText"},
                      {"rect", {{"anchor", "stretch"}, {"pos", {0, -40}}, {"size", {-80, -140}}}},
                      {"components", {{{"type", "Label"}, {"fontSize", 40}, {"lineSpacing", 1.25}, {"maxVisible", 0}}}}}});
    return {{"name", "StoryUI"},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", 200}}, {{"type", "CanvasGroup"}}}},
            {"children",
             {Fill("leftRoleImage", {{"anchor", "bottomLeft"}, {"pivot", {0, 0}}, {"pos", {0, 400}}, {"size", {480, 800}}},
                   {{"sprite", "por_lanxi_smile"}, {"preserveAspect", true}, {"raycastTarget", false}}),
              Fill("rightRoleImage", {{"anchor", "bottomRight"}, {"pivot", {1, 0}}, {"pos", {0, 400}}, {"size", {480, 800}}},
                   {{"sprite", "por_shiyin_smile"}, {"preserveAspect", true}, {"raycastTarget", false}}),
              box}}};
}

json Chapters() {
    // A template handed to the ListView as data rather than placed in the tree. The row callback
    // in Screen looks up its child called Name.
    json cell = Fill("Cell", {{"anchor", "topStretch"}, {"size", {-40, 120}}}, {{"color", "white"}, {"cornerRadius", 20}},
                     {Text("Name", {{"anchor", "stretch"}, {"size", {-160, 0}}}, "", 38, "ink", "MiddleLeft"),
                      Fill("State", {{"anchor", "right"}, {"pos", {-60, 0}}, {"size", {64, 64}}}, {{"sprite", "icon_lock"}})});
    cell["components"].push_back({{"type", "Button"}});
    json list = {{"name", "m_scrollView"},
                 {"rect", {{"size", {900, 1000}}, {"pos", {0, 60}}}},
                 {"components", {{{"type", "Image"}, {"color", "lilac"}, {"cornerRadius", 28}},
                                 {{"type", "ListView"}, {"cellSize", 120}, {"spacing", 14}, {"paddingHead", 20}, {"cell", cell}}}}};
    return {{"name", "StoryChoiceUI"},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", 300}}, {{"type", "CanvasGroup"}, {"alpha", 0.97}}}},
            {"children", {Fill("Shade", {{"anchor", "stretch"}, {"size", {0, 0}}}, {{"color", "shade"}}), list}}};
}

// The three forms in one world, with the render and UI systems installed. Content and list point
// at components owned by that world, so they are valid only while the engine lives.
struct Screen {
    std::unique_ptr<hs::Engine> engine;
    std::unique_ptr<hs::HeadlessApp> app;
    hs::Renderer* renderer = nullptr;
    hs::Label* content = nullptr;
    hs::ListView* list = nullptr;
    std::string line;

    Screen() {
        hs::Log::SetConsole(false);
        hs::EngineOptions o;
        o.dataPath = (std::filesystem::temp_directory_path() / "hs_bench_frame").string();
        engine = std::make_unique<hs::Engine>(o);
        hs::RendererOptions ro;
        ro.offscreenWidth = 540;
        ro.offscreenHeight = 960;
        // Otherwise an unchanged picture could be skipped, and the steady benchmark would no
        // longer time the drawing.
        ro.drawEveryFrame = true;
        // Rendering and UI go in before the forms are instantiated, because the JSON names
        // component types such as Canvas, Label and ListView.
        renderer = hs::InstallRender(*engine, ro);
        hs::InstallUI(*engine);
        app = std::make_unique<hs::HeadlessApp>(*engine);
        engine->world.Instantiate(Menu());
        hs::GameObject* story = engine->world.Instantiate(Story());
        hs::GameObject* chapters = engine->world.Instantiate(Chapters());
        content = story->Find("Box/contentText")->GetComponent<hs::Label>();
        line = "    放学后的教室里只剩下我们两个人。夕阳从窗外照进来，把她的侧脸染成了淡淡的橘色。"
               "“你今天……有空吗？我想请你陪我去一趟图书馆。”她低着头，声音小得几乎听不见。";
        content->SetText(line);
        list = chapters->Find("m_scrollView")->GetComponent<hs::ListView>();
        // Set before the count, so the callback is in place when rows are first filled. The index
        // counts from zero: i = 0 shows chapter 1.
        list->onCellUpdate = [](hs::GameObject& c, int i) {
            c.Find("Name")->GetComponent<hs::Label>()->SetText("第" + std::to_string(i + 1) + "章　魔法学院的新生");
        };
        // Forty cells of 120 with 39 gaps of 14 and a head padding of 20 come to 5366 units
        // against a list height of 1000, so there is a long way to scroll.
        list->SetCount(40);
        app->Step(3);  // pictures, glyphs and layouts made once
    }
};

// Turns the frame times into counters, sorting the caller's vector in place. With no samples it
// sets none, which also avoids dividing by zero.
void Report(benchmark::State& state, std::vector<double>& ms, std::uint64_t glyphs) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // With 200 samples p50 is index 100 and p99 index 198; with one sample both are index 0.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["glyph_rasters_per_frame"] = static_cast<double>(glyphs) / static_cast<double>(ms.size());
}

// Everything still: the same picture every frame (drawn anyway, as headless draws on request).
void BM_SteadyScreen(benchmark::State& state) {
    Screen s;
    // Lifts the limit of 0 set in Story, so the whole line is on screen.
    s.content->maxVisibleCharacters = -1;
    s.app->Step(2);
    std::vector<double> ms;
    // Read after the two steps above, so glyphs first needed by the full line are not charged to
    // the measured frames.
    const auto g0 = s.renderer->GlyphRasterizations();
    for (auto _ : state) {
        // Percentiles need every frame's time, so each frame is timed here besides the library's
        // own timing of the loop.
        const auto t0 = std::chrono::steady_clock::now();
        s.app->Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms, s.renderer->GlyphRasterizations() - g0);
}
BENCHMARK(BM_SteadyScreen)->Unit(benchmark::kMillisecond);

// The dialogue revealing its line at 30 characters a second while the list scrolls.
void BM_AnimatedScreen(benchmark::State& state) {
    Screen s;
    std::vector<double> ms;
    // The line is still hidden at this point, so glyphs first rasterised during the reveal are
    // counted, and their share per frame shrinks as the run gets longer.
    const auto g0 = s.renderer->GlyphRasterizations();
    float shown = 0, scroll = 0;
    const int total = s.content->CharacterCount();
    for (auto _ : state) {
        // Half a character a frame is 30 a second at 60 frames a second. The cast below drops the
        // fraction, so the visible count moves on every second frame. Past the end the reveal
        // starts over from nothing.
        shown += 0.5f;
        if (shown > static_cast<float>(total)) shown = 0;
        s.content->maxVisibleCharacters = static_cast<int>(shown);
        scroll += 6;
        if (scroll > s.list->MaxScroll()) scroll = 0;
        s.list->SetScrollPosition(scroll);
        // Started after the reveal and scroll values are set: p50 and p99 cover the Step alone,
        // while the library's time includes the setters too.
        const auto t0 = std::chrono::steady_clock::now();
        s.app->Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms, s.renderer->GlyphRasterizations() - g0);
}
BENCHMARK(BM_AnimatedScreen)->Unit(benchmark::kMillisecond);

// Logic only (layout, draw list, pointer routing), no rasterising: the cost a window
// pays on frames it can skip.
void BM_BuildOnly(benchmark::State& state) {
    // No Step runs in this loop, so the layout input stays the same and the dialogue line remains
    // hidden.
    Screen s;
    hs::DrawList list;
    auto* ui = s.engine->Get<hs::UiSystem>();
    for (auto _ : state) {
        // The list is reused, so it must be emptied first or the commands would pile up from pass
        // to pass.
        list.Clear();
        ui->BuildDrawList(list);
        // Hashing is part of the timed work, and using its result keeps the build from being
        // optimised away.
        benchmark::DoNotOptimize(list.Hash());
    }
    // The list still holds the last pass, so this is the command count of a single frame.
    state.counters["commands"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
