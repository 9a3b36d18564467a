#pragma once
// Raw input of one frame, in design-canvas pixels (1080 x 1920, origin top-left, y down).
// The app (SDL or a test script) queues; the UI turns it into pointer notifications
// in the input step of the frame.
#include "platform/app/engine_services.h"
#include "platform/core/math.h"

#include <string>
#include <vector>

namespace hs {

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, TextInput, TextEditing, KeyDown, FocusLost, FocusGained, Wheel };
    InputEvent() = default;
    InputEvent(Kind k) : kind(k) {}  // NOLINT: implicit on purpose
    InputEvent(Kind k, Vec2 p, int id = 0) : kind(k), position(p), pointerId(id) {}
    Kind kind = Kind::PointerMove;
    Vec2 position{};      // canvas pixels, for pointer kinds
    int pointerId = 0;    // 0 the mouse, else a finger
    std::string text;     // TextInput / TextEditing
    int key = 0;          // SDL keycode for KeyDown
    float wheel = 0;      // Wheel: notches, positive away from the player (scrolls up)
};

// The keys the game reads (their SDL keycodes).
namespace Keys {
inline constexpr int Return = 13, Escape = 27, Space = 32, KeypadEnter = 0x40000058;
}

class InputQueue : public Service {
public:
    void Push(InputEvent e) { m_events.push_back(std::move(e)); }
    // Hands over what arrived since the last call.
    std::vector<InputEvent> Take() { std::vector<InputEvent> v; v.swap(m_events); return v; }
    bool Empty() const { return m_events.empty(); }

    Vec2 LastPointer() const { return m_last; }
    void SetLastPointer(Vec2 p) { m_last = p; }

private:
    std::vector<InputEvent> m_events;
    Vec2 m_last{};
};

} // namespace hs
