/*
 * Turns a scroll position into a window of item indices and keeps a pool of cell objects bound to
 * that window. Dragging, inertia, the wheel and tweens all move the list through
 * SetScrollPosition, which clamps, lays the cells out and then signals. Layout covers the other
 * causes: a new view length, changed settings or a new count. A tween and the drag velocity are
 * rival sources of motion, so new input stops the running one first.
 */
#include "platform/ui/list_view.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/json_fields.h"

#include <algorithm>
#include <cmath>

namespace hs {

void ListView::Place(RectTransform& rt, bool vertical, float baseCross, float localPosition) {
    // Along the axis the view decides; across it the template's own position stands, so a
    // cell that nudges itself after this does not drift further on every layout.
    if (vertical) {
        // Anchored to the head edge with a centred pivot, because localPosition is the distance
        // from the head to the cell's centre.
        rt.anchorMin.y = rt.anchorMax.y = 1;
        rt.pivot.y = 0.5f;
        rt.anchoredPosition = {baseCross, -localPosition};
    } else {
        rt.anchorMin.x = rt.anchorMax.x = 0;
        rt.pivot.x = 0.5f;
        rt.anchoredPosition = {localPosition, baseCross};
    }
}

void ListCell::UpdatePosition(float, float localPosition) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    ListView* v = View();
    if (rt && v) ListView::Place(*rt, v->vertical, m_baseCross, localPosition);
}

// Ten cells of 100 with spacing 10 and 20 of padding at each end make 1130; a view of 500 leaves
// 630 to scroll. Content shorter than the view gives 0.
float ListView::MaxScroll() const {
    const float content = paddingHead + paddingTail + static_cast<float>(m_count) * cellSize +
                          static_cast<float>(std::max(0, m_count - 1)) * spacing;
    return std::max(0.0f, content - m_viewLength);
}

// The result is not clamped to the scroll range; ScrollToIndex does that. With head padding 20,
// pitch 110 and a view of 500, index 3 gives 350 at alignment 0 and 350 + 50 - 250 = 150 at 0.5.
float ListView::PositionOfIndex(int index, float alignment) const {
    const float head = paddingHead + static_cast<float>(index) * (cellSize + spacing);
    return head + cellSize * alignment - m_viewLength * alignment;
}

int ListView::NearestIndex() const {
    if (m_count <= 0) return -1;
    // The lower bound keeps the division valid when a negative spacing cancels the cell size.
    const float pitch = std::max(1e-3f, cellSize + spacing);
    return std::clamp(static_cast<int>(std::lround((m_scroll - paddingHead) / pitch)), 0, m_count - 1);
}

void ListView::SetCount(int count) {
    m_count = std::max(0, count);
    // Forces the layout below to run, and to refill cells whose index stays the same, even if the
    // view length has not changed.
    m_refreshAll = true;
    Layout(FrameOf(gameObject()));
}

void ListView::Refresh() {
    for (Cell& c : m_cells)
        if (c.index >= 0) UpdateCell(*c.obj, c.index);
}

// Leaves a running tween alone, since the tween itself moves the list through here. An unchanged
// position after clamping sends no signal.
void ListView::SetScrollPosition(float px) {
    const float v = std::clamp(px, 0.0f, MaxScroll());
    if (v == m_scroll) return;
    m_scroll = v;
    LayoutCells(m_viewLength);
    onScrolled.Invoke(m_scroll);
}

void ListView::ScrollBy(float px) {
    StopScrolling();
    m_velocity = 0;
    SetScrollPosition(m_scroll - px);
}

void ListView::StopScrolling() {
    m_velocity = 0;
    if (m_tween) engine().tweens.Kill(m_tween);
    m_tween = 0;
}

void ListView::ScrollToIndex(int index, float seconds, Ease ease, float alignment) {
    StopScrolling();
    if (m_count <= 0) return;
    index = std::clamp(index, 0, m_count - 1);
    // The view's length may not be known before its first layout.
    if (m_viewLength <= 0) Layout(FrameOf(gameObject()));
    // Near the ends the clamp wins, so the last cells may stop short of the requested alignment.
    const float target = std::clamp(PositionOfIndex(index, alignment), 0.0f, MaxScroll());
    // The id is cleared before the signal, so a handler can start another scroll and its new id is
    // kept.
    auto settle = [this, index] { m_tween = 0; if (snap) onSettled.Invoke(index); };
    if (seconds <= 0) {
        SetScrollPosition(target);
        settle();
        return;
    }
    const float from = m_scroll;
    m_tween = engine().tweens.To(gameObject().Life(), seconds, ease,
                                 [this, from, target](float t) { SetScrollPosition(from + (target - from) * t); }, settle,
                                 /*realtime=*/true);
}

