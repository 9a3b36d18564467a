/*
 * Edits one line of UTF-8 text held in m_text, with a caret counted in code points and the IME's
 * unfinished composition kept apart from both. Activate takes the focus and starts text input;
 * from then on HandleInput changes the text, and Deactivate gives both up and reports the end of
 * the edit. Refresh copies the state into two child labels, so a change to the text or composition
 * has to be followed by it. Draw adds only the caret, measured against the text label.
 */
#include "platform/ui/input_field.h"

#include "platform/app/input.h"
#include "platform/app/sdl_app.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/render/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "platform/ui/style.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hs {

bool InputField::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

// Sanitizes first, so that the filter works on whole code points. The ranges drop the ASCII and
// 0x80-0x9F controls and the Unicode line and paragraph separators: "a\tb\n" becomes "ab".
std::string InputField::Clean(std::string_view s) const {
    // One line of printable text: control characters (newlines, tabs, escapes) go.
    const std::u32string cps = DecodeUtf8(SanitizeUtf8(s));
    std::u32string keep;
    for (char32_t c : cps)
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029) keep.push_back(c);
    return EncodeUtf8(keep);
}

// Cleans before cutting, so removed characters do not use up the limit. The caret keeps its place
// unless the new text is shorter than that.
void InputField::SetTextWithoutNotify(std::string text) {
    std::string t = Clean(text);
    if (characterLimit > 0) t = Utf8Prefix(t, characterLimit);
    m_text = std::move(t);
    m_caret = std::clamp(m_caret, 0, CountCodePoints(m_text));
    Refresh();
}

// Compares the text as stored: setting "ab\n" over "ab" cleans to the same text and does not
// notify.
void InputField::SetText(std::string text) {
    const std::string before = m_text;
    SetTextWithoutNotify(std::move(text));
    if (m_text != before) onValueChanged.Invoke(m_text);
}

void InputField::SetPlaceholder(std::string text) {
    m_placeholder = std::move(text);
    Refresh();
}

void InputField::Insert(std::string_view s) {
    std::string add = Clean(s);
    if (add.empty()) return;
    const int have = CountCodePoints(m_text);
    if (characterLimit > 0) {
        // With a limit of 5 and 4 code points present, room is 1 and "xyz" goes in as "x". The max
        // covers a limit lowered below the present length.
        const int room = std::max(0, characterLimit - have);
        add = Utf8Prefix(add, room);
        if (add.empty()) return;
    }
    const std::string head = Utf8Prefix(m_text, m_caret);
    // Utf8Prefix counts code points, substr counts bytes; head.size() is the caret's byte offset
    // and joins the two.
    m_text = head + add + m_text.substr(head.size());
    m_caret += CountCodePoints(add);
    Refresh();
    onValueChanged.Invoke(m_text);
}

Label* InputField::TextLabel() const {
    GameObject* o = gameObject().Find(textPart);
    return o ? o->GetComponent<Label>() : nullptr;
}

Label* InputField::PlaceholderLabel() const {
    GameObject* o = gameObject().Find(placeholderPart);
    return o ? o->GetComponent<Label>() : nullptr;
}

// Shows the composition at the caret without storing it in m_text, so Text() and onValueChanged
// leave it out. The placeholder is hidden while either of them has content.
void InputField::Refresh() {
    if (Label* l = TextLabel()) {
        if (m_composition.empty()) {
            l->SetText(m_text);
        } else {
            const std::string head = Utf8Prefix(m_text, m_caret);
            l->SetText(head + m_composition + m_text.substr(head.size()));
        }
    }
    if (Label* p = PlaceholderLabel()) {
        p->SetText(m_placeholder);
        p->gameObject().SetActive(m_text.empty() && m_composition.empty());
    }
}

// Makes the label parts that the layout lacks. Load fills m_text without touching the caret or the
// labels, so both are brought up to date here.
void InputField::Awake() {
    World& w = gameObject().world();
    auto make = [&](const std::string& name, Color c) {
        const nlohmann::json node = {
            {"name", name},
            {"rect", {{"anchor", "stretch"}, {"size", {-40, 0}}}},
            {"components", {{{"type", "Label"}, {"fontSize", fontSize}, {"valign", "middle"}, {"wrap", false},
                             {"color", {c.r, c.g, c.b, c.a}}}}}};
        w.Instantiate(node, &gameObject());
    };
    if (!TextLabel()) make(textPart, style::TextColor);
    if (!PlaceholderLabel()) make(placeholderPart, style::PlaceholderColor);
    m_caret = CountCodePoints(m_text);
    Refresh();
}

void InputField::Activate() {
    if (m_focused || !IsInteractable()) return;
    m_focused = true;
    m_caret = CountCodePoints(m_text);
    m_blink = 0;
    if (auto* ui = gameObject().engine().Get<UiSystem>()) ui->SetFocus(this);
    // Without a window the field is still focused and edits through HandleInput; only the
    // platform's text input is left out.
    EngineServices& e = gameObject().engine();
    if (!e.Headless()) {
        if (auto* win = e.Get<SdlWindow>(); win && win->window) {
            SDL_StartTextInput();
            // The IME's candidate window sits under the field.
            if (auto* r = e.Get<Renderer>()) {
                const Rect d = UiToDraw(FrameOf(gameObject()).CanvasRect());
                const Vec2 p = r->CanvasToDevice({d.x, d.y});
                SDL_Rect rr{static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(d.w * r->Scale()),
                            static_cast<int>(d.h * r->Scale())};
                SDL_SetTextInputRect(&rr);
            }
        }
    }
}

