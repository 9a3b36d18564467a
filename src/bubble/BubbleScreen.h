#pragma once
// What the bubble manager asks of its screen (BubbleGameUILogic): dealing bubbles and
// the two labels it keeps up to date.
#include <string>

namespace hs::bubble {

class BubbleScreen {
public:
    virtual ~BubbleScreen() = default;
    // A new stage: draw a preview, deal the first bubble one frame later.
    virtual void Reset() = 0;
    // After a shot that leaves the level running: deal the next bubble one frame later.
    virtual void SpawnWaitBubble() = 0;
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetPlayerScoreText(const std::string& text) = 0;
};

} // namespace hs::bubble
