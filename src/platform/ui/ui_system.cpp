/*
 * Gathers the active sprites, lines, pointer areas and root canvases into one back-to-front list,
 * used for both drawing and hit testing, so what is drawn on top is hit first. A canvas is walked
 * as a tree by LayoutNode, DrawNode or HitNode, which share Enter to pass frame, alpha and pointer
 * blocking down. InputPhase lays the canvases out, then turns queued events into hover, press,
 * drag, click, wheel and key handling; the targets chosen at a press stay in handles until the
 * release. HitTest does no layout itself, so its callers run LayoutPass first.
 */
#include "platform/ui/ui_system.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/list_view.h"
#include "platform/ui/pointer_area.h"
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

namespace hs {

// One entry of the sorted list. `kind` tells which type `comp` may be static_cast to, so the two
// must be set together; `world` puts an entry in the pass below the overlay canvases, and `seq` is
// its place in the hierarchy walk. The pointer is borrowed, so a list is built for one pass and
// dropped.
struct UiSystem::Item {
    enum class Kind { Sprite, Line, Area, Canvas };
    Kind kind;
    Component* comp;
    int order;
    bool world;
    std::size_t seq;
};

namespace {

// One look at a node's components: its UI elements (enabled), with the canvas and groups.
struct NodeParts {
    UiElement* elems[16];
    int count = 0;
    Canvas* canvas = nullptr;
    bool clips = false;
    bool more = false;  // over 16 elements: the rest are looked up the slow way
};

// Disabled elements are left out, so a disabled mask does not clip and a disabled canvas does not
// count as one.
void Scan(GameObject& o, NodeParts& p) {
    const auto& comps = o.Components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->Enabled()) continue;
        auto* e = dynamic_cast<UiElement*>(c);
        if (!e) continue;
        if (p.count < 16) p.elems[p.count++] = e;
        else p.more = true;
        if (Canvas* cv = e->AsCanvas()) p.canvas = cv;
        p.clips = p.clips || e->ClipsChildren();
    }
}

// Collect lists such a canvas as an item of its own, so the tree walks stop at it when they meet
// it below another root; otherwise it would be laid out, drawn and hit twice.
bool SortsAlone(const NodeParts& p) { return p.canvas && p.canvas->IsRootCanvas(); }

// Frames, alpha and pointer blocking below an item's root object.
struct NodeState {
    UiFrame frame;
    float alpha = 1;
    bool blocks = true;
};

// Derives a node's state from its parent's. An item's root asks FrameOf, since its parents lie
// outside the walk; below it a RectTransform builds on the frame passed down, and an object
// without one keeps that frame unchanged.
NodeState Enter(const GameObject& o, const NodeParts& parts, const NodeState& parent, bool isItemRoot) {
    NodeState s = parent;
    if (isItemRoot) {
        s.frame = FrameOf(o);
    } else if (auto* rt = o.GetComponent<RectTransform>()) {
        s.frame = rt->ChildFrame(parent.frame);
    }
    for (int i = 0; i < parts.count; ++i) {
        CanvasGroup* g = parts.elems[i]->AsCanvasGroup();
        if (!g) continue;
        // Alphas multiply down the tree: a group of 0.5 inside another of 0.5 gives 0.25, or 0.5
        // when it ignores its parents.
        s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        s.blocks = g->ignoreParentGroups ? g->blocksRaycasts : s.blocks && g->blocksRaycasts;
    }
    return s;
}

// The state an item's root starts from: what its parents pass down.
NodeState RootState(const GameObject& root) {
    // The frame keeps its default here because Enter replaces it for an item's root. The group
    // values start at the parent, as Enter applies the root's own groups; asking for them from the
    // root would count those twice.
    NodeState s;
    if (const GameObject* p = root.Parent()) {
        s.alpha = GroupAlpha(*p);
        s.blocks = GroupsBlockRaycasts(*p);
    }
    return s;
}

// Calls f on the enabled elements in component order: from the scanned array when they all fit,
// otherwise by looking through the components again.
template <typename F>
void ForEachElement(GameObject& o, const NodeParts& parts, F&& f) {
    if (!parts.more) {
        for (int i = 0; i < parts.count; ++i) f(*parts.elems[i]);
        return;
    }
    // Goes by index and reads the size again at each step, so a call that grows the list leaves no
    // stale iterator behind.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        auto* e = dynamic_cast<UiElement*>(o.Components()[i].get());
        if (e && e->Enabled()) f(*e);
    }
}

