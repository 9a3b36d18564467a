#pragma once
// A one-line text input. A press on it focuses it (and starts the platform's text input,
// so a Chinese IME composes into it: the composition shows at the caret until the IME
// commits it); a press elsewhere, Return or focus loss ends the edit (onEndEdit).
// Typed text goes in at the caret; Backspace / Delete / Left / Right / Home / End edit and
// move it. Text is kept as valid UTF-8 without control characters; characterLimit (code
// points, 0 = none) cuts what does not fit.
//
// Children: "Text" (a Label showing the text) and "Placeholder" (a Label shown while the
// text is empty); made with default looks when the layout has none.
// JSON: {"type": "InputField", "text": "", "placeholder": "...", "characterLimit": 0,
//        "interactable": true, "fontSize": 36, "textPart": "Text", "placeholderPart": "Placeholder"}
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/signal.h"

#include <string>

namespace hs {

class Label;
struct InputEvent;

class InputField : public UiElement, public PointerHandler {
public:
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    int characterLimit = 0;
    bool interactable = true;
    float fontSize = 36;
    std::string textPart = "Text", placeholderPart = "Placeholder";

    const std::string& Text() const { return m_text; }
    // Sets the text (cleaned and cut to the limit), notifying onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    const std::string& Placeholder() const { return m_placeholder; }
    void SetPlaceholder(std::string text);

    bool IsFocused() const { return m_focused; }
    void Activate();
    void Deactivate();  // ends the edit
    int CaretPosition() const { return m_caret; }  // code points
    const std::string& Composition() const { return m_composition; }
    bool IsInteractable() const;

    // Text, editing and key events while focused (the UI system calls it).
    void HandleInput(const InputEvent& e);

    void OnPointerDown(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override { return PointerDownEvent | PointerClickEvent; }
    void Awake() override;
    void OnDisable() override;
    void Update(float dt) override;
    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    bool ClipsChildren() const override { return true; }
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "InputField"; }

private:
    std::string Clean(std::string_view s) const;
    void Insert(std::string_view s);
    void Refresh();
    Label* TextLabel() const;
    Label* PlaceholderLabel() const;

    std::string m_text, m_placeholder, m_composition;
    int m_caret = 0;
    bool m_focused = false;
    float m_blink = 0;
};

} // namespace hs
