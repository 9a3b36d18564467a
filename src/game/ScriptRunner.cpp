/*
 * Drives a running game from text steps or from the matching C++ calls. RunFile feeds RunText,
 * which hands its lines to RunLine; that parses a step and calls the method for it. Input steps
 * push events into the engine's InputQueue and then step the app, so the game handles them in its
 * normal frames. Expectations look objects up anew through Find and read their state without
 * stepping, while the "until" steps alternate frames and checks up to a limit.
 */
#include "game/ScriptRunner.h"

#include "platform/app/engine.h"
#include "platform/app/input.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace hs {
namespace {

// "\r" is in the set because RunFile reads in binary mode, so scripts with Windows line ends still
// carry it at the end of a line.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The first word, and the rest after the spaces that follow it.
std::pair<std::string, std::string> Split(const std::string& s) {
    const auto sp = s.find_first_of(" \t");
    if (sp == std::string::npos) return {s, {}};
    // Spaces inside the rest survive: "A/B   two words" gives "A/B" and "two words". A first word
    // therefore can not hold a space itself, which limits the paths of steps that take more
    // arguments after the path.
    return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // The whole text must be a number: "1.5s" stops at the "s" and fails, and so do "inf" and
    // "nan". `out` is left alone on failure.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Appends to `out`, and keeps the numbers read before a bad word. An empty text succeeds with no
// numbers, so callers must check the count as well.
bool ParseFloats(const std::string& s, std::vector<float>& out) {
    std::istringstream in(s);
    std::string w;
    while (in >> w) {
        float v;
        if (!ParseFloat(w, v)) return false;
        out.push_back(v);
    }
    return true;
}

// An object counts as below itself. A null `o` gives false, which Click relies on when its raycast
// hits nothing.
bool IsBelow(const GameObject* o, const GameObject* top) {
    for (; o; o = o->Parent())
        if (o == top) return true;
    return false;
}

} // namespace

ScriptRunner::ScriptRunner(Engine& engine, float step)
    : m_engine(engine), m_app(engine, step), m_log(std::make_unique<LogCapture>()) {}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, 0, fmt::format("can not read the script '{0}'", path)};
    std::stringstream ss;
    ss << in.rdbuf();
    return RunText(ss.str());
}

ScriptResult ScriptRunner::RunText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the reported number matches the line in the script
        // file.
        ++n;
        std::string error;
        if (!RunLine(line, error)) return {false, n, error};
    }
    return {};
}