// Works from the top down: an object's own elements lay out first, and its children then receive
// the frame that results. This lets a layout place or resize children before their own layouts
// run.
void LayoutNode(GameObject& o, const NodeState& parent, bool isRoot) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    NodeParts parts;
    Scan(o, parts);
    if (!isRoot && SortsAlone(parts)) return;  // an item of its own
    NodeState s = Enter(o, parts, parent, isRoot);
    bool any = false;
    ForEachElement(o, parts, [&](UiElement& e) {
        e.Layout(s.frame);
        any = true;
    });
    if (any) s = Enter(o, parts, parent, isRoot);  // a layout may have resized this object
    for (std::size_t i = 0; i < o.ChildCount(); ++i) LayoutNode(*o.Child(i), s, false);
}

void DrawNode(GameObject& o, const NodeState& parent, bool isRoot, UiDrawContext& ctx) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    NodeParts parts;
    Scan(o, parts);
    if (!isRoot && SortsAlone(parts)) return;
    const NodeState s = Enter(o, parts, parent, isRoot);
    // Skips the whole branch, children included, once it is practically transparent.
    if (s.alpha <= 0.001f) return;
    // The context is shared by the whole walk, so alpha is set again at each node before its
    // elements draw; the value left by a sibling's branch would be wrong here.
    ctx.alpha = s.alpha;
    ForEachElement(o, parts, [&](UiElement& e) { e.Draw(ctx, s.frame); });
    const bool clip = o.ChildCount() > 0 && parts.clips;
    // Pushed after the object's own elements have drawn, so the clip affects the children alone.
    // Each push needs its pop, so there must be no return between the two.
    if (clip) ctx.list->PushClip(UiToDraw(s.frame.CanvasRect()));
    for (std::size_t i = 0; i < o.ChildCount(); ++i) DrawNode(*o.Child(i), s, false, ctx);
    if (clip) ctx.list->PopClip();
}

// Visits nodes in the reverse of DrawNode's order: the last child first, and the object itself
// after its children, so the first hit is the topmost. With `all` null it stops there; otherwise
// it appends the hits from top to bottom and still returns the topmost.
GameObject* HitNode(GameObject& o, const NodeState& parent, bool isRoot, Vec2 ui, std::vector<GameObject*>* all) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return nullptr;
    NodeParts parts;
    Scan(o, parts);
    if (!isRoot && SortsAlone(parts)) return nullptr;
    const NodeState s = Enter(o, parts, parent, isRoot);
    GameObject* found = nullptr;
    const bool clip = o.ChildCount() > 0 && parts.clips;
    // Children cut off by the clip are not drawn outside it, so they must not be hit there either.
    if (!clip || s.frame.CanvasRect().Contains(ui)) {
        for (std::size_t i = o.ChildCount(); i-- > 0;) {
            if (GameObject* h = HitNode(*o.Child(i), s, false, ui, all)) {
                if (!all) return h;
                if (!found) found = h;
            }
        }
    }
    // Checked for this object alone, after the children: a group below may ignore its parents and
    // still take the pointer.
    if (s.blocks) {
        const auto& comps = o.Components();
        for (std::size_t i = comps.size(); i-- > 0;) {
            auto* e = dynamic_cast<UiElement*>(comps[i].get());
            if (e && e->Enabled() && e->Raycast(ui, s.frame)) {
                if (!all) return &o;
                all->push_back(&o);
                if (!found) found = &o;
                // One entry per object, however many of its elements are under the point.
                break;
            }
        }
    }
    return found;
}

// The rectangle is centred on the object and aligned to the axes, with its edges included;
// rotation plays no part. A width of 2 at scale 3 reaches 3 units to either side, and fabs keeps a
// mirrored object's negative scale from turning the range inside out.
bool WorldRectHolds(const GameObject& o, Vec2 size, Vec2 world) {
    const Vec2 p = o.Position(), sc = o.LossyScale();
    const float hw = std::fabs(size.x * sc.x) / 2, hh = std::fabs(size.y * sc.y) / 2;
    return world.x >= p.x - hw && world.x <= p.x + hw && world.y >= p.y - hh && world.y <= p.y + hh;
}

