#pragma once
// A bubble standing on the stage: its picture, its kinematic body (from the template)
// and the grid cell it stands on.
#include "bubble/StageNode.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

#include <memory>

namespace hs {
class SpriteRenderer;
}

namespace hs::bubble {

class BubbleGameManager;

class StageBubble : public Component {
public:
    static constexpr float WipeSeconds = 0.6f;

    SpriteRenderer* _renderer = nullptr;
    std::shared_ptr<bubble::StageNode> StageNode;
    Handle<BubbleGameManager> m_manager;  // the game that made it; given at spawn
    bool Wiping() const { return m_wiping; }

    void Awake() override;
    // Stands on the node and shows the picture of its type.
    void Respawn(std::shared_ptr<bubble::StageNode> node);
    // Fades out and sinks by 2 units over 0.6 s, then the object goes.
    void PlayWipeAnim();

    std::unique_ptr<Component> Clone() const override { return std::make_unique<StageBubble>(); }
    const char* TypeName() const override { return "StageBubble"; }

private:
    bool m_wiping = false;
};

} // namespace hs::bubble
