#pragma once
// One sweet of the match-3 board and its abilities.
//
//  GameSweet     the cell it belongs to, its kind, its board; pointer input goes to the board
//  MovedSweet    moves the sweet to another cell (the cell changes at once, the picture glides)
//  ColorSweet    its colour, drawn by a look template per colour
//  SweetRef      a handle that turns null once the sweet's object is marked destroyed
// The clear abilities are in ClearedSweet.h.
#include "match3/SweetTypes.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/pointer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <vector>

namespace hs {

class LinkGameManager;
class MovedSweet;
class ColorSweet;
class ClearedSweet;

class GameSweet : public Component, public PointerHandler {
public:
    int x = 0, y = 0;
    SweetsType type = SweetsType::EMPTY;
    LinkGameManager* gameManager = nullptr;

    int X() const { return x; }
    int Y() const { return y; }
    // Only a sweet that can move changes its cell.
    void SetX(int v) { if (CanMove()) x = v; }
    void SetY(int v) { if (CanMove()) y = v; }
    SweetsType Type() const { return type; }

    MovedSweet* MovedComponent() const { Resolve(); return m_moved; }
    ColorSweet* ColoredComponent() const { Resolve(); return m_colored; }
    ClearedSweet* ClearedComponent() const { Resolve(); return m_cleared; }
    bool CanMove() const { return MovedComponent() != nullptr; }
    bool CanColor() const { return ColoredComponent() != nullptr; }
    bool CanClear() const { return ClearedComponent() != nullptr; }

    void Awake() override { Resolve(); }
    void Load(const nlohmann::json& fields) override;

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    const char* TypeName() const override { return "GameSweet"; }

private:
    // Abilities are looked up on the sweet's own object once it exists.
    void Resolve() const;
    mutable bool m_resolved = false;
    mutable MovedSweet* m_moved = nullptr;
    mutable ColorSweet* m_colored = nullptr;
    mutable ClearedSweet* m_cleared = nullptr;
};

class MovedSweet : public Component {
public:
    GameSweet* sweet() const { return gameObject().GetComponent<GameSweet>(); }

    // The cell changes now; the picture travels to it over `time` seconds.
    void Move(int newX, int newY, float time);
    bool IsMoving() const;

    const char* TypeName() const override { return "MovedSweet"; }

private:
    Routine MoveCoroutine(Vec2 start, Vec2 end, float time);
    RoutineId m_moveRoutine = 0;
};

class ColorSweet : public Component {
public:
    struct ColorSprite {
        ColorType color;
        nlohmann::json look;  // template node drawn as the sweet's child
    };
    // Read once per template and shared by its sweets: the list as written (the first
    // look of a colour counts) and the look of each colour.
    struct Looks {
        std::vector<ColorSprite> list;
        std::map<ColorType, const nlohmann::json*> map;  // into `list`
    };

    const std::vector<ColorSprite>& ColorSprites() const;
    ColorType Color() const { return color; }
    void SetColor(ColorType newColor);
    // Entries of the list, not distinct colours.
    int NumColors() const { return static_cast<int>(ColorSprites().size()); }

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ColorSweet"; }

    ColorType color = ColorType::YELLOW;

private:
    std::shared_ptr<const Looks> m_looks;
};

// Holds a sweet without owning it: get() is null once its object is marked destroyed,
// so a grid or a pointer record never follows a sweet on its way out.
using SweetRef = Handle<GameSweet, Empties::OnDestroy>;

} // namespace hs
