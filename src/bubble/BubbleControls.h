#pragma once
// The controls of the bubble screen: the preview of the next bubble, the bubble ready
// to shoot (aimed by dragging, with a drawn aim guide), and the two panels.
#include "bubble/GameConstant.h"
#include "platform/core/object.h"
#include "platform/ui/pointer.h"

#include <functional>
#include <memory>
#include <string>

namespace hs {
class Button;
class Image;
class Label;
class LineRenderer;
class RectTransform;
}

namespace hs::bubble {

class StageNode;
struct AimTrace;

// JSON: {"type": "RandomBubble"} on an object with an Image. A tap on it (or on a child
// that takes the pointer) calls onTap: the screen swaps it with the waiting bubble.
class RandomBubble : public Component, public PointerHandler {
public:
    Image* _img = nullptr;
    bubble::BubbType BubbType = bubble::BubbType::Empty;
    std::function<void()> onTap;

    void Awake() override;
    // Shows a freshly drawn type.
    void Respawn();
    // Shows a given type (after a swap).
    void Show(bubble::BubbType type);
    void OnPointerClick(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override { return PointerClickEvent; }
    const char* TypeName() const override { return "RandomBubble"; }
};

// JSON: {"type": "WaitingBubble", "m_dragBubb": "DragBubble", "m_landMark": "LandMark"}
// on an object with an Image; both are paths below the waiting bubble's parent
// (siblings). The land mark is a LineRenderer drawn as a ring round the cell the
// aimed bubble will take.
class WaitingBubble : public Component, public PointerHandler {
public:
    static constexpr float GuideWidth = 0.02f;
    static constexpr float MarkRadius = 0.42f;

    Image* m_sprite = nullptr;
    LineRenderer* _lineRenderer = nullptr;
    Image* m_dragBubb = nullptr;
    LineRenderer* m_landMark = nullptr;
    bubble::BubbType BubbType = bubble::BubbType::Empty;
    Vec2 FlyDirection{};
    Vec2 m_drapPos{};  // the last accepted drag point, parent-local

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Respawn(bubble::BubbType type);
    // Hides the bubble and its drag image, and clears the guide.
    void Hide();
    Vec2 LaunchPoint() const;  // world position of the bubble
    // True while it is in hand: shown, and no drag going on.
    bool InHand() const;
    // The cell the guide marks now; null when there is no guide or no cell.
    StageNode* MarkedCell() const { return m_markedCell.lock().get(); }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    unsigned HandledPointerEvents() const override { return BeginDragEvent | DragEvent | EndDragEvent; }
    const char* TypeName() const override { return "WaitingBubble"; }

private:
    void ShowGuide(const AimTrace& trace);
    void ClearGuide();

    std::string m_dragPath = "DragBubble", m_markPath = "LandMark";
    bool m_dragging = false;
    bool m_aimed = false;  // this drag drew a guide
    Color m_guideColor{};
    std::weak_ptr<StageNode> m_markedCell;
};

// JSON: {"type": "PausePanel", "m_continueBtn": "Card/Continue", "m_exitBtn": "Card/Exit"}
class PausePanel : public Component {
public:
    Button* m_continueBtn = nullptr;
    Button* m_exitBtn = nullptr;
    void Load(const nlohmann::json& fields) override;
    void Resolve();
    const char* TypeName() const override { return "PausePanel"; }

private:
    std::string m_continuePath = "Card/Continue", m_exitPath = "Card/Exit";
};

// JSON: {"type": "GameOverPanel", "m_againBtn": ..., "m_exitBtn": ..., "m_scoreText": ...,
//        "m_reasonText": ...} (the last says why the game ended)
class GameOverPanel : public Component {
public:
    Button* m_againBtn = nullptr;
    Button* m_exitBtn = nullptr;
    Label* m_scoreText = nullptr;
    Label* m_reasonText = nullptr;
    void Load(const nlohmann::json& fields) override;
    void Resolve();
    const char* TypeName() const override { return "GameOverPanel"; }

private:
    std::string m_againPath = "Card/Again", m_exitPath = "Card/Exit", m_scorePath = "Card/Score",
                m_reasonPath = "Card/Reason";
};

} // namespace hs::bubble
