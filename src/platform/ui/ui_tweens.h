#pragma once
// Value animations of UI things over the engine's tweens (game time; bound to the
// target's object, so a destroyed target just stops). Each starts from the current value.
#include "platform/core/tween.h"

#include <functional>

namespace hs {

class CanvasGroup;
class Graphic;
class GameObject;
class RectTransform;
struct Color;
struct Vec2;

TweenId FadeAlpha(Graphic& g, float to, float seconds, Ease ease = Ease::OutQuad, std::function<void()> done = nullptr);
TweenId FadeAlpha(CanvasGroup& g, float to, float seconds, Ease ease = Ease::OutQuad, std::function<void()> done = nullptr);
// Colour values are not clamped while animating (a tween toward 255 is white at once).
TweenId TweenColor(Graphic& g, Color to, float seconds, Ease ease = Ease::OutQuad, std::function<void()> done = nullptr);
TweenId MoveAnchored(RectTransform& rt, Vec2 to, float seconds, Ease ease = Ease::OutQuad, std::function<void()> done = nullptr);
// A scene object's world position.
TweenId MoveTo(GameObject& obj, Vec2 to, float seconds, Ease ease = Ease::OutQuad, std::function<void()> done = nullptr);

} // namespace hs
