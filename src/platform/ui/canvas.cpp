/*
 * Sorting order, render mode, alpha and pointer rules are worked out on request by climbing the
 * parent chain; no result is cached, so reparenting or a changed field shows in the next call.
 * Canvas queries climb from canvas to canvas, while group queries share WalkGroups and differ only
 * in what they gather and when they stop.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/json_fields.h"

namespace hs {

Canvas* Canvas::ParentCanvas() const {
    for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return overrideSorting || !ParentCanvas(); }

// Climbs to the nearest canvas that sorts alone: order 9 inside a root of order 5 gives 5, or 9
// with overrideSorting.
int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (c && !c->IsRootCanvas()) c = c->ParentCanvas();
    return c ? c->sortingOrder : sortingOrder;
}

// Unlike the sorting order, this climb does not stop at overrideSorting.
bool Canvas::DrawnThroughCamera() const {
    // Nested canvases take the mode of the outermost canvas, like Unity.
    const Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c->renderMode == CanvasRenderMode::Camera;
}

void Canvas::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (Canvas)";
    fields::ReadInt(j, "sortingOrder", sortingOrder, where);
    fields::ReadBool(j, "overrideSorting", overrideSorting, where);
    int mode = static_cast<int>(renderMode);
    fields::ReadEnum(j, "renderMode", mode, {"screen", "camera"}, where);
    renderMode = static_cast<CanvasRenderMode>(mode);
}

void CanvasGroup::Load(const nlohmann::json& j) {
    const std::string where = gameObject().Path() + " (CanvasGroup)";
    fields::ReadFloat(j, "alpha", alpha, where);
    fields::ReadBool(j, "interactable", interactable, where);
    fields::ReadBool(j, "blocksRaycasts", blocksRaycasts, where);
    fields::ReadBool(j, "ignoreParentGroups", ignoreParentGroups, where);
}

namespace {
template <typename F>
void WalkGroups(const GameObject& obj, F&& f) {
    for (const GameObject* o = &obj; o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->Enabled()) {
                // The group is applied before its ignoreParentGroups ends the walk: alpha 0.5
                // under 0.8 gives 0.4, or 0.5 if the inner group ignores parents. Disabled groups
                // are skipped, flag included.
                if (!f(*g) || g->ignoreParentGroups) return;
            }
}
} // namespace

float GroupAlpha(const GameObject& obj) {
    float a = 1;
    WalkGroups(obj, [&](CanvasGroup& g) { a *= g.alpha; return true; });
    return a;
}

bool GroupsInteractable(const GameObject& obj) {
    bool ok = true;
    // Returning ok ends the walk at the first group that says no.
    WalkGroups(obj, [&](CanvasGroup& g) { ok = ok && g.interactable; return ok; });
    return ok;
}

bool GroupsBlockRaycasts(const GameObject& obj) {
    bool ok = true;
    WalkGroups(obj, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; return ok; });
    return ok;
}

} // namespace hs
