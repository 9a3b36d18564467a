/*
 * Turns a drag on the waiting bubble into a shot, and gives the screen its preview bubble and two
 * panels. Each drag event aims opposite to the pull, raycasts into the stage and draws the guide;
 * the release hides the bubble and passes type, direction and start point to BubbleGameManager.
 * FlyDirection carries the aim from drag to release. The panels work in two steps: Load stores the
 * part paths, and Resolve must follow before their pointers are usable.
 */
#include "bubble/BubbleControls.h"
#include "platform/ui/json_fields.h"

#include "bubble/BubbTypeUtil.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleSound.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hs::bubble {

namespace {
// Moves a rectangle so its pivot lands on a UI-space point.
void PlacePivotAt(RectTransform& r, Vec2 uiPoint) {
    const UiFrame f = r.Frame();
    // A scale close to zero is replaced by 1, so the division below can't blow up.
    const Vec2 s{std::fabs(f.scale.x) > 1e-6f ? f.scale.x : 1, std::fabs(f.scale.y) > 1e-6f ? f.scale.y : 1};
    // The frame's origin is taken as the pivot's present place. The missing distance is in UI
    // units and anchoredPosition in scaled ones: at scale 2, a gap of 10 moves it by 5.
    r.anchoredPosition += Vec2{(uiPoint.x - f.origin.x) / s.x, (uiPoint.y - f.origin.y) / s.y};
}
// Returns a reference, so the fallback is a static string that outlives the call.
const std::string& SpriteOf(BubbType t) {
    static const std::string none;
    BubbleGameManager* m = BubbleGameManager::Instance();
    return m ? m->SpriteOf(t) : none;
}
} // namespace

// ---- RandomBubble ----

void RandomBubble::Awake() { _img = gameObject().GetComponent<Image>(); }

void RandomBubble::Respawn() {
    gameObject().SetActive(true);
    BubbType = BubbTypeUtil::GetRandomStageType(engine().random);
    if (_img) _img->sprite = SpriteOf(BubbType);
}

// ---- WaitingBubble ----

void WaitingBubble::Load(const nlohmann::json& j) { fields::ReadString(j, "m_dragBubb", m_dragPath, "Bubble screen"); }

void WaitingBubble::Awake() {
    m_sprite = gameObject().GetComponent<Image>();
    _lineRenderer = gameObject().GetComponent<LineRenderer>();
    // The template may leave the line renderer out; one is added here.
    if (!_lineRenderer) _lineRenderer = gameObject().AddComponent<LineRenderer>();
    _lineRenderer->SetWidth(GuideWidth);
    // The guide's points are the launch point and raycast hits, all in world coordinates.
    _lineRenderer->worldSpace = true;
    if (GameObject* parent = gameObject().Parent())
        if (GameObject* d = parent->Find(m_dragPath)) m_dragBubb = d->GetComponent<Image>();
    // A missing drag image costs only the picture under the pointer: each use of m_dragBubb tests
    // it, and aiming goes on.
    if (!m_dragBubb) Log::Warning("The waiting bubble has no drag image at '{0}'.", m_dragPath);
    if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
}

void WaitingBubble::Respawn(bubble::BubbType type) {
    gameObject().SetActive(true);
    BubbType = type;
    if (m_sprite) m_sprite->sprite = SpriteOf(type);
}