// m_focused is cleared first, so a nested call returns at once and onEndEdit fires once per edit.
// An unfinished composition is dropped, not committed. The focus is released only if this field
// still holds it, so another field's focus survives.
void InputField::Deactivate() {
    if (!m_focused) return;
    m_focused = false;
    if (!m_composition.empty()) { m_composition.clear(); Refresh(); }
    EngineServices& e = gameObject().engine();
    if (auto* ui = e.Get<UiSystem>(); ui && ui->FocusedField() == this) ui->SetFocus(nullptr);
    if (!e.Headless())
        if (auto* win = e.Get<SdlWindow>(); win && win->window) SDL_StopTextInput();
    onEndEdit.Invoke(m_text);
}

void InputField::OnDisable() { Deactivate(); }

void InputField::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) Activate();
}

void InputField::HandleInput(const InputEvent& e) {
    if (!m_focused) return;
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TextInput:
        // Committed text replaces the composition, which must go before Insert redraws the labels.
        // The Refresh after Insert is needed for when Insert returns early, with nothing to add or
        // no room.
        m_composition.clear();
        Insert(e.text);
        Refresh();
        break;
    case K::TextEditing:
        m_composition = Clean(e.text);
        Refresh();
        break;
    case K::FocusLost: Deactivate(); break;
    case K::KeyDown: {
        if (!m_composition.empty()) break;  // the IME is using the keys
        const int n = CountCodePoints(m_text);
        m_blink = 0;
        switch (e.key) {
        case SDLK_BACKSPACE:
            if (m_caret > 0) {
                // The bytes between the two prefixes are the code point to remove: in "aéb" with
                // the caret at 2 they end at bytes 1 and 3, which leaves "ab".
                const std::string a = Utf8Prefix(m_text, m_caret - 1), b = Utf8Prefix(m_text, m_caret);
                m_text = a + m_text.substr(b.size());
                --m_caret;
                Refresh();
                onValueChanged.Invoke(m_text);
            }
            break;
        case SDLK_DELETE:
            if (m_caret < n) {
                const std::string a = Utf8Prefix(m_text, m_caret), b = Utf8Prefix(m_text, m_caret + 1);
                m_text = a + m_text.substr(b.size());
                Refresh();
                onValueChanged.Invoke(m_text);
            }
            break;
        case SDLK_LEFT: m_caret = std::max(0, m_caret - 1); break;
        case SDLK_RIGHT: m_caret = std::min(n, m_caret + 1); break;
        case SDLK_HOME: m_caret = 0; break;
        case SDLK_END: m_caret = n; break;
        // Escape ends the edit just as Return does: the typed text stays and onEndEdit fires.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE: Deactivate(); break;
        default: break;
        }
        break;
    }
    default: break;
    }
}

// The caret shows in the first half of each second of m_blink. At 0.7 the next change is 0.3 s
// away, so the loop is asked to wake then.
void InputField::Update(float dt) {
    m_blink += dt;
    // The caret blinks on the half second: wake the loop for the next change.
    if (m_focused) engine().WakeIn(0.5 - std::fmod(m_blink, 0.5f));
}

void InputField::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    if (!m_focused || !ctx.renderer || std::fmod(m_blink, 1.0f) >= 0.5f) return;
    Label* l = TextLabel();
    if (!l || !l->IsActiveAndEnabled()) return;
    const UiFrame lf = FrameOf(l->gameObject());
    const Rect box = UiToDraw(lf.CanvasRect());
    TextStyle st;
    st.fontSize = l->fontSize;
    st.bold = l->bold;
    st.wrap = false;
    const float scale = ctx.renderer->Scale();
    const std::string shown = l->Text();
    // The label's text includes the composition, so the caret is drawn behind it.
    const int caretAt = m_caret + CountCodePoints(m_composition);
    FontLibrary& fonts = ctx.renderer->Fonts();
    const float full = fonts.Layout(shown, st, box.w, box.h, scale).width / scale;
    const float head = fonts.Layout(Utf8Prefix(shown, caretAt), st, box.w, box.h, scale).width / scale;
    float x = box.x + head;
    // Shifts the caret as the label's alignment shifts the line: with box.w 400, full 100 and head
    // 40, it stands 190 from the left when centred and 340 when right-aligned.
    if (l->hAlign == HAlign::Center) x += (box.w - full) / 2;
    else if (l->hAlign == HAlign::Right) x += box.w - full;
    const float h = l->fontSize * 1.1f;
    const Color c = l->DrawColor(ctx.alpha);
    ctx.list->Fill({x, box.y + (box.h - h) / 2, 3, h}, c);
}

void InputField::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (InputField)";
    // The limit is read before the text because the text is cut by it below; a negative limit
    // means none. Loading sets the text without notifying.
    fields::ReadInt(j, "characterLimit", characterLimit, where);
    if (characterLimit < 0) characterLimit = 0;
    std::string t = m_text;
    fields::ReadString(j, "text", t, where);
    fields::ReadString(j, "placeholder", m_placeholder, where);
    fields::ReadBool(j, "interactable", interactable, where);
    fields::ReadFloat(j, "fontSize", fontSize, where);
    fields::ReadString(j, "textPart", textPart, where);
    fields::ReadString(j, "placeholderPart", placeholderPart, where);
    m_text = Clean(t);
    if (characterLimit > 0) m_text = Utf8Prefix(m_text, characterLimit);
}

} // namespace hs
