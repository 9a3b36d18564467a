#pragma once
// Buttons and toggles.
//
// Button: a press released on it runs onClick (listeners in the order added). While it
// is not interactable (or a CanvasGroup above says so) it ignores the pointer. Its target
// graphic (the Image or Label on its own object unless "target" names a child) is tinted
// for the normal / highlighted / pressed / disabled states, or shows the state's sprite.
// onPointerDown / onPointerUp run on press and release (release anywhere after a press on it).
//   JSON: {"type": "Button", "interactable": true, "target": "child/path",
//          "transition": "tint" | "sprites" | "none",
//          "normalColor": c, "highlightedColor": c, "pressedColor": c, "disabledColor": c,
//          "highlightedSprite": s, "pressedSprite": s, "disabledSprite": s, "pressScale": 1,
//          "cancel": false}
// A "cancel" button (a panel's close, a dialog's cancel) is what Escape presses.
//
// Toggle: a button that flips isOn and shows its "graphic" child only while on.
//   JSON: {"type": "Toggle", "isOn": false, "graphic": "Checkmark", ...Button keys}
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/signal.h"
#include "platform/ui/style.h"

#include <string>

namespace hs {

class Image;

class Button : public UiElement, public PointerHandler {
public:
    enum class Transition { None, Tint, Sprites };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Signal<> onClick;
    Signal<> onPointerDown, onPointerUp;

    bool interactable = true;
    Transition transition = Transition::Tint;
    Color normalColor = style::TintNormal, highlightedColor = style::TintHighlighted, pressedColor = style::TintPressed,
          disabledColor = style::TintDisabled;
    float pressScale = 1;    // the object's scale while pressed (the style's bounce: 0.97)
    std::string highlightedSprite, pressedSprite, disabledSprite;
    std::string targetPath;  // child holding the target graphic; empty: this object
    bool cancel = false;     // Escape presses it when its panel is on top

    bool IsInteractable() const;  // own flag and the canvas groups above
    void SetInteractable(bool on) { interactable = on; }
    State CurrentState() const;
    Graphic* TargetGraphic() const;
    // Runs onClick as if pressed (tests, keyboard).
    void Click() { if (IsInteractable()) onClick.Invoke(); }
    // A whole tap from the keyboard: onPointerDown, onPointerUp, then onClick, for
    // screens that answer the release rather than the click.
    void Tap() {
        if (!IsInteractable()) return;
        onPointerDown.Invoke();
        onPointerUp.Invoke();
        if (IsInteractable()) onClick.Invoke();
    }

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override;

    void Awake() override;
    void OnDisable() override;
    void Layout(const UiFrame&) override { ApplyState(); }
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Button"; }

protected:
    virtual void Clicked() { onClick.Invoke(); }
    void ApplyState();
    bool m_hover = false, m_pressed = false;
    std::string m_normalSprite;
    bool m_haveNormalSprite = false;
    Vec2 m_restScale{1, 1};
    bool m_scaled = false;
};

class Toggle : public Button {
public:
    bool isOn = false;
    std::string graphicPath = "Checkmark";
    Signal<bool> onValueChanged;

    void SetIsOn(bool on);                 // notifies when it changes
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Toggle"; }

protected:
    void Clicked() override;
    void ShowGraphic();
};

} // namespace hs