// The failing returns use the comma operator: the message is assigned to `error` first, then false
// is returned.
bool ScriptRunner::RunLine(const std::string& raw, std::string& error) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    const auto [cmd, args] = Split(line);
    if (cmd == "wait") {
        float s;
        if (!ParseFloat(args, s) || s < 0) return error = "wait needs seconds, e.g. 'wait 1.5'", false;
        m_app.StepSeconds(s);
        return true;
    }
    if (cmd == "frames") {
        float f;
        // Parsed as a float and then compared with its floor, so "10" and "10.0" pass while "2.5"
        // is refused.
        if (!ParseFloat(args, f) || f < 0 || f != std::floor(f)) return error = "frames needs a whole number", false;
        m_app.Step(static_cast<int>(f));
        return true;
    }
    if (cmd == "click") {
        std::vector<float> xy;
        // The point form is tried first: "540 1200" is two numbers and clicks there without
        // checking what lies under it. Text that does not read as two numbers is taken as a path,
        // which must not hold a space.
        if (ParseFloats(args, xy) && xy.size() == 2) {
            ClickAt({xy[0], xy[1]});
            return true;
        }
        if (args.empty() || args.find(' ') != std::string::npos)
            return error = "click needs a widget path or 'X Y'", false;
        return Click(args, error);
    }
    if (cmd == "drag") {
        std::vector<float> v;
        if (!ParseFloats(args, v) || (v.size() != 4 && v.size() != 5))
            return error = "drag needs 'X1 Y1 X2 Y2 [seconds]'", false;
        Drag({v[0], v[1]}, {v[2], v[3]}, v.size() == 5 ? v[4] : 0.3f);
        return true;
    }
    if (cmd == "type") {
        if (args.empty()) return error = "type needs some text", false;
        Type(args);
        return true;
    }
    if (cmd == "expect-text") {
        const auto [path, want] = Split(args);
        if (path.empty()) return error = "expect-text needs 'PATH TEXT'", false;
        std::string got;
        if (!TextOf(path, got)) return error = fmt::format("expect-text: no text widget at '{0}'", path), false;
        if (got != want) return error = fmt::format("expect-text {0}: shows '{1}', expected '{2}'", path, got, want), false;
        return true;
    }
    if (cmd == "expect-visible" || cmd == "expect-hidden") {
        if (args.empty()) return error = cmd + " needs a path", false;
        // One comparison serves both steps: the step fails when the visibility differs from what
        // its name asks for. A faded-out object is reported as "hidden", since Find still returns
        // it, and "missing" is kept for when Find returns null.
        const bool visible = IsVisible(args);
        if (visible != (cmd == "expect-visible"))
            return error = fmt::format("{0} {1}: it is {2}", cmd, args,
                                       visible ? "visible" : (Find(args) ? "hidden" : "missing")),
                   false;
        return true;
    }
    if (cmd == "expect-log") {
        if (args.empty()) return error = "expect-log needs a text", false;
        if (!m_log->Contains(args)) return error = fmt::format("expect-log: no log line holds '{0}'", args), false;
        return true;
    }
    if (cmd == "until-visible") {
        const auto [path, secs] = Split(args);
        float s = 10;
        if (path.empty() || (!secs.empty() && (!ParseFloat(secs, s) || s < 0)))
            return error = "until-visible needs 'PATH [seconds]'", false;
        if (!UntilVisible(path, s))
            return error = fmt::format("until-visible {0}: still not visible after {1} s", path, s), false;
        return true;
    }
    if (cmd == "until-hidden") {
        const auto [path, secs] = Split(args);
        float s = 10;
        if (path.empty() || (!secs.empty() && (!ParseFloat(secs, s) || s < 0)))
            return error = "until-hidden needs 'PATH [seconds]'", false;
        // Rounded up so that a part of a frame still counts: 0.025 s at 1/60 s per frame is 1.5,
        // which becomes 2 frames. An object that does not exist also ends the wait, as IsVisible
        // is false for it.
        const int frames = static_cast<int>(std::ceil(s / m_app.StepSize()));
        // Named captures: older compilers (the web build's clang 14) cannot capture a structured binding.
        if (!m_app.UpdateUntil(frames, [&, &path = path] { return !IsVisible(path); }))
            return error = fmt::format("until-hidden {0}: still visible after {1} s", path, s), false;
        return true;
    }
    if (cmd == "until-text") {
        const auto [path, want] = Split(args);
        if (path.empty()) return error = "until-text needs 'PATH TEXT'", false;
        const int frames = static_cast<int>(std::ceil(30 / m_app.StepSize()));
        // Declared outside the lambda so the message can quote the last text read. TextOf leaves
        // it alone when it finds no text, so it stays empty if the widget did not turn up at all.
        std::string got;
        if (!m_app.UpdateUntil(frames, [&, &path = path, &want = want] { return TextOf(path, got) && got == want; }))
            return error = fmt::format("until-text {0}: shows '{1}' after 30 s, expected '{2}'", path, got, want), false;
        return true;
    }
    if (cmd == "key") {
        static const std::pair<const char*, int> kKeys[] = {
            {"space", Keys::Space}, {"enter", Keys::Return}, {"escape", Keys::Escape}};
        for (const auto& [name, code] : kKeys)
            if (args == name) {
                Key(code);
                return true;
            }
        return error = "key needs space, enter or escape", false;
    }
    if (cmd == "wheel") {
        std::vector<float> v;
        if (!ParseFloats(args, v) || (v.size() != 1 && v.size() != 3)) return error = "wheel needs 'NOTCHES [X Y]'", false;
        Wheel(v[0], v.size() == 3 ? Vec2{v[1], v[2]} : Vec2{540, 960});
        return true;
    }
    if (cmd == "screenshot") {
        if (args.empty()) return error = "screenshot needs a file name", false;
        return Screenshot(args, error);
    }
    error = fmt::format("unknown step '{0}'", cmd);
    return false;
}

