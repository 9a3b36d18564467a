#include "bubble/AimGuide.h"

#include "bubble/BubbleGameManager.h"
#include "bubble/StageBubble.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

namespace hs::bubble {

AimTrace TraceAim(PhysicsWorld& physics, BubbleGameManager& manager, Vec2 from, Vec2 dir, int maxBounces) {
    AimTrace t;
    if (!(dir.Length() > 0.00001f)) return t;
    const StageAnchorData& stage = manager.AnchorData();
    Vec2 o = from, d = dir.Normalized();
    t.centres.push_back(from);
    for (int bounce = 0;; ++bounce) {
        const CircleCastHit2D hit = physics.CircleCast(o, GameConstant::BubbRadius, d);
        if (!hit) return AimTrace{};  // an open stage: nothing to aim at
        if (bounce == 0 && hit.point.y < stage.BottomEdge()) return AimTrace{};  // too flat
        t.centres.push_back(hit.centroid);
        // The same test a flying bubble makes: a static body low enough is a side wall.
        const bool sideWall = hit.bodyType == BodyType::Static && hit.point.y + 1 < stage.TopEdge;
        if (!sideWall) {
            t.accepted = true;
            if (hit.bodyType == BodyType::Kinematic) {
                StageBubble* struck = hit.collider ? hit.collider->gameObject().GetComponent<StageBubble>() : nullptr;
                if (struck && struck->StageNode) t.cell = manager.PickLandingNode(*struck->StageNode, hit.centroid, hit.point);
            } else {
                t.cell = manager.PickTopEdgeNode(hit.point);
            }
            return t;
        }
        if (bounce >= maxBounces) {
            t.accepted = true;  // drawn as far as it goes; where it rests is not known
            return t;
        }
        // Friction-free and fully elastic: a mirror bounce.
        const Vec2 n = hit.normal;
        d = d - n * (2 * Vec2::Dot(d, n));
        o = hit.centroid;
    }
}

} // namespace hs::bubble