// The nearest object from `hit` up with a handler of `bit`.
GameObject* FindHandler(GameObject* hit, unsigned bit) {
    // The hit object itself is tried first, and a null hit gives null. When `bit` combines several
    // events, a handler of one of them is enough.
    for (GameObject* o = hit; o; o = o->Parent())
        for (auto& c : o->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->Enabled() && (h->HandledPointerEvents() & bit)) return o;
        }
    return nullptr;
}

// Reaches each enabled handler of the event on this one object, and does not climb to parents;
// FindHandler has done that already. The target is checked again because an earlier callback may
// have destroyed it.
template <typename F>
void Send(GameObject* target, unsigned bit, F&& f) {
    if (!target || target->IsDestroyed()) return;
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h && c->Enabled() && (h->HandledPointerEvents() & bit)) f(*h);
    }
}

Camera CameraOf(EngineServices& e) {
    if (auto* r = e.Get<Renderer>()) return r->camera;
    return Camera{};
}

} // namespace

UiSystem::UiSystem(EngineServices& engine) : m_engine(engine) {}

// Walks the persistent objects first, then the scenes, parents before children, and numbers the
// entries as it goes. An inactive object hides its whole branch, while a disabled component drops
// out alone.
void UiSystem::Collect(std::vector<Item>& items) {
    std::size_t seq = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.ActiveSelf() || o.IsDestroyed()) return;
        for (auto& c : o.Components()) {
            if (!c->Enabled()) continue;
            Component* p = c.get();
            if (auto* e = dynamic_cast<UiElement*>(p)) {
                // A nested canvas gets no entry, as it is drawn within the walk of the root canvas
                // above it.
                if (Canvas* cv = e->AsCanvas(); cv && cv->IsRootCanvas())
                    items.push_back({Item::Kind::Canvas, p, cv->EffectiveSortingOrder(), cv->DrawnThroughCamera(), seq++});
            } else if (auto* s = dynamic_cast<SpriteRenderer*>(p)) {
                items.push_back({Item::Kind::Sprite, p, s->sortingOrder, true, seq++});
            } else if (auto* l = dynamic_cast<LineRenderer*>(p)) {
                items.push_back({Item::Kind::Line, p, l->sortingOrder, true, seq++});
            } else if (auto* a = dynamic_cast<PointerArea*>(p)) {
                items.push_back({Item::Kind::Area, p, a->sortingOrder, true, seq++});
            }
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    World& w = m_engine.world;
    for (std::size_t i = 0; i < w.Persistent().Roots().size(); ++i) walk(*w.Persistent().Roots()[i]);
    for (Scene* s : w.Scenes())
        for (std::size_t i = 0; i < s->Roots().size(); ++i) walk(*s->Roots()[i]);
    // Sorts back to front. A camera canvas of order 5 comes after a sprite of order 5 but before
    // one of order 6, and overlay canvases follow them all, whatever their order. Remaining ties
    // go by `seq`, so scene objects end up above persistent ones of the same order and kind group.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.world != b.world) return a.world;  // the world pass first
        if (a.order != b.order) return a.order < b.order;
        const bool ac = a.kind == Item::Kind::Canvas, bc = b.kind == Item::Kind::Canvas;
        if (ac != bc) return !ac;  // sprites under camera canvases of the same order
        return a.seq < b.seq;
    });
}

void UiSystem::LayoutPass() {
    std::vector<Item> items;
    Collect(items);
    for (const Item& it : items)
        if (it.kind == Item::Kind::Canvas) {
            GameObject& root = it.comp->gameObject();
            LayoutNode(root, RootState(root), true);
        }
}

void UiSystem::BuildDrawList(DrawList& list) {
    std::vector<Item> items;
    Collect(items);
    // Lay out first (all canvases: a layout may move things another canvas shows), then draw.
    for (const Item& it : items)
        if (it.kind == Item::Kind::Canvas) {
            GameObject& root = it.comp->gameObject();
            LayoutNode(root, RootState(root), true);
        }
    // Without a renderer the sprites and lines are skipped, but the canvases still fill the list.
    Renderer* r = m_engine.Get<Renderer>();
    UiDrawContext ctx;
    ctx.list = &list;
    ctx.renderer = r;
    for (const Item& it : items) {
        switch (it.kind) {
        case Item::Kind::Sprite: if (r) r->AppendSprite(list, *static_cast<SpriteRenderer*>(it.comp)); break;
        case Item::Kind::Line: if (r) r->AppendLine(list, *static_cast<LineRenderer*>(it.comp)); break;
        // Areas are in the list to take the pointer in HitTest; they have nothing to draw.
        case Item::Kind::Area: break;
        case Item::Kind::Canvas: {
            GameObject& root = it.comp->gameObject();
            DrawNode(root, RootState(root), true, ctx);
            break;
        }
        }
    }
}