// Tries the world's own lookup first, then searches the trees for the path's first name and
// resolves the rest from there. The result may be inactive, so callers that need a shown object
// must check. Null means that no live object matches.
GameObject* ScriptRunner::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    World& w = m_engine.world;
    if (GameObject* o = w.Find(path); o && !o->IsDestroyed()) return o;
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // Forms and scene objects live below other objects: look for the head anywhere,
    // the shown ones first.
    GameObject* fallback = nullptr;
    GameObject* found = nullptr;
    // Depth first, parents before children. An active match ends the search; the first inactive
    // one is remembered and returned if no active one turns up. With a hidden and a shown
    // "Panel/Close" in different forms, the shown one wins whichever comes first. A head whose
    // rest does not resolve does not stop the walk, since the same name may appear again deeper
    // down.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (found || o->IsDestroyed()) return;
        if (o->Name() == head) {
            GameObject* t = rest.empty() ? o : o->Find(rest);
            if (t && !t->IsDestroyed()) {
                if (t->ActiveInHierarchy()) { found = t; return; }
                if (!fallback) fallback = t;
            }
        }
        for (std::size_t i = 0; i < o->ChildCount(); ++i) walk(o->Child(i));
    };
    for (Scene* s : w.Scenes())
        for (auto& r : s->Roots()) walk(r.get());
    for (auto& r : w.Persistent().Roots()) walk(r.get());
    return found ? found : fallback;
}

bool ScriptRunner::IsVisible(const std::string& path) const {
    GameObject* o = Find(path);
    // An object can be active and still invisible through a faded group, hence the alpha test.
    // Being covered by another widget does not matter here; Click checks that.
    return o && !o->IsDestroyed() && o->ActiveInHierarchy() && GroupAlpha(*o) > 0.01f;
}

bool ScriptRunner::TextOf(const std::string& path, std::string& out) const {
    GameObject* o = Find(path);
    if (!o) return false;
    // The object's own components come before its children, so an input field answers with its own
    // text rather than that of a label inside it.
    if (auto* l = o->GetComponent<Label>()) return out = l->Text(), true;
    if (auto* f = o->GetComponent<InputField>()) return out = f->Text(), true;
    if (auto* l = o->GetComponentInChildren<Label>(true)) return out = l->Text(), true;
    return false;
}

// Refuses missing and inactive objects, but does not look at fading or at what covers the point.
// Messages begin with "click" whoever calls.
bool ScriptRunner::CentreOf(const std::string& path, Vec2& p, std::string& error) const {
    GameObject* o = Find(path);
    if (!o) return error = fmt::format("click {0}: no such object", path), false;
    if (!o->ActiveInHierarchy()) return error = fmt::format("click {0}: it is hidden", path), false;
    if (auto* rt = o->GetComponent<RectTransform>()) {
        // The middle of the rectangle in UI coordinates, then converted: x 100, y 200, width 80,
        // height 40 gives (140, 220) before UiToScreen.
        const Rect r = rt->CanvasRect();
        p = UiToScreen({r.x + r.w / 2, r.y + r.h / 2});
        return true;
    }
    // A scene object: its position through the camera.
    Camera cam;
    if (auto* r = m_engine.Get<Renderer>()) cam = r->camera;
    p = cam.WorldToCanvas(o->Position());
    return true;
}

