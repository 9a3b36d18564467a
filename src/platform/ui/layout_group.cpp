/*
 * Rewrites the RectTransforms of a group's children so they stand in a column or row. A running
 * cursor starts at the leading padding and moves past each child in turn; the axis flag set by the
 * derived classes picks which coordinates it drives. The same cursor then gives the content length
 * when the group sizes itself.
 */
#include "platform/ui/layout_group.h"

#include "platform/ui/json_fields.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace hs {

// Each child's resolved size is read before its anchors are changed, then stored as sizeDelta with
// both anchors on one edge. A child stretched along the axis thus becomes fixed at the length it
// had.
void LayoutGroup::Layout(const UiFrame& frame) {
    GameObject& me = gameObject();
    float cursor = m_vertical ? padTop : padLeft;
    int placed = 0;
    for (std::size_t i = 0; i < me.ChildCount(); ++i) {
        GameObject* ch = me.Child(i);
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        const UiFrame cf = rt->ChildFrame(frame);
        // Added before every placed child but the first, so skipped children leave no gap and none
        // trails the last.
        if (placed > 0) cursor += spacing;
        if (m_vertical) {
            const float h = std::fabs(cf.local.h);
            rt->anchorMin.y = rt->anchorMax.y = 1;
            rt->pivot.y = 1;
            rt->sizeDelta.y = h;
            rt->anchoredPosition.y = -cursor;
            if (childFill) {
                rt->anchorMin.x = 0;
                rt->anchorMax.x = 1;
                rt->pivot.x = 0.5f;
                rt->sizeDelta.x = -(padLeft + padRight);
                // With padLeft 10 and padRight 30 the width shrinks by 40 and the centre moves by
                // -10, which leaves exactly 10 and 30 at the sides.
                rt->anchoredPosition.x = (padLeft - padRight) / 2;
            }
            cursor += h;
        } else {
            const float w = std::fabs(cf.local.w);
            rt->anchorMin.x = rt->anchorMax.x = 0;
            rt->pivot.x = 0;
            rt->sizeDelta.x = w;
            rt->anchoredPosition.x = cursor;
            if (childFill) {
                rt->anchorMin.y = 0;
                rt->anchorMax.y = 1;
                rt->pivot.y = 0.5f;
                rt->sizeDelta.y = -(padTop + padBottom);
                rt->anchoredPosition.y = (padBottom - padTop) / 2;
            }
            cursor += w;
        }
        ++placed;
    }
    if (!fitContent) return;
    auto* own = me.GetComponent<RectTransform>();
    if (!own) return;
    // With padding 10 at both ends, spacing 5 and children of 100 and 50, the cursor ends at 165
    // and the total is 175.
    const float total = cursor + (m_vertical ? padBottom : padRight);
    const Vec2 size{std::fabs(frame.local.w), std::fabs(frame.local.h)};
    own->SetSize(m_vertical ? Vec2{size.x, total} : Vec2{total, size.y});
}

void LayoutGroup::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (" + TypeName() + ")";
    fields::ReadFloat(j, "spacing", spacing, where);
    if (auto it = j.find("padding"); it != j.end()) {
        if (it->is_array() && it->size() == 4 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number() &&
            (*it)[3].is_number()) {
            padLeft = (*it)[0].get<float>();
            padRight = (*it)[1].get<float>();
            padTop = (*it)[2].get<float>();
            padBottom = (*it)[3].get<float>();
        } else {
            float all = 0;
            fields::ReadFloat(j, "padding", all, where);
            padLeft = padRight = padTop = padBottom = all;
        }
    }
    fields::ReadBool(j, "childFill", childFill, where);
    fields::ReadBool(j, "fitContent", fitContent, where);
}

} // namespace hs