void ListView::SetSelection(int index) {
    if (index == m_selected) return;
    m_selected = index;
    // Cells are updated before the signal, so listeners find them already showing the new
    // selection.
    Refresh();
    onSelectionChanged.Invoke(index);
}

GameObject* ListView::CellAt(int index) const {
    for (const Cell& c : m_cells)
        if (c.index == index && index >= 0) return c.obj;
    return nullptr;
}

int ListView::IndexOfCell(const GameObject* cell) const {
    for (const Cell& c : m_cells)
        if (c.obj == cell) return c.index;
    return -1;
}

std::vector<int> ListView::VisibleIndices() const {
    std::vector<int> v;
    for (const Cell& c : m_cells)
        if (c.index >= 0) v.push_back(c.index);
    // Pool order follows creation and reuse, not item order.
    std::sort(v.begin(), v.end());
    return v;
}

void ListView::UpdateCell(GameObject& cell, int index) {
    for (Cell& c : m_cells)
        if (c.obj == &cell && c.logic) {
            c.logic->m_index = index;
            c.logic->UpdateContent();
        }
    if (onCellUpdate) onCellUpdate(cell, index);
}

// Returns a pool slot, preferring a free one over a new object. The caller must give the slot its
// item index.
int ListView::Acquire() {
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].index == -1) return static_cast<int>(i);
    if (!cellTemplate.is_object()) {
        if (!cellTemplate.is_null() || m_count > 0) Log::Error("List '{0}' has no cell template.", gameObject().Path());
        return -1;
    }
    GameObject* obj = gameObject().world().Instantiate(cellTemplate, &gameObject());
    if (!obj) return -1;
    Cell c;
    c.obj = obj;
    if (!obj->GetComponent<RectTransform>()) {
        auto* rt = obj->AddComponent<RectTransform>();
        if (vertical) { rt->anchorMin = {0, 1}; rt->anchorMax = {1, 1}; rt->sizeDelta = {0, cellSize}; }
        else { rt->anchorMin = {0, 0}; rt->anchorMax = {0, 1}; rt->sizeDelta = {cellSize, 0}; }
    }
    // Read before any hook or placement can move the cell; later layouts reuse this value.
    const Vec2 p = obj->GetComponent<RectTransform>()->anchoredPosition;
    c.baseCross = vertical ? p.x : p.y;
    c.logic = obj->GetComponent<ListCell>();
    if (c.logic) {
        c.logic->m_view = this;
        c.logic->m_baseCross = c.baseCross;
    }
    // Claimed before the hooks run, so a hook that lays the list out again can not take it.
    c.index = -2;
    m_cells.push_back(c);
    const int at = static_cast<int>(m_cells.size()) - 1;
    if (c.logic) c.logic->Initialize();
    if (onCellCreated) onCellCreated(*obj);
    return at;
}

// Works in two passes: cells outside the window are freed first, so the second pass can reuse
// them. Moving from items 2..4 to 3..5 frees the cell of 2, which then shows 5.
void ListView::LayoutCells(float viewLength) {
    m_scroll = std::clamp(m_scroll, 0.0f, MaxScroll());
    const float pitch = std::max(1e-3f, cellSize + spacing);
    // This empty range stands when there are no items or no length, and frees all cells in use.
    int first = 0, last = -1;
    if (m_count > 0 && viewLength > 0) {
        // With head padding 20, pitch 110, scroll 250 and a view of 300, first is floor(230 / 110)
        // = 2 and last is floor(530 / 110) = 4.
        first = std::clamp(static_cast<int>(std::floor((m_scroll - paddingHead) / pitch)), 0, m_count - 1);
        last = std::clamp(static_cast<int>(std::floor((m_scroll + viewLength - paddingHead) / pitch)), 0, m_count - 1);
        // A cell that starts exactly at the tail edge is not in view.
        if (last > first && paddingHead + static_cast<float>(last) * pitch >= m_scroll + viewLength) --last;
    }
    for (Cell& c : m_cells)
        if (c.index >= 0 && (c.index < first || c.index > last || c.index >= m_count)) {
            c.index = -1;
            if (c.logic) c.logic->m_index = -1;
            c.obj->SetActive(false);
        }
    for (int i = first; i <= last; ++i) {
        int at = -1;
        for (std::size_t k = 0; k < m_cells.size(); ++k)
            if (m_cells[k].index == i) at = static_cast<int>(k);
        bool fresh = false;
        if (at < 0) {
            at = Acquire();
            if (at < 0) break;
            m_cells[static_cast<std::size_t>(at)].index = i;
            if (ListCell* l = m_cells[static_cast<std::size_t>(at)].logic) l->m_index = i;
            fresh = true;
        }
        // Copied out of the pool, because a hook called below may grow the vector and move its
        // entries.
        GameObject* obj = m_cells[static_cast<std::size_t>(at)].obj;
        ListCell* logic = m_cells[static_cast<std::size_t>(at)].logic;
        const float baseCross = m_cells[static_cast<std::size_t>(at)].baseCross;
        if (!obj->ActiveSelf()) obj->SetActive(true);
        // A cell that only moved keeps its content, so scrolling fills just the cells that come
        // in.
        if (fresh || m_refreshAll) UpdateCell(*obj, i);
        const float centre = paddingHead + static_cast<float>(i) * pitch - m_scroll + cellSize / 2;
        const float normalized = viewLength > 0 ? centre / viewLength : 0;
        if (logic) {
            logic->UpdatePosition(normalized, centre);
        } else if (auto* rt = obj->GetComponent<RectTransform>()) {
            Place(*rt, vertical, baseCross, centre);
        }
    }
    m_refreshAll = false;
}