// Presses at the widget's centre as a player would, but first asks the UI who would take the
// press. That turns a covered button into a clear failure instead of a click that lands on
// something else.
bool ScriptRunner::Click(const std::string& path, std::string& error) {
    Vec2 p;
    if (!CentreOf(path, p, error)) return false;
    GameObject* target = Find(path);
    if (auto* ui = m_engine.Get<UiSystem>()) {
        // Lay the screen out as it will be when the press arrives, then ask who takes it.
        ui->LayoutPass();
        GameObject* hit = ui->Raycast(p);
        // A hit on a child counts, so a label or image inside a button does not block a click on
        // that button. A hit on a parent or a neighbour does not count.
        if (!IsBelow(hit, target)) {
            error = hit ? fmt::format("click {0}: the point ({1}, {2}) is covered by '{3}'", path, p.x, p.y, hit->Path())
                        : fmt::format("click {0}: nothing takes the pointer at ({1}, {2})", path, p.x, p.y);
            return false;
        }
    }
    ClickAt(p);
    return true;
}

// Takes two frames: the press and the release are stepped separately, so the game sees a frame
// with the pointer down. The move goes first to bring the pointer to the point before the press.
// The engine must hold an InputQueue, as for the other input methods.
void ScriptRunner::ClickAt(Vec2 p) {
    auto* in = m_engine.Get<InputQueue>();
    in->Push({InputEvent::Kind::PointerMove, p});
    in->Push({InputEvent::Kind::PointerDown, p});
    m_app.Step();
    in->Push({InputEvent::Kind::PointerUp, p});
    m_app.Step();
}

void ScriptRunner::Drag(Vec2 from, Vec2 to, float seconds) {
    auto* in = m_engine.Get<InputQueue>();
    in->Push({InputEvent::Kind::PointerMove, from});
    in->Push({InputEvent::Kind::PointerDown, from});
    m_app.Step();
    // One move per frame, at least two even for a zero duration. 0.3 s at 1/60 s per frame makes
    // 18 moves, and with the press and release frames the drag takes 20 frames.
    const int n = std::max(2, static_cast<int>(std::lround(seconds / m_app.StepSize())));
    for (int i = 1; i <= n; ++i) {
        // Starts at i = 1 because the press was already at `from`; at i = n the fraction is
        // exactly 1, so the last move reaches `to` before the release.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        in->Push({InputEvent::Kind::PointerMove, from + (to - from) * t});
        m_app.Step();
    }
    in->Push({InputEvent::Kind::PointerUp, to});
    m_app.Step();
}

// The whole text travels as one TextInput event and is handled in one frame, not character by
// character.
void ScriptRunner::Type(const std::string& text) {
    InputEvent e(InputEvent::Kind::TextInput);
    e.text = text;
    m_engine.Get<InputQueue>()->Push(std::move(e));
    m_app.Step();
}

// Pushes the key down alone; no release event follows.
void ScriptRunner::Key(int keycode) {
    InputEvent e(InputEvent::Kind::KeyDown);
    e.key = keycode;
    m_engine.Get<InputQueue>()->Push(std::move(e));
    m_app.Step();
}

void ScriptRunner::Wheel(float notches, Vec2 p) {
    InputEvent e(InputEvent::Kind::Wheel, p);
    e.wheel = notches;
    auto* in = m_engine.Get<InputQueue>();
    // The pointer is moved in the same frame, ahead of the wheel event, so that the scroll applies
    // at `p`.
    in->Push({InputEvent::Kind::PointerMove, p});
    in->Push(std::move(e));
    m_app.Step();
}

// The frame limit is rounded up as in until-hidden. False means the time ran out, and the frames
// stepped meanwhile have already advanced the game.
bool ScriptRunner::UntilVisible(const std::string& path, float maxSeconds) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / m_app.StepSize()));
    return m_app.UpdateUntil(frames, [&] { return IsVisible(path); });
}

bool ScriptRunner::Screenshot(const std::string& file, std::string& error) {
    auto* r = m_engine.Get<Renderer>();
    if (!r) return error = "screenshot: the game has no renderer", false;
    if (!r->SaveScreenshot(file)) return error = fmt::format("screenshot: can not write '{0}'", file), false;
    return true;
}

} // namespace hs
