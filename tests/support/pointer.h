#pragma once
// Input as a player gives it, through the real routing: each event is queued and one
// frame is stepped, so a press and its release land in frames of their own.
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/core/math.h"

#include <string>
#include <vector>

namespace hs {
class Component;
class GameObject;
} // namespace hs

namespace hs::test {

class Pointer {
public:
    Pointer(Engine& engine, HeadlessApp& app) : m_engine(engine), m_app(app) {}

    // Points are screen points (top-left origin, y down) in canvas pixels.
    void At(InputEvent::Kind kind, Vec2 screen);
    void ClickAt(Vec2 screen);
    // Press, move there over `frames` frames, release.
    void Drag(Vec2 from, Vec2 to, int frames = 8);
    // The same as a mouse gives them: it moves onto the point and presses in one frame.
    void MouseClickAt(Vec2 screen);
    void MouseDrag(Vec2 from, Vec2 to, int frames);
    // On the centre of an object's rectangle, laid out as the pointer will see it.
    void Click(const GameObject* obj);
    void Click(const Component* c);
    void Hover(const GameObject* obj);
    // Text committed by the keyboard or the IME into the focused field.
    void Type(const std::string& text);

    // The centre of the object's rectangle on the screen (the origin when it has none).
    Vec2 CentreOf(const GameObject& obj) const;

private:
    Engine& m_engine;
    HeadlessApp& m_app;
};

// The centre of the object's rectangle on the screen, laid out as the pointer will see it
// (the origin when it has no rectangle).
Vec2 ScreenCentre(Engine& engine, const GameObject& obj);

// A list as the player reads it: the text of the "Name" label of each active cell under
// `content`, top to bottom.
std::vector<std::string> ListedNames(Engine& engine, const GameObject& content);
// The active cell under `content` whose "Name" label shows `name`; null when none does.
GameObject* ListedCell(const GameObject& content, const std::string& name);

// How many UI sounds or music whose asset name holds `asset` were played so far.
int Played(Engine& engine, const std::string& asset);

} // namespace hs::test