void WaitingBubble::Hide() {
    // With the flag cleared, later drag and release events of the same gesture are ignored.
    // FlyDirection is kept, so it still holds the last accepted aim for the next bubble.
    m_dragging = false;
    if (_lineRenderer) _lineRenderer->SetPositionCount(0);
    if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

Vec2 WaitingBubble::LaunchPoint() const {
    // An object with a RectTransform is placed by the UI layout, so its world position comes from
    // there; others use their plain position.
    if (auto* r = gameObject().GetComponent<RectTransform>()) return r->WorldPosition();
    return gameObject().Position();
}

void WaitingBubble::OnBeginDrag(const PointerEventData&) {
    m_dragging = true;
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
    const Vec2 b{(pivot.x - pf.origin.x) / pf.scale.x, (pivot.y - pf.origin.y) / pf.scale.y};
    // Past this test d.y is at most b.y, so the pull computed below never points downwards.
    if (d.y > b.y) return;  // above the bubble: no aim
    // Stored before the aim is tested, so the drag image follows the pointer even where no shot is
    // accepted.
    m_drapPos = d;
    if (m_dragBubb)
        if (auto* dr = m_dragBubb->gameObject().GetComponent<RectTransform>())
            PlacePivotAt(*dr, {pf.origin.x + d.x * pf.scale.x, pf.origin.y + d.y * pf.scale.y});

    BubbleGameManager* manager = BubbleGameManager::Instance();
    PhysicsWorld* physics = engine().Get<PhysicsWorld>();
    if (!manager || !physics) return;
    // With the bubble at (0, 0) and the pointer at (-3, -4), the pull is (3, 4) and FlyDirection
    // becomes (0.6, 0.8).
    const Vec2 pull = b - d;  // the shot leaves opposite to the pull
    const Vec2 from = LaunchPoint();
    const RaycastHit2D hit = physics->Raycast(from, pull);
    if (!hit) return;  // an open stage gives nothing to aim at
    const StageAnchorData& stage = manager->AnchorData();
    // Returning here leaves both FlyDirection and the drawn guide at the last accepted aim.
    if (hit.point.y < stage.BottomEdge()) return;  // too flat
    // A pull too short to normalize is stored as zero, which OnEndDrag reads as not aimed.
    FlyDirection = pull.Length() <= 0.00001f ? Vec2{} : pull.Normalized();
    if (!_lineRenderer) return;
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, from);
    _lineRenderer->SetPosition(1, hit.point);
    const float x = FlyDirection.x, y = FlyDirection.y;
    // Only a static body struck below the top edge counts as a side wall. A nearly vertical shot
    // stops here too, as the slope below divides by x.
    if (hit.bodyType != BodyType::Static || !(hit.point.y < stage.TopEdge) || std::fabs(x) < 1e-6f) return;
    // A side wall: show one mirror bounce from where a touching bubble's centre would be.
    const float k = y / x * 0.5f;
    // k is the climb over half a unit sideways, and s steps back against the flight. For direction
    // (0.6, 0.8), k is about 0.67 and s is 0.5, so a hit at (3, 2) gives a centre at about (2.5,
    // 1.33).
    const float s = k >= 0 ? 0.5f : -0.5f;
    const Vec2 p1{hit.point.x - s, hit.point.y - std::fabs(k)};
    _lineRenderer->SetPosition(1, p1);
    const RaycastHit2D hit2 = physics->Raycast(p1, {-x, y});
    if (!hit2) return;
    Vec2 p2 = hit2.point;
    if (hit2.bodyType == BodyType::Static) {
        // The second leg runs with x reversed, so the sideways step takes the opposite sign to the
        // first.
        const float t = x <= 0 ? 0.5f : -0.5f;
        p2 = {hit2.point.x - t, hit2.point.y - std::fabs(k)};
    }
    _lineRenderer->SetPositionCount(3);
    _lineRenderer->SetPosition(2, p2);
}

void WaitingBubble::OnEndDrag(const PointerEventData&) {
    if (!m_dragging) return;
    if (FlyDirection == Vec2{}) {
        // Never aimed in this scene: keep the bubble in hand rather than shoot nowhere.
        m_dragging = false;
        if (_lineRenderer) _lineRenderer->SetPositionCount(0);
        if (m_dragBubb) m_dragBubb->gameObject().SetActive(false);
        return;
    }
    // Start point and type are read before Hide deactivates the object.
    const Vec2 from = LaunchPoint();
    const bubble::BubbType type = BubbType;
    Hide();
    PlayUISound(Sounds::BubbleFire);
    if (BubbleGameManager* m = BubbleGameManager::Instance()) m->SpawnFlyBubble(type, FlyDirection, from);
}

// ---- panels ----

void PausePanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_continueBtn", m_continuePath, "Bubble screen");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "Bubble screen");
}

void PausePanel::Resolve() {
    // Paths are looked up from the panel's own object.
    m_continueBtn = FindPart<Button>(gameObject(), m_continuePath);
    m_exitBtn = FindPart<Button>(gameObject(), m_exitPath);
}

void GameOverPanel::Load(const nlohmann::json& j) {
    fields::ReadString(j, "m_againBtn", m_againPath, "Bubble screen");
    fields::ReadString(j, "m_exitBtn", m_exitPath, "Bubble screen");
    fields::ReadString(j, "m_scoreText", m_scorePath, "Bubble screen");
}

void GameOverPanel::Resolve() {
    m_againBtn = FindPart<Button>(gameObject(), m_againPath);
    m_exitBtn = FindPart<Button>(gameObject(), m_exitPath);
    m_scoreText = FindPart<Label>(gameObject(), m_scorePath);
}

} // namespace hs::bubble