// Reads the sorted list from its end, so the topmost item comes first. Returns the topmost hit;
// when `all` is given, it also collects the rest in order from top to bottom.
GameObject* UiSystem::HitTest(Vec2 screen, std::vector<GameObject*>* all) {
    std::vector<Item> items;
    Collect(items);
    // The same point in two spaces: canvases are tested in UI space, sprites and areas in world
    // units through the camera.
    const Vec2 ui = ScreenToUi(screen);
    const Vec2 world = CameraOf(m_engine).CanvasToWorld(screen);
    GameObject* first = nullptr;
    for (std::size_t k = items.size(); k-- > 0;) {
        const Item& it = items[k];
        GameObject* hit = nullptr;
        switch (it.kind) {
        case Item::Kind::Sprite: {
            auto* s = static_cast<SpriteRenderer*>(it.comp);
            if (s->receivesPointer && WorldRectHolds(s->gameObject(), s->size, world)) hit = &s->gameObject();
            break;
        }
        case Item::Kind::Area: {
            auto* a = static_cast<PointerArea*>(it.comp);
            if (WorldRectHolds(a->gameObject(), a->size, world)) hit = &a->gameObject();
            break;
        }
        case Item::Kind::Line: break;
        case Item::Kind::Canvas: {
            GameObject& root = it.comp->gameObject();
            std::vector<GameObject*> local;
            hit = HitNode(root, RootState(root), true, ui, all ? &local : nullptr);
            if (all) {
                all->insert(all->end(), local.begin(), local.end());
                if (!first && hit) first = hit;
                // The canvas's hits are already in `all`; going on to the shared code below would
                // add the topmost one a second time.
                continue;
            }
            break;
        }
        }
        if (!hit) continue;
        if (!all) return hit;
        all->push_back(hit);
        if (!first) first = hit;
    }
    return first;
}

GameObject* UiSystem::Raycast(Vec2 screenPoint) {
    LayoutPass();
    return HitTest(screenPoint, nullptr);
}

std::vector<GameObject*> UiSystem::RaycastAll(Vec2 screenPoint) {
    LayoutPass();
    std::vector<GameObject*> all;
    HitTest(screenPoint, &all);
    return all;
}

GameObject* UiSystem::PressedObject() const {
    // The object that took the press comes first; failing that, the one waiting for a click.
    if (GameObject* p = m_press.get()) return p;
    return m_click.get();
}

GameObject* UiSystem::HoveredObject() const {
    // The chain runs from the hit object outwards, so its front is the innermost one; the handle
    // gives null if that object has since gone.
    return m_hover.empty() ? nullptr : m_hover.front().get();
}

InputField* UiSystem::FocusedField() const { return m_focus.get(); }

void UiSystem::SetFocus(InputField* field) {
    InputField* old = FocusedField();
    if (old == field) return;
    // Moved before the old field is deactivated, so code run by Deactivate already sees the new
    // focus.
    m_focus = field;
    if (old) old->Deactivate();
}

PointerEventData UiSystem::MakeData(Vec2 screen) const {
    PointerEventData d;
    d.pointerId = m_activePointer < 0 ? 0 : m_activePointer;
    d.position = screen;
    d.uiPosition = ScreenToUi(screen);
    d.pressPosition = m_pressPos;
    // Relative to the previous position, so this must be called before m_lastPos advances.
    d.delta = screen - m_lastPos;
    d.worldPosition = CameraOf(m_engine).CanvasToWorld(screen);
    d.pressed = PressedObject();
    d.dragging = m_dragging;
    return d;
}

