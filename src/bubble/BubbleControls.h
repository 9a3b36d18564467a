#pragma once
// The controls of the bubble screen: the preview of the next bubble, the bubble ready
// to shoot (aimed by dragging, with a drawn aim guide), and the two panels.
#include "bubble/GameConstant.h"
#include "platform/core/object.h"
#include "platform/ui/pointer.h"

#include <string>

namespace hs {
class Button;
class Image;
class Label;
class LineRenderer;
class RectTransform;
}

namespace hs::bubble {

// JSON: {"type": "RandomBubble"} on an object with an Image.
class RandomBubble : public Component {
public:
    Image* _img = nullptr;
    bubble::BubbType BubbType = bubble::BubbType::Empty;

    void Awake() override;
    // Shows a freshly drawn type.
    void Respawn();
    const char* TypeName() const override { return "RandomBubble"; }
};

// JSON: {"type": "WaitingBubble", "m_dragBubb": "DragBubble"} on an object with an Image;
// m_dragBubb is a path below the waiting bubble's parent (a sibling).
class WaitingBubble : public Component, public PointerHandler {
public:
    static constexpr float GuideWidth = 0.02f;

    Image* m_sprite = nullptr;
    LineRenderer* _lineRenderer = nullptr;
    Image* m_dragBubb = nullptr;
    bubble::BubbType BubbType = bubble::BubbType::Empty;
    Vec2 FlyDirection{};
    Vec2 m_drapPos{};  // the last accepted drag point, parent-local

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Respawn(bubble::BubbType type);
    // Hides the bubble and its drag image, and clears the guide.
    void Hide();
    Vec2 LaunchPoint() const;  // world position of the bubble

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    unsigned HandledPointerEvents() const override { return BeginDragEvent | DragEvent | EndDragEvent; }
    const char* TypeName() const override { return "WaitingBubble"; }

private:
    std::string m_dragPath = "DragBubble";
    bool m_dragging = false;
};

// JSON: {"type": "PausePanel", "m_continueBtn": "Panel/Continue", "m_exitBtn": "Panel/Exit"}
class PausePanel : public Component {
public:
    Button* m_continueBtn = nullptr;
    Button* m_exitBtn = nullptr;
    void Load(const nlohmann::json& fields) override;
    void Resolve();
    const char* TypeName() const override { return "PausePanel"; }

private:
    std::string m_continuePath = "Panel/Continue", m_exitPath = "Panel/Exit";
};

// JSON: {"type": "GameOverPanel", "m_againBtn": ..., "m_exitBtn": ..., "m_scoreText": ...}
class GameOverPanel : public Component {
public:
    Button* m_againBtn = nullptr;
    Button* m_exitBtn = nullptr;
    Label* m_scoreText = nullptr;
    void Load(const nlohmann::json& fields) override;
    void Resolve();
    const char* TypeName() const override { return "GameOverPanel"; }

private:
    std::string m_againPath = "Panel/Again", m_exitPath = "Panel/Exit", m_scorePath = "Panel/Score";
};

} // namespace hs::bubble
