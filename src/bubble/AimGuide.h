#pragma once
// Where an aimed bubble goes: its whole width swept from the launch point, off the
// side walls, to the bubble or the top boundary it meets first, and the free cell it
// will take there by the same landing rules as a real flight.
#include "platform/core/math.h"

#include <vector>

namespace hs {
class PhysicsWorld;
}

namespace hs::bubble {

class BubbleGameManager;
class StageNode;

struct AimTrace {
    // False when the path first meets something below the stage's bottom edge (too
    // flat) or meets nothing at all: no guide, no shot.
    bool accepted = false;
    // Centres of the bubble along its way: the launch point, one per wall bounce, and
    // where it comes to rest against what it meets.
    std::vector<Vec2> centres;
    // The cell it will take; null when the landing finds none.
    StageNode* cell = nullptr;
};

// Follows at most `maxBounces` wall bounces (a longer path is not drawn, and a real
// bubble rarely takes one).
AimTrace TraceAim(PhysicsWorld& physics, BubbleGameManager& manager, Vec2 from, Vec2 dir, int maxBounces = 4);

} // namespace hs::bubble
