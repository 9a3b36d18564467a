/*
 * Turns test gestures into queued input events and frame steps, and reads back what a list shows
 * and which sounds were played. Clicks, drags and hovers go through At, which steps one frame per
 * event; the mouse variants first queue a move without stepping, so it shares the frame of the
 * press. Object targets become screen points through ScreenCentre.
 */
#include "support/pointer.h"

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/services/sound_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace hs::test {

void Pointer::At(InputEvent::Kind kind, Vec2 screen) {
    m_engine.Get<InputQueue>()->Push(InputEvent(kind, screen));
    m_app.Step();
}

void Pointer::ClickAt(Vec2 screen) {
    At(InputEvent::Kind::PointerDown, screen);
    At(InputEvent::Kind::PointerUp, screen);
}

void Pointer::Drag(Vec2 from, Vec2 to, int frames) {
    At(InputEvent::Kind::PointerDown, from);
    // From x 0 to x 80 in 8 frames the moves land at 10, 20 and so on up to 80, so the pointer is
    // already at `to` before the release. With zero frames there is no move at all.
    for (int i = 1; i <= frames; ++i) At(InputEvent::Kind::PointerMove, from + (to - from) * (static_cast<float>(i) / frames));
    At(InputEvent::Kind::PointerUp, to);
}

void Pointer::MouseClickAt(Vec2 screen) {
    m_engine.Get<InputQueue>()->Push(InputEvent(InputEvent::Kind::PointerMove, screen));
    ClickAt(screen);
}

void Pointer::MouseDrag(Vec2 from, Vec2 to, int frames) {
    m_engine.Get<InputQueue>()->Push(InputEvent(InputEvent::Kind::PointerMove, from));
    Drag(from, to, frames);
}

Vec2 ScreenCentre(Engine& engine, const GameObject& obj) {
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) return {};
    // Layout runs first so that the rectangle reflects changes made since the last frame.
    if (auto* ui = engine.Get<UiSystem>()) ui->LayoutPass();
    const Rect r = rt->CanvasRect();
    return UiToScreen({r.x + r.w / 2, r.y + r.h / 2});
}

Vec2 Pointer::CentreOf(const GameObject& obj) const { return ScreenCentre(m_engine, obj); }

void Pointer::Click(const GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    // Without this check ScreenCentre would give the origin, and the click would land there
    // instead of failing the test.
    ASSERT_NE(obj->GetComponent<RectTransform>(), nullptr) << obj->Path();
    ClickAt(CentreOf(*obj));
}

void Pointer::Click(const Component* c) {
    ASSERT_NE(c, nullptr);
    Click(&c->gameObject());
}

void Pointer::Hover(const GameObject* obj) {
    ASSERT_NE(obj, nullptr);
    At(InputEvent::Kind::PointerMove, CentreOf(*obj));
}

void Pointer::Type(const std::string& text) {
    InputEvent e(InputEvent::Kind::TextInput);
    e.text = text;
    m_engine.Get<InputQueue>()->Push(e);
    m_app.Step();
}

namespace {
const Label* NameOf(const GameObject& cell) {
    // An inactive cell gives null just like one without a "Name" child, so both list functions
    // skip it.
    const GameObject* n = cell.ActiveInHierarchy() ? cell.Find("Name") : nullptr;
    return n ? n->GetComponent<Label>() : nullptr;
}
} // namespace

std::vector<std::string> ListedNames(Engine& engine, const GameObject& content) {
    if (auto* ui = engine.Get<UiSystem>()) ui->LayoutPass();
    std::vector<std::pair<float, std::string>> rows;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        const GameObject* cell = content.Child(i);
        const auto* rt = cell->GetComponent<RectTransform>();
        // Canvas y grows upwards, so it is negated for the ascending sort: 300 and 100 become -300
        // and -100, putting the higher row first. Rows at equal height fall back to text order.
        if (const Label* label = NameOf(*cell); label && rt) rows.emplace_back(-rt->CanvasRect().y, label->Text());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
}

GameObject* ListedCell(const GameObject& content, const std::string& name) {
    // With duplicate names the first in child order wins, whatever its place on the screen.
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        if (const Label* label = NameOf(*content.Child(i)); label && label->Text() == name) return content.Child(i);
    return nullptr;
}

int Played(Engine& engine, const std::string& asset) {
    int n = 0;
    for (const auto& s : engine.Get<SoundManager>()->PlayedLog())
        if (s.assetName.find(asset) != std::string::npos) ++n;
    return n;
}

} // namespace hs::test