// Hovering covers the hit object and its parents. The old and new chains are compared, and only
// the difference is told: moving between two buttons in one panel leaves the one and enters the
// other, while the panel hears nothing. Exits run from the inside out, entries from the outside
// in. Handles are kept because a callback may destroy objects further along the chain.
void UiSystem::SetHover(GameObject* hit, PointerEventData& data) {
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = hit; o; o = o->Parent()) chain.emplace_back(o);
    auto in = [](const std::vector<Handle<GameObject>>& list, GameObject* o) {
        return std::any_of(list.begin(), list.end(), [&](const Handle<GameObject>& h) { return h == o; });
    };
    const auto old = m_hover;
    // Stored before the events go out, so a handler that asks for the hovered object gets the new
    // one.
    m_hover = chain;
    for (const Handle<GameObject>& h : old)
        if (GameObject* o = h.get(); o && !in(chain, o))
            Send(o, PointerExitEvent, [&](PointerHandler& ph) { ph.OnPointerExit(data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (GameObject* o = it->get(); o && !in(old, o))
            Send(o, PointerEnterEvent, [&](PointerHandler& ph) { ph.OnPointerEnter(data); });
}

// Runs one pointer through press, move and release. A press picks its targets and returns; a move
// or release updates the hover, may start or continue a drag, and a release then finishes the
// press.
void UiSystem::HandlePointer(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (m_activePointer >= 0 && e.pointerId != m_activePointer) return;  // one pointer at a time
    const Vec2 screen = e.position;
    m_pointer = screen;
    if (auto* q = m_engine.Get<InputQueue>()) q->SetLastPointer(screen);
    GameObject* hit = HitTest(screen, nullptr);
    PointerEventData data = MakeData(screen);
    data.hit = hit;

    if (e.kind == K::PointerDown) {
        // A second press while the pointer is held must not replace the targets of the first.
        if (m_held) return;
        m_activePointer = e.pointerId;
        m_held = true;
        m_wentDown = true;
        m_pressPos = m_lastPos = screen;
        // Built again now that the pointer id and positions are set: the event carries the right
        // id and a delta of zero.
        data = MakeData(screen);
        data.hit = hit;
        if (InputField* f = FocusedField()) {
            bool inside = false;
            // A press on the field or on something inside it keeps the focus; elsewhere it ends
            // the editing.
            for (GameObject* o = hit; o; o = o->Parent()) inside = inside || o == &f->gameObject();
            if (!inside) f->Deactivate();
        }
        SetHover(hit, data);
        // The targets are looked up separately and may be different objects: for a button inside a
        // scroll list, the click can belong to the button and the drag to the list. They stay
        // fixed until the release, wherever the pointer goes.
        m_press = FindHandler(hit, PointerDownEvent);
        m_click = FindHandler(hit, PointerClickEvent);
        m_drag = FindHandler(hit, BeginDragEvent | DragEvent);
        m_pressHit = FindHandler(hit, PointerUpEvent);
        m_dragging = false;
        m_eligibleForClick = true;
        // Filled in here because the targets were not yet known when the data was made.
        data.pressed = PressedObject();
        Send(m_press.get(), PointerDownEvent, [&](PointerHandler& h) { h.OnPointerDown(data); });
        return;
    }

    // Moves (and the move part of a release).
    SetHover(hit, data);
    if (m_held) {
        // The distance counts from the press, not from the last move. With a threshold of 10,
        // steps of 4 px reach 4, 8 and then 12, so the third starts the drag; its first OnDrag
        // carries just that last step of 4.
        if (!m_dragging && m_drag && Vec2::Distance(screen, m_pressPos) >= dragThreshold) {
            m_dragging = true;
            m_eligibleForClick = false;
            data.dragging = true;
            // A drag taken by another object (a list under a button) releases the press.
            if (m_pressHit && m_pressHit != m_drag) {
                Send(m_pressHit.get(), PointerUpEvent, [&](PointerHandler& h) { h.OnPointerUp(data); });
                // Cleared so that the release below does not send a second PointerUp.
                m_pressHit.reset();
            }
            Send(m_drag.get(), BeginDragEvent, [&](PointerHandler& h) { h.OnBeginDrag(data); });
        }
        // A release at the same spot brings no movement, so it sends no drag event.
        if (m_dragging && m_drag && (screen.x != m_lastPos.x || screen.y != m_lastPos.y)) {
            data.delta = screen - m_lastPos;
            Send(m_drag.get(), DragEvent, [&](PointerHandler& h) { h.OnDrag(data); });
        }
    }
    // Advanced after the drag has used the old value, and before the early return, so that plain
    // hover moves keep it current too.
    m_lastPos = screen;
    if (e.kind != K::PointerUp || !m_held) return;

    m_wentUp = true;
    m_held = false;
    data.delta = {};
    if (m_pressHit) Send(m_pressHit.get(), PointerUpEvent, [&](PointerHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to lead to the same handler as the press, with no drag in between.
    // Sliding off a button and letting go therefore cancels it, while returning before the release
    // still counts.
    if (m_eligibleForClick && m_click && m_click == FindHandler(hit, PointerClickEvent))
        Send(m_click.get(), PointerClickEvent, [&](PointerHandler& h) { h.OnPointerClick(data); });
    if (m_dragging && m_drag) Send(m_drag.get(), EndDragEvent, [&](PointerHandler& h) { h.OnEndDrag(data); });
    m_press.reset();
    m_click.reset();
    m_drag.reset();
    m_pressHit.reset();
    m_dragging = false;
    m_eligibleForClick = false;
    // A finger lifted hovers over nothing; the mouse still does.
    if (m_activePointer != 0) SetHover(nullptr, data);
    // Set last, as the hover test above still needs the id; from here another pointer may begin a
    // press.
    m_activePointer = -1;
}

void UiSystem::HandleWheel(const InputEvent& e) {
    if (e.wheel == 0) return;
    // The nearest enabled scroller at or above the hit object takes the wheel and ends the search,
    // even when it is already at its end, so an outer list does not move instead.
    for (GameObject* o = HitTest(e.position, nullptr); o; o = o->Parent()) {
        if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->Enabled()) {
            sr->ScrollBy(e.wheel * wheelStep);
            return;
        }
        if (auto* lv = o->GetComponent<ListView>(); lv && lv->Enabled()) {
            lv->ScrollBy(e.wheel * wheelStep);
            return;
        }
    }
}

void UiSystem::InputPhase() {
    // Cleared before the early return, so the press, release and key records last for one input
    // phase even when no new events arrive.
    m_wentDown = m_wentUp = false;
    m_keys.clear();
    InputQueue* q = m_engine.Get<InputQueue>();
    if (!q || q->Empty()) return;
    std::vector<InputEvent> events = q->Take();
    // One pass serves the whole batch, so the hit tests below use up-to-date rectangles.
    LayoutPass();
    using K = InputEvent::Kind;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.kind) {
        case K::PointerMove:
            // Only the last of a run of moves matters; drag deltas add up the same.
            if (i + 1 < events.size() && events[i + 1].kind == K::PointerMove && events[i + 1].pointerId == e.pointerId) break;
            HandlePointer(e);
            break;
        case K::PointerDown:
        case K::PointerUp: HandlePointer(e); break;
        case K::KeyDown:
            // A key typed into a field is the field's, not a page turn or a panel's close.
            if (InputField* f = FocusedField()) f->HandleInput(e);
            else m_keys.push_back(e.key);
            break;
        case K::TextInput:
        case K::TextEditing:
            if (InputField* f = FocusedField()) f->HandleInput(e);
            break;
        case K::FocusLost:
            if (InputField* f = FocusedField()) f->Deactivate();
            break;
        case K::FocusGained: break;
        case K::Wheel: HandleWheel(e); break;
        }
    }
}

// Safe to call again: a second call returns the existing system instead of adding another input
// phase and registering the types twice. Both callbacks hold the plain pointer, so the system must
// live for as long as the engine may run them.
UiSystem* InstallUI(EngineServices& engine) {
    if (UiSystem* u = engine.Get<UiSystem>()) return u;
    Renderer* r = InstallRender(engine);
    UiSystem* ui = engine.Add<UiSystem>(engine);
    engine.AddPhase(FramePhase::Input, [ui](float, float) { ui->InputPhase(); });
    r->SetSceneSource([ui](DrawList& list) { ui->BuildDrawList(list); });
    // The strings are the type names that layout JSON uses, so renaming one breaks the layouts
    // that mention it.
    ComponentRegistry& reg = engine.world.Registry();
    reg.Register<RectTransform>("RectTransform");
    reg.Register<Canvas>("Canvas");
    reg.Register<CanvasGroup>("CanvasGroup");
    reg.Register<RectMask>("RectMask");
    reg.Register<GraphicRaycaster>("GraphicRaycaster");
    reg.Register<Image>("Image");
    reg.Register<Label>("Label");
    reg.Register<Button>("Button");
    reg.Register<Toggle>("Toggle");
    reg.Register<Dropdown>("Dropdown");
    reg.Register<InputField>("InputField");
    reg.Register<ScrollRect>("ScrollRect");
    reg.Register<ListView>("ListView");
    reg.Register<VerticalLayout>("VerticalLayout");
    reg.Register<HorizontalLayout>("HorizontalLayout");
    reg.Register<PointerArea>("PointerArea");
    return ui;
}

} // namespace hs
