#pragma once
// What the bubble manager asks of its screen (BubbleGameUILogic): dealing bubbles and
// the two labels it keeps up to date. The manager binds itself to the screen it drives,
// so the screen and its controls find their game without a global.
#include "platform/core/handle.h"

#include <string>

namespace hs::bubble {

class BubbleGameManager;

class BubbleScreen : public Trackable {
public:
    virtual ~BubbleScreen() = default;
    // The game bound to this screen; null before a manager binds it and once it is gone.
    BubbleGameManager* Game() const { return m_game.get(); }
    // A new stage: draw a preview, deal the first bubble one frame later.
    virtual void Reset() = 0;
    // After a shot that leaves the level running: deal the next bubble one frame later.
    virtual void SpawnWaitBubble() = 0;
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetPlayerScoreText(const std::string& text) = 0;

private:
    friend class BubbleGameManager;
    Handle<BubbleGameManager> m_game;
};

} // namespace hs::bubble
