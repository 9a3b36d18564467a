#pragma once
// A recycling list: only the cells in view exist; as the list scrolls, cells that leave
// are reused for the items that come in. Cells are made from a template node ("cell"),
// each cell object gets one ListCell component from it (a game type registered by name)
// or is filled through onCellUpdate.
//
// Geometry along the axis (vertical lists run top to bottom, horizontal ones left to
// right): paddingHead, then Count() cells of cellSize with spacing between, then
// paddingTail. The scroll position is canvas px from the head (0 .. MaxScroll()).
//
// ScrollToIndex(i, seconds, ease, alignment) animates so cell i sits at the head
// (alignment 0), the middle (0.5) or the tail (1) of the viewport. With snap, a released
// drag settles on the nearest cell and reports it through onSettled.
//
// JSON: {"type": "ListView", "cell": {template node}, "cellSize": 100, "spacing": 0,
//        "paddingHead": 0, "paddingTail": 0, "vertical": true, "snap": false,
//        "inertia": true, "clip": true}
#include "platform/core/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/signal.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace hs {

class ListView;

// Base of a list's cell component. The view sets Index() before each content update.
class ListCell : public Component {
public:
    int Index() const { return m_index; }
    ListView* View() const { return m_view; }

    // Once per cell object, after it is made.
    virtual void Initialize() {}
    // The cell now shows item Index() (also on Refresh).
    virtual void UpdateContent() {}
    // Places the cell: normalizedPosition is where its centre lies along the viewport
    // (0 head .. 1 tail), localPosition the same in canvas px from the viewport's head.
    // The default moves the cell's RectTransform there; override and call it to adjust.
    virtual void UpdatePosition(float normalizedPosition, float localPosition);

    const char* TypeName() const override { return "ListCell"; }

private:
    friend class ListView;
    int m_index = -1;
    ListView* m_view = nullptr;
    float m_baseCross = 0;  // the template's position across the list's axis
};

class ListView : public UiElement, public PointerHandler {
public:
    nlohmann::json cellTemplate;     // node the cells are made from
    float cellSize = 100;
    float spacing = 0;
    float paddingHead = 0, paddingTail = 0;
    bool vertical = true;
    bool snap = false;
    bool inertia = true;
    bool clip = true;
    float decelerationRate = 0.135f;

    // For cells without a ListCell (or in addition to it): fills cell object for index.
    std::function<void(GameObject& cell, int index)> onCellUpdate;
    Signal<float> onScrolled;        // scroll position, px
    Signal<int> onSettled;           // snap: the index a release settled on
    Signal<int> onSelectionChanged;

    int Count() const { return m_count; }
    // Number of items; cells for indices past it are recycled. Keeps the scroll position
    // (clamped) and refreshes the cells in view.
    void SetCount(int count);
    // Content update of every cell in view.
    void Refresh();
    // Layout settings changed: lay the cells out again.
    void Relayout() { m_layoutDirty = true; }

    float ScrollPosition() const { return m_scroll; }
    void SetScrollPosition(float px);
    // A mouse wheel: `px` canvas px towards the first cell (negative: towards the last).
    void ScrollBy(float px);
    float MaxScroll() const;
    // The scroll position that puts cell i at `alignment` (0 head, 0.5 middle, 1 tail).
    float PositionOfIndex(int index, float alignment = 0) const;
    // Animates to index (seconds <= 0: at once); clamped to the list.
    void ScrollToIndex(int index, float seconds = 0, Ease ease = Ease::OutQuad, float alignment = 0);
    void StopScrolling();
    // The index nearest the head (snap lists: the one in front).
    int NearestIndex() const;

    int SelectedIndex() const { return m_selected; }
    // Stores and refreshes when it differs; -1 for none.
    void SetSelection(int index);

    // The cell object showing index (null when not in view), and the reverse (-1).
    GameObject* CellAt(int index) const;
    int IndexOfCell(const GameObject* cell) const;
    // Cell objects made so far (in view or waiting for reuse).
    int CellObjectCount() const { return static_cast<int>(m_cells.size()); }
    // Indices in view, head to tail.
    std::vector<int> VisibleIndices() const;
    // Called with each new cell object (wire buttons once).
    std::function<void(GameObject& cell)> onCellCreated;

    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override { return PointerDownEvent | BeginDragEvent | DragEvent | EndDragEvent; }

    void Update(float dt) override;
    void Layout(const UiFrame& frame) override;
    bool ClipsChildren() const override { return clip; }
    // The whole list area takes the pointer, gaps between cells included, so a drag that
    // starts between cells still scrolls.
    bool Raycast(Vec2 uiPoint, const UiFrame& frame) const override { return frame.CanvasRect().Contains(uiPoint); }
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ListView"; }

protected:
    // Gives the cell its item; the typed view below overrides nothing here.
    virtual void UpdateCell(GameObject& cell, int index);

private:
    struct Cell {
        GameObject* obj = nullptr;
        ListCell* logic = nullptr;
        int index = -1;  // -1 free, -2 being made
        float baseCross = 0;
    };
    friend class ListCell;
    static void Place(RectTransform& rt, bool vertical, float baseCross, float localPosition);
    void LayoutCells(float viewLength);
    int Acquire();  // index into m_cells, -1 when no cell can be made
    float ViewLength() const { return m_viewLength; }

    std::vector<Cell> m_cells;
    int m_count = 0;
    float m_scroll = 0, m_velocity = 0, m_viewLength = 0;
    bool m_dragging = false, m_movedThisFrame = false, m_layoutDirty = true, m_refreshAll = false;
    int m_selected = -1;
    TweenId m_tween = 0;
};

// A list with typed items and a context shared with its cells.
template <typename Item, typename Context>
class ListViewOf : public ListView {
public:
    std::vector<Item> items;
    Context context{};

    void UpdateContents(std::vector<Item> list) { items = std::move(list); SetCount(static_cast<int>(items.size())); Refresh(); }
};

// A cell of a ListViewOf<Item, Context>: UpdateContent(item) gets its item.
template <typename Item, typename Context>
class ListCellOf : public ListCell {
public:
    using ViewType = ListViewOf<Item, Context>;
    ViewType* TypedView() const { return dynamic_cast<ViewType*>(View()); }
    Context* GetContext() const { auto* v = TypedView(); return v ? &v->context : nullptr; }

    virtual void UpdateContent(const Item& item) {}
    void UpdateContent() final {
        auto* v = TypedView();
        if (v && Index() >= 0 && Index() < static_cast<int>(v->items.size())) UpdateContent(v->items[static_cast<std::size_t>(Index())]);
    }
};

} // namespace hs
