/*
 * Turns a pull on the waiting bubble into a shot, and also holds the tappable random bubble and
 * the pause and game-over panels. A drag begins by clearing the old aim; each move turns the
 * pointer's offset into a direction, has TraceAim sweep the path and draws the result. Release
 * fires only if some move of that drag gave an accepted aim. The game is reached through the
 * parent BubbleScreen at each use, so the controls hold no pointer to it. Part paths are read in
 * Load and looked up later.
 */
#include "bubble/BubbleControls.h"
#include "platform/ui/json_fields.h"

#include "bubble/AimGuide.h"
#include "bubble/BubbTypeUtil.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleScreen.h"
#include "bubble/BubbleSound.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hs::bubble {

namespace {
// Moves a rectangle so its pivot lands on a UI-space point.
void PlacePivotAt(RectTransform& r, Vec2 uiPoint) {
    const UiFrame f = r.Frame();
    const Vec2 s{std::fabs(f.scale.x) > 1e-6f ? f.scale.x : 1, std::fabs(f.scale.y) > 1e-6f ? f.scale.y : 1};
    // The gap is in UI units, so it is divided by the scale: with scale 2, origin x 100 and target
    // x 140, the position moves by 20.
    r.anchoredPosition += Vec2{(uiPoint.x - f.origin.x) / s.x, (uiPoint.y - f.origin.y) / s.y};
}
// The game of the screen a control sits on; null while no game is bound to it.
BubbleGameManager* GameOf(const Component& control) {
    const BubbleScreen* screen = control.gameObject().GetComponentInParent<BubbleScreen>();
    return screen ? screen->Game() : nullptr;
}
const std::string& SpriteOf(const Component& control, BubbType t) {
    // Static, because a reference to it is returned when there is no game.
    static const std::string none;
    BubbleGameManager* m = GameOf(control);
    return m ? m->SpriteOf(t) : none;
}
} // namespace

// ---- RandomBubble ----

void RandomBubble::Awake() { _img = gameObject().GetComponent<Image>(); }

void RandomBubble::Respawn() {
    gameObject().SetActive(true);
    Show(BubbTypeUtil::GetRandomStageType(engine().random));
}

// The type is stored even without an image, so the logic does not depend on the picture.
void RandomBubble::Show(bubble::BubbType type) {
    BubbType = type;
    if (_img) _img->sprite = SpriteOf(*this, type);
}

void RandomBubble::OnPointerClick(const PointerEventData&) {
    if (onTap) onTap();
}

// ---- WaitingBubble ----

void WaitingBubble::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_dragBubb", m_dragPath, "Bubble screen");
    fields::ReadString(j, "m_landMark", m_markPath, "Bubble screen");
}

void WaitingBubble::Awake() {
    m_sprite = gameObject().GetComponent<Image>();
    _lineRenderer = gameObject().GetComponent<LineRenderer>();
    if (!_lineRenderer) _lineRenderer = gameObject().AddComponent<LineRenderer>();
    _lineRenderer->SetWidth(GuideWidth);
    _lineRenderer->worldSpace = true;
    // Kept because ShowGuide overwrites the line's colour with the warning one and needs this to
    // put it back.
    m_guideColor = _lineRenderer->color;
    // Both paths start at the parent, not at this bubble, so hiding the bubble does not by itself
    // hide those parts.
    if (GameObject* parent = gameObject().Parent()) {
        if (GameObject* d = parent->Find(m_dragPath)) m_dragBubb = d->GetComponent<Image>();
        if (GameObject* m = parent->Find(m_markPath)) m_landMark = m->GetComponent<LineRenderer>();
    }
    if (!m_dragBubb) Log::Warning("The waiting bubble has no drag image at '{0}'.", m_dragPath);
    if (!m_landMark) Log::Warning("The waiting bubble has no land mark at '{0}'.", m_markPath);
    if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
    if (m_landMark) m_landMark->worldSpace = true;
    ClearGuide();
}

bool WaitingBubble::InHand() const { return gameObject().ActiveSelf() && !m_dragging; }

void WaitingBubble::ClearGuide() {
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
    if (m_landMark) m_landMark->SetPositionCount(0);
    m_markedCell.reset();
}

void WaitingBubble::ShowGuide(const AimTrace& trace) {
    // The path through one wall bounce; a longer one still marks where it ends.
    const int n = static_cast<int>(std::min<std::size_t>(trace.centres.size(), 3));
    if (_lineRenderer) {
        _lineRenderer->SetPositionCount(n);
        for (int i = 0; i < n; ++i) _lineRenderer->SetPosition(i, trace.centres[static_cast<std::size_t>(i)]);
        // A shot that would find no cell to rest on shows as a warning.
        _lineRenderer->color = trace.cell ? m_guideColor : Color{0.94f, 0.33f, 0.42f, 0.95f};
    }
    // A weak reference: marking a cell does not keep it alive, so it may expire while the guide is
    // still drawn.
    m_markedCell = trace.cell ? trace.cell->weak_from_this() : std::weak_ptr<StageNode>();
    if (!m_landMark) return;
    if (!trace.cell) {
        m_landMark->SetPositionCount(0);
        return;
    }
    constexpr int kRing = 24;
    // One point more than the steps, so the last repeats the first and closes the ring: step 6 of
    // 24 is a quarter turn, step 24 a full one.
    m_landMark->SetPositionCount(kRing + 1);
    for (int i = 0; i <= kRing; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRing;
        m_landMark->SetPosition(i, trace.cell->AnchorPos + Vec2{std::cos(a), std::sin(a)} * MarkRadius);
    }
}

