/*
 * Turns pointer events into press and hover flags, derives one visual state from them, and shows
 * that state as a tint, a sprite swap or a scale on the target graphic. Handlers change the flags
 * first and then call ApplyState, which works from the current flags and so can run repeatedly.
 * Toggle builds on this by replacing what a click does: it flips a value and shows or hides a
 * child object.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"

namespace hs {

bool Button::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

// The order decides: a button disabled in mid-press reports Disabled though m_pressed is still
// set, and a press outranks hover.
Button::State Button::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (m_pressed) return State::Pressed;
    if (m_hover) return State::Highlighted;
    return State::Normal;
}

// An Image is preferred over other Graphic types on the same object. Null when the target path
// finds nothing.
Graphic* Button::TargetGraphic() const {
    GameObject* o = &gameObject();
    if (!targetPath.empty()) o = o->Find(targetPath);
    if (!o) return nullptr;
    if (auto* img = o->GetComponent<Image>()) return img;
    return o->GetComponent<Graphic>();
}

void Button::Awake() {
    if (auto* img = dynamic_cast<Image*>(TargetGraphic())) {
        m_normalSprite = img->sprite;
        m_haveNormalSprite = true;
    }
    ApplyState();
}

void Button::ApplyState() {
    const State s = CurrentState();
    if (pressScale != 1) {
        GameObject& o = gameObject();
        // m_scaled makes the scale change once per press. Without it a second call while pressed
        // would save the shrunken scale as the rest scale: 0.97, then 0.9409, and so on.
        if (s == State::Pressed && !m_scaled) {
            m_restScale = o.LocalScale();
            o.SetLocalScale(m_restScale * pressScale);
            m_scaled = true;
        } else if (s != State::Pressed && m_scaled) {
            o.SetLocalScale(m_restScale);
            m_scaled = false;
        }
    }
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (transition == Transition::Tint) {
        g->stateTint = s == State::Disabled ? disabledColor
                       : s == State::Pressed ? pressedColor
                       : s == State::Highlighted ? highlightedColor
                                                 : normalColor;
    } else if (transition == Transition::Sprites) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        // Catches a target that had no Image when Awake ran; the sprite must be saved before the
        // first swap overwrites it.
        if (!m_haveNormalSprite) { m_normalSprite = img->sprite; m_haveNormalSprite = true; }
        const std::string& want = s == State::Disabled ? disabledSprite
                                  : s == State::Pressed ? pressedSprite
                                  : s == State::Highlighted ? highlightedSprite
                                                            : m_normalSprite;
        // A state with no sprite of its own falls back to the normal one.
        img->sprite = want.empty() ? m_normalSprite : want;
    }
}

void Button::OnPointerEnter(const PointerEventData&) { m_hover = true; ApplyState(); }
void Button::OnPointerExit(const PointerEventData&) { m_hover = false; ApplyState(); }

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyState();
    onPointerDown.Invoke();
}

// Releases without an accepted press are ignored. If the button was disabled during the press, the
// flag is still cleared but onPointerUp stays silent.
void Button::OnPointerUp(const PointerEventData&) {
    if (!m_pressed) return;
    m_pressed = false;
    ApplyState();
    if (IsInteractable()) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Clicked();
}

unsigned Button::HandledPointerEvents() const {
    return PointerEnterEvent | PointerExitEvent | PointerDownEvent | PointerUpEvent | PointerClickEvent;
}

// Clears both flags so that the button does not come back pressed or highlighted; ApplyState also
// restores the rest scale.
void Button::OnDisable() {
    m_pressed = m_hover = false;
    ApplyState();
}

void Button::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (" + TypeName() + ")";
    fields::ReadBool(j, "interactable", interactable, where);
    fields::ReadString(j, "target", targetPath, where);
    int t = static_cast<int>(transition);
    // The names must stay in the order of the Transition enum, because the result is cast straight
    // back to it.
    fields::ReadEnum(j, "transition", t, {"none", "tint", "sprites"}, where);
    transition = static_cast<Transition>(t);
    fields::ReadColor(j, "normalColor", normalColor, where);
    fields::ReadColor(j, "highlightedColor", highlightedColor, where);
    fields::ReadColor(j, "pressedColor", pressedColor, where);
    fields::ReadColor(j, "disabledColor", disabledColor, where);
    fields::ReadString(j, "highlightedSprite", highlightedSprite, where);
    fields::ReadString(j, "pressedSprite", pressedSprite, where);
    fields::ReadString(j, "disabledSprite", disabledSprite, where);
    fields::ReadFloat(j, "pressScale", pressScale, where);
    fields::ReadBool(j, "cancel", cancel, where);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* g = gameObject().Find(graphicPath)) g->SetActive(isOn);
}

void Toggle::Awake() {
    Button::Awake();
    ShowGraphic();
}

// The value flips first, so onValueChanged runs before onClick and onClick listeners already see
// the new isOn.
void Toggle::Clicked() {
    SetIsOn(!isOn);
    onClick.Invoke();
}

void Toggle::Load(const nlohmann::json& j) {
    Button::Load(j);
    const std::string where = gameObject().Path() + " (Toggle)";
    fields::ReadBool(j, "isOn", isOn, where);
    fields::ReadString(j, "graphic", graphicPath, where);
}

} // namespace hs
