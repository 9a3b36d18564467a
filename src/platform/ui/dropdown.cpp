/*
 * Keeps a list of option texts and a selected index, mirrors the selected text in a caption label,
 * and builds a temporary popup list when clicked. The popup is a separate root object made from a
 * JSON node, so it must be destroyed explicitly when an option is chosen, the blocker is tapped or
 * the dropdown is disabled. Choosing an option goes through SetValue, which updates the caption
 * and then notifies listeners.
 */
#include "platform/ui/dropdown.h"

#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "platform/ui/list_view.h"
#include "platform/ui/style.h"

#include <algorithm>

namespace hs {

bool Dropdown::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

// The index returns to 0 without onValueChanged; the caption becomes empty.
void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
    RefreshCaption();
}

void Dropdown::AddOption(std::string text) {
    m_options.push_back(std::move(text));
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) m_options.push_back(t);
    RefreshCaption();
}

void Dropdown::SetOptionText(int index, std::string text) {
    if (index < 0 || index >= OptionCount()) {
        Log::Warning("Dropdown '{0}' has no option {1}.", gameObject().Path(), index);
        return;
    }
    m_options[static_cast<std::size_t>(index)] = std::move(text);
    RefreshCaption();
}

// Out-of-range indices are clamped, and only a real change notifies. With three options,
// SetValue(7) selects 2; calling it again does nothing.
void Dropdown::SetValue(int index) {
    if (m_options.empty()) return;
    const int v = std::clamp(index, 0, OptionCount() - 1);
    if (v == m_value) return;
    m_value = v;
    RefreshCaption();
    onValueChanged.Invoke(m_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    m_value = m_options.empty() ? 0 : std::clamp(index, 0, OptionCount() - 1);
    RefreshCaption();
}

// Does nothing when the caption object or its Label is missing. An empty option list gives an
// empty text.
void Dropdown::RefreshCaption() {
    GameObject* c = gameObject().Find(captionPath);
    Label* l = c ? c->GetComponent<Label>() : nullptr;
    if (!l) return;
    l->SetText(m_value >= 0 && m_value < OptionCount() ? m_options[static_cast<std::size_t>(m_value)] : std::string());
}

void Dropdown::Awake() { RefreshCaption(); }

void Dropdown::OnDisable() { Hide(); }

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

GameObject* Dropdown::PopupItem(int index) const {
    if (!IsExpanded()) return nullptr;
    GameObject* list = m_popup->Find("List");
    auto* lv = list ? list->GetComponent<ListView>() : nullptr;
    return lv ? lv->CellAt(index) : nullptr;
}

void Dropdown::Show() {
    if (IsExpanded() || m_options.empty()) return;
    World& world = gameObject().world();
    const Rect me = gameObject().GetComponent<RectTransform>() ? gameObject().GetComponent<RectTransform>()->CanvasRect()
                                                                : FrameOf(gameObject()).CanvasRect();
    // Without a set itemHeight, rows are as tall as the control but at least 40.
    const float ih = itemHeight > 0 ? itemHeight : std::max(40.0f, me.h);
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs bounds in order.
    const int shown = std::clamp(OptionCount(), 1, std::max(1, maxVisibleItems));
    // The extra 16 is the list's head and tail padding, 8 each. Five rows of 60 give 316.
    const float listH = ih * static_cast<float>(shown) + 16;
    // Below the control when it fits, else above it.
    float y = me.y - listH;
    // Y grows upwards here. A control at y 200 and 80 high with a 316 list gets -116 below, so the
    // list starts at 280, its top edge. The min keeps the list from passing 1920, even if it then
    // overlaps the control.
    if (y < 0) y = std::min(me.y + me.h, 1920.0f - listH);
    const nlohmann::json cell = {
        {"name", "Item"},
        {"rect", {{"anchor", "topStretch"}, {"size", {-16, ih}}}},
        {"components", {{{"type", "Image"}, {"color", "white"}, {"cornerRadius", 12}}, {{"type", "Button"}}}},
        {"children",
         {{{"name", "Text"},
           {"rect", {{"anchor", "stretch"}, {"size", {-40, 0}}}},
           {"components", {{{"type", "Label"}, {"fontSize", fontSize}, {"valign", "middle"}, {"wrap", false}}}}}}}};
    // The blocker is a fully transparent image stretched over the canvas; its button closes the
    // popup on a tap outside the list.
    const nlohmann::json node = {
        {"name", "Dropdown List"},
        {"components", {{{"type", "Canvas"}, {"sortingOrder", PopupSortingOrder}}}},
        {"children",
         {{{"name", "Blocker"},
           {"rect", {{"anchor", "stretch"}, {"size", {0, 0}}}},
           {"components", {{{"type", "Image"}, {"color", {1, 1, 1, 0}}}, {{"type", "Button"}, {"transition", "none"}}}}},
          {{"name", "List"},
           {"rect", {{"anchor", "bottomLeft"}, {"pos", {me.x, y}}, {"size", {me.w, listH}}}},
           {"components",
            {{{"type", "Image"}, {"color", "cream"}, {"cornerRadius", 16}, {"borderWidth", 3}, {"borderColor", "lavender"}},
             {{"type", "ListView"}, {"cellSize", ih}, {"paddingHead", 8}, {"paddingTail", 8}, {"cell", cell}}}}}}}};
    // Made without a parent but in the dropdown's scene, so its canvas is a root that sorts on its
    // own and is not clipped by masks around the dropdown.
    m_popup = world.Instantiate(node, nullptr, gameObject().scene());
    if (!m_popup) return;
    // The listeners hold a handle rather than a raw this, and check it before use, because the
    // dropdown may be gone when they run.
    const Handle<Dropdown> self = this;
    if (auto* b = m_popup->Find("Blocker")->GetComponent<Button>())
        b->onClick.AddListener([self] { if (self) self->Hide(); });
    auto* lv = m_popup->Find("List")->GetComponent<ListView>();
    if (!lv) return;
    // Both callbacks are set before SetCount, so that cells made from then on get their text,
    // colour and click listener.
    lv->onCellUpdate = [self](GameObject& c, int i) {
        const Dropdown* d = self.get();
        if (!d) return;
        if (auto* l = c.Find("Text") ? c.Find("Text")->GetComponent<Label>() : nullptr)
            l->SetText(i < d->OptionCount() ? d->m_options[static_cast<std::size_t>(i)] : std::string());
        if (auto* img = c.GetComponent<Image>()) img->color = i == d->m_value ? style::Lilac : style::White;
    };
    lv->onCellCreated = [self, lv](GameObject& c) {
        const Handle<GameObject> cell = &c;
        if (auto* b = c.GetComponent<Button>())
            b->onClick.AddListener([self, cell, lv] {
                Dropdown* d = self.get();
                if (!d || !cell) return;
                // The index is looked up at click time instead of being captured, since a cell
                // need not stay with one option. It must be read before Hide, which destroys the
                // list; SetValue comes last, so its listeners run with the popup already closed.
                const int index = lv->IndexOfCell(cell.get());
                d->Hide();
                if (index >= 0) d->SetValue(index);
            });
    };
    lv->SetCount(OptionCount());
    // Opens the list at the current option instead of the first.
    lv->ScrollToIndex(m_value, 0, Ease::Linear, 0);
}

void Dropdown::Hide() {
    if (GameObject* popup = m_popup.get()) gameObject().world().Destroy(popup);
    m_popup.reset();
}

void Dropdown::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    // A small chevron at the right end.
    const Rect r = UiToDraw(frame.CanvasRect());
    if (r.w < 60 || r.h < 20) return;
    // For an 80 high control, 14.4 is capped to 14, which puts the chevron's right tip 24 from the
    // edge.
    const float s = std::min(r.h * 0.18f, 14.0f);
    const float cx = r.x + r.w - 24 - s, cy = r.y + r.h / 2;
    ctx.list->Line({{cx - s, cy - s / 2}, {cx, cy + s / 2}, {cx + s, cy - s / 2}}, 4, Color{style::InkSoft.r, style::InkSoft.g, style::InkSoft.b, ctx.alpha});
}

void Dropdown::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (Dropdown)";
    // Options are read before the value because the value is clamped to their count: with three
    // options, 5 becomes 2. Entries that are not texts are skipped, so later ones move down an
    // index. Nothing is notified, and the caption waits for Awake.
    if (auto it = j.find("options"); it != j.end()) {
        if (it->is_array()) {
            m_options.clear();
            for (const auto& o : *it)
                if (o.is_string()) m_options.push_back(o.get<std::string>());
        } else {
            Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "options", "a list of texts");
        }
    }
    int v = m_value;
    fields::ReadInt(j, "value", v, where);
    m_value = m_options.empty() ? 0 : std::clamp(v, 0, OptionCount() - 1);
    fields::ReadBool(j, "interactable", interactable, where);
    fields::ReadString(j, "caption", captionPath, where);
    fields::ReadFloat(j, "itemHeight", itemHeight, where);
    fields::ReadFloat(j, "fontSize", fontSize, where);
    fields::ReadInt(j, "maxVisibleItems", maxVisibleItems, where);
}

} // namespace hs