void WaitingBubble::Respawn(bubble::BubbType type) {
    gameObject().SetActive(true);
    BubbType = type;
    if (m_sprite) m_sprite->sprite = SpriteOf(*this, type);
}

// Also ends a drag in progress: with m_dragging false, later move and release events return at
// once. FlyDirection is left as it was.
void WaitingBubble::Hide() {
    m_dragging = false;
    m_aimed = false;
    ClearGuide();
    if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

// Guide and shot both start from this point, so the drawn path and the flight share their origin.
Vec2 WaitingBubble::LaunchPoint() const {
    if (auto* r = gameObject().GetComponent<RectTransform>()) return r->WorldPosition();
    return gameObject().Position();
}

void WaitingBubble::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
    // FlyDirection may still hold the last shot's value; this flag keeps it from being used until
    // a move in this drag is accepted.
    m_aimed = false;
    ClearGuide();
    if (_lineRenderer) {
        _lineRenderer->SetPositionCount(1);
        _lineRenderer->SetPosition(0, LaunchPoint());
    }
    if (m_dragBubb) {
        m_dragBubb->sprite = m_sprite ? m_sprite->sprite : std::string();
        m_dragBubb->gameObject().SetActive(true);
    }
    PlayUISound(Sounds::Confirm);
}

void WaitingBubble::OnDrag(const PointerEventData& e) {
    if (!m_dragging) return;
    GameObject* parent = gameObject().Parent();
    RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    RectTransform* ownRect = gameObject().GetComponent<RectTransform>();
    if (!parentRect || !ownRect) return;
    Vec2 d;
    if (!parentRect->ScreenToLocal(e.position, d)) return;
    // The bubble's own place in the same parent-local space.
    const UiFrame pf = parentRect->Frame();
    const Vec2 pivot = ownRect->PivotUi();
    // Undoes the parent's origin and scale: pivot x 300 with origin 100 and scale 2 becomes 100,
    // comparable with d.
    const Vec2 b{(pivot.x - pf.origin.x) / pf.scale.x, (pivot.y - pf.origin.y) / pf.scale.y};
    // An aim accepted earlier in this drag stays valid, so releasing up here still fires along it.
    if (d.y > b.y) return;  // above the bubble: no aim
    m_drapPos = d;
    if (m_dragBubb)
        if (auto* dr = m_dragBubb->gameObject().GetComponent<RectTransform>())
            PlacePivotAt(*dr, {pf.origin.x + d.x * pf.scale.x, pf.origin.y + d.y * pf.scale.y});

    BubbleGameManager* manager = GameOf(*this);
    PhysicsWorld* physics = engine().Get<PhysicsWorld>();
    if (!manager || !physics) return;
    // With the bubble at (0, 0) and the pointer at (-30, -40), the pull is (30, 40) and the
    // direction becomes (0.6, 0.8), up and to the right.
    const Vec2 pull = b - d;  // the shot leaves opposite to the pull
    // The whole bubble swept along the aim, not a thin ray: the guide ends where it
    // will really touch, and marks the cell it will take.
    const AimTrace trace = TraceAim(*physics, *manager, LaunchPoint(), pull);
    if (!trace.accepted) return;  // too flat: aim and guide stay as they were
    FlyDirection = pull.Length() <= 0.00001f ? Vec2{} : pull.Normalized();
    m_aimed = true;
    ShowGuide(trace);
}

void WaitingBubble::OnEndDrag(const PointerEventData&) {
    if (!m_dragging) return;
    if (!m_aimed || FlyDirection == Vec2{}) {
        // No guide in this drag (too flat, or above the bubble): the player saw no aim,
        // so the bubble stays in hand instead of leaving along an old one.
        m_dragging = false;
        m_aimed = false;
        ClearGuide();
        if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
        return;
    }
    const Vec2 from = LaunchPoint();
    const bubble::BubbType type = BubbType;
    // Hiding clears m_aimed but not FlyDirection, which the spawn below still reads. It comes
    // first, so the bubble leaves the hand even when no game is bound.
    Hide();
    PlayUISound(Sounds::BubbleFire);
    if (BubbleGameManager* m = GameOf(*this)) m->SpawnFlyBubble(type, FlyDirection, from);
}

// ---- panels ----

void PausePanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_continueBtn", m_continuePath, "Bubble screen");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "Bubble screen");
}

// Needs the paths from Load, so it must run after it.
void PausePanel::Resolve() {
    m_continueBtn = FindPart<Button>(gameObject(), m_continuePath);
    m_exitBtn = FindPart<Button>(gameObject(), m_exitPath);
}

void GameOverPanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_againBtn", m_againPath, "Bubble screen");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "Bubble screen");
    fields::ReadString(j, "m_scoreText", m_scorePath, "Bubble screen");
    fields::ReadString(j, "m_reasonText", m_reasonPath, "Bubble screen");
}

// Same order as in PausePanel: Load fills the four paths, then the buttons and labels are looked
// up below this panel's own object.
void GameOverPanel::Resolve() {
    m_againBtn = FindPart<Button>(gameObject(), m_againPath);
    m_exitBtn = FindPart<Button>(gameObject(), m_exitPath);
    m_scoreText = FindPart<Label>(gameObject(), m_scorePath);
    m_reasonText = FindPart<Label>(gameObject(), m_reasonPath);
}

} // namespace hs::bubble
