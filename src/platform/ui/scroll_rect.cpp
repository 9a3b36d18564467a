/*
 * Slides a content rectangle inside a viewport by keeping an offset in canvas pixels and writing
 * it to the content's anchoredPosition. Layout measures both sizes and clamps the offset again;
 * drags, the wheel and inertia go through SetScrollOffset, which clamps against those sizes and
 * reports changes. OnDrag also estimates a velocity, which Update spends after the release.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/app/engine_services.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace hs {

RectTransform* ScrollRect::Content() const {
    GameObject* c = gameObject().Find(contentPath);
    return c ? c->GetComponent<RectTransform>() : nullptr;
}

Vec2 ScrollRect::MaxOffset() const {
    // Content shorter than the viewport gives 0, so it cannot scroll; 2000 px of content in a view
    // of 800 leaves 1200.
    return {std::max(0.0f, m_contentSize.x - m_viewSize.x), std::max(0.0f, m_contentSize.y - m_viewSize.y)};
}

Vec2 ScrollRect::NormalizedPosition() const {
    const Vec2 m = MaxOffset();
    return {m.x > 0 ? m_offset.x / m.x : 0, m.y > 0 ? m_offset.y / m.y : 0};
}

void ScrollRect::SetScrollOffset(Vec2 offset) {
    // Asked before the first layout pass: measure now, or every offset would clamp to 0.
    if (m_viewSize.x <= 0 && m_viewSize.y <= 0) Layout(FrameOf(gameObject()));
    const Vec2 m = MaxOffset();
    const Vec2 clamped{horizontal ? std::clamp(offset.x, 0.0f, m.x) : 0, vertical ? std::clamp(offset.y, 0.0f, m.y) : 0};
    // Pushing against an end changes nothing, so listeners are not called.
    if (clamped == m_offset) return;
    m_offset = clamped;
    if (RectTransform* c = Content()) {
        if (vertical) c->anchoredPosition.y = m_offset.y;
        // Negative because a growing offset moves the content left; with y up, the vertical offset
        // moves it up and stays positive.
        if (horizontal) c->anchoredPosition.x = -m_offset.x;
    }
    onValueChanged.Invoke(m_offset);
}

void ScrollRect::ScrollBy(float px) {
    StopMovement();
    if (vertical) SetScrollOffset({m_offset.x, m_offset.y - px});
    else if (horizontal) SetScrollOffset({m_offset.x - px, m_offset.y});
}

void ScrollRect::Layout(const UiFrame& frame) {
    m_viewSize = {std::fabs(frame.local.w), std::fabs(frame.local.h)};
    RectTransform* c = Content();
    if (!c) return;
    // The content hangs from the viewport's top (vertical) or left (horizontal) edge.
    if (vertical) { c->anchorMin.y = c->anchorMax.y = 1; c->pivot.y = 1; }
    if (horizontal) { c->anchorMin.x = c->anchorMax.x = 0; c->pivot.x = 0; }
    // Measured once the anchors are set, and again after the group, whose layout may resize the
    // content.
    UiFrame cf = c->ChildFrame(frame);
    if (auto* g = c->gameObject().GetComponent<LayoutGroup>()) {
        g->Layout(cf);
        cf = c->ChildFrame(frame);
    }
    m_contentSize = {std::fabs(cf.local.w), std::fabs(cf.local.h)};
    const Vec2 m = MaxOffset();
    // Content that shrank pulls the offset back into range here, without invoking onValueChanged.
    m_offset = {std::clamp(m_offset.x, 0.0f, m.x), std::clamp(m_offset.y, 0.0f, m.y)};
    if (vertical) c->anchoredPosition.y = m_offset.y;
    if (horizontal) c->anchoredPosition.x = -m_offset.x;
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
    m_velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const Vec2 before = m_offset;
    // Screen y grows downwards: dragging up moves the content up, showing what is below.
    SetScrollOffset({m_offset.x - (horizontal ? e.delta.x : 0), m_offset.y - (vertical ? e.delta.y : 0)});
    m_movedThisFrame = true;
    const float dt = std::max(1e-3f, engine().time.RealDeltaTime());
    // Taken from the clamped offset, so pulling past an end adds no speed. The averaging smooths
    // jitter: a steady 600 px/s from rest reads 300, 450, then 525.
    const Vec2 v = (m_offset - before) / dt;
    m_velocity = m_velocity * 0.5f + v * 0.5f;
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
    if (!inertia) m_velocity = {};
}

void ScrollRect::Update(float) {
    if (m_dragging) {
        if (!m_movedThisFrame) m_velocity = {};  // held still: no throw on release
        m_movedThisFrame = false;
        return;
    }
    if (m_velocity.x == 0 && m_velocity.y == 0) return;
    const float dt = engine().time.RealDeltaTime();
    const Vec2 before = m_offset;
    SetScrollOffset(m_offset + m_velocity * dt);
    // Raising to dt makes the decay depend on elapsed time, not frame count: 0.135 gives about
    // 0.967 for a frame of 1/60 s, and 0.135 after 60 of them. The 0.999 cap keeps the speed
    // falling for larger rates.
    const float k = std::pow(std::clamp(decelerationRate, 0.0f, 0.999f), dt);
    m_velocity = m_velocity * k;
    if (m_offset.x == before.x) m_velocity.x = 0;  // stopped at an end
    if (m_offset.y == before.y) m_velocity.y = 0;
    // Cuts off the long tail of the decay once both axes are below 1 px/s.
    if (std::fabs(m_velocity.x) < 1 && std::fabs(m_velocity.y) < 1) m_velocity = {};
}

void ScrollRect::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (ScrollRect)";
    fields::ReadString(j, "content", contentPath, where);
    fields::ReadBool(j, "vertical", vertical, where);
    fields::ReadBool(j, "horizontal", horizontal, where);
    fields::ReadBool(j, "inertia", inertia, where);
    fields::ReadFloat(j, "decelerationRate", decelerationRate, where);
    fields::ReadBool(j, "clip", clip, where);
}

} // namespace hs