void ListView::Layout(const UiFrame& frame) {
    const float len = std::fabs(vertical ? frame.local.h : frame.local.w);
    // Scrolling lays the cells out by itself, so an unchanged frame needs no work here.
    if (len != m_viewLength || m_layoutDirty || m_refreshAll) {
        m_viewLength = len;
        m_layoutDirty = false;
        LayoutCells(len);
    }
}

void ListView::OnPointerDown(const PointerEventData&) { StopScrolling(); }

void ListView::OnBeginDrag(const PointerEventData&) {
    StopScrolling();
    m_dragging = true;
}

void ListView::OnDrag(const PointerEventData& e) {
    const float before = m_scroll;
    // Screen y grows downwards: dragging up (or left) brings later cells in.
    SetScrollPosition(m_scroll - (vertical ? e.delta.y : e.delta.x));
    m_movedThisFrame = true;
    const float dt = std::max(1e-3f, engine().time.RealDeltaTime());
    // Averages the old speed with the newest one, taken from the distance really scrolled, so
    // pushing against an end lets it fade. From rest, 20 px in 0.02 s gives 500 px/s, and the same
    // again 750.
    m_velocity = m_velocity * 0.5f + (m_scroll - before) / dt * 0.5f;
}

void ListView::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
    if (snap) {
        const float pitch = std::max(1e-3f, cellSize + spacing);
        // A flick goes on to the next cell in its direction.
        const float aim = m_scroll + std::clamp(m_velocity * 0.1f, -pitch / 2, pitch / 2);
        // With pitch 110, no padding, scroll 130 and velocity 1000, the flick is capped at 55, so
        // 185 / 110 rounds to cell 2; without it the list would return to cell 1.
        const int i = std::clamp(static_cast<int>(std::lround((aim - paddingHead) / pitch)), 0, std::max(0, m_count - 1));
        m_velocity = 0;
        ScrollToIndex(i, 0.35f, Ease::OutCubic, 0);
        return;
    }
    if (!inertia) m_velocity = 0;
}

void ListView::Update(float) {
    if (m_dragging) {
        // Held still: letting go then throws nothing.
        if (!m_movedThisFrame) m_velocity = 0;
        m_movedThisFrame = false;
        return;
    }
    if (m_velocity == 0 || m_tween) return;
    const float dt = engine().time.RealDeltaTime();
    const float before = m_scroll;
    SetScrollPosition(m_scroll + m_velocity * dt);
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
    // 1000 px/s falls to 135. The cap below 1 makes sure it decays.
    m_velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 0.999f), dt);
    // An unchanged position means an end was reached, so the throw stops there.
    if (m_scroll == before || std::fabs(m_velocity) < 1) m_velocity = 0;
}

void ListView::OnDestroy() {
    // The tween's callbacks hold a pointer to this view, so it must not outlive it.
    if (m_tween) engine().tweens.Kill(m_tween);
    m_tween = 0;
    m_cells.clear();
}

void ListView::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (ListView)";
    if (auto it = j.find("cell"); it != j.end()) {
        if (it->is_object()) cellTemplate = *it;
        else Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "cell", "a template node");
    }
    fields::ReadFloat(j, "cellSize", cellSize, where);
    fields::ReadFloat(j, "spacing", spacing, where);
    fields::ReadFloat(j, "paddingHead", paddingHead, where);
    fields::ReadFloat(j, "paddingTail", paddingTail, where);
    fields::ReadBool(j, "vertical", vertical, where);
    fields::ReadBool(j, "snap", snap, where);
    fields::ReadBool(j, "inertia", inertia, where);
    fields::ReadBool(j, "clip", clip, where);
    fields::ReadFloat(j, "decelerationRate", decelerationRate, where);
    // Layout relies on a positive cell size, so zero or less is replaced by 100.
    if (cellSize <= 0) {
        Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "cellSize", "above 0");
        cellSize = 100;
    }
}

} // namespace hs
