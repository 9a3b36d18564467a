#pragma once
// Plays a text script of steps against a headless game: waits, clicks and drags through
// the real pointer routing, typed text, and expectations on what the screen shows and
// what the log said. Scenario tests use the same calls from C++.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   wait 1.5                      seconds of game frames
//   frames 10                     that many frames
//   click PATH                    press and release at the centre of a widget
//   click 540 1200                ... at a canvas point (top-left origin, y down)
//   drag X1 Y1 X2 Y2 [seconds]    press, move over the time (default 0.3 s), release
//   type 文字                      text into the focused input field
//   expect-text PATH 文字          the widget's label (or input field) shows exactly this
//   expect-visible PATH           the object is active and not faded out
//   expect-hidden PATH            it is missing, inactive or faded out
//   expect-log TEXT               some log line since the start holds TEXT
//   until-visible PATH [seconds]  steps until visible (default 10 s), fails after
//   until-hidden PATH [seconds]   steps until hidden or gone (default 10 s), fails after
//   until-text PATH 文字           steps (up to 30 s) until the widget shows exactly this
//   key space|enter|escape        one key press, then a frame
//   wheel NOTCHES [X Y]           the mouse wheel (positive scrolls up) at a point
//                                 (default: the centre of the screen), then a frame
//   screenshot FILE.png           writes the screen
// PATH names an object by its names from a root of any scene or from the root of any
// open form ("LoginUI/Panel/EnterButton"); a leading form or object name may also be
// found anywhere below the roots.
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/core/math.h"

#include <memory>
#include <string>

namespace hs {

class GameObject;

struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing line (1-based), 0 when none
    std::string message;  // what failed, for people
};

class ScriptRunner {
public:
    explicit ScriptRunner(Engine& engine, float step = 1.0f / 60.0f);

    // Runs every line; stops at the first failure.
    ScriptResult RunFile(const std::string& path);
    ScriptResult RunText(const std::string& text);
    // One line; false with `error` set on failure.
    bool RunLine(const std::string& line, std::string& error);

    // The same steps from C++ (each false with `error` set on failure).
    GameObject* Find(const std::string& path) const;
    bool Click(const std::string& path, std::string& error);
    void ClickAt(Vec2 screenPoint);
    void Drag(Vec2 from, Vec2 to, float seconds);
    void Type(const std::string& text);
    bool IsVisible(const std::string& path) const;
    // The text a widget shows: its Label, or its InputField, or the first Label inside.
    bool TextOf(const std::string& path, std::string& out) const;
    bool UntilVisible(const std::string& path, float maxSeconds);
    void Key(int keycode);
    void Wheel(float notches, Vec2 screenPoint);
    bool Screenshot(const std::string& file, std::string& error);
    // Where a widget's centre is on the screen (top-left origin, y down).
    bool CentreOf(const std::string& path, Vec2& screenPoint, std::string& error) const;

    HeadlessApp& App() { return m_app; }
    const LogCapture& Log() const { return *m_log; }

private:
    Engine& m_engine;
    HeadlessApp m_app;
    std::unique_ptr<LogCapture> m_log;
};

} // namespace hs
