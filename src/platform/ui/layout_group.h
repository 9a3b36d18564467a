#pragma once
// Lays the active children out one after another in child order (a list of save slots).
// Children keep their own size along the axis (their RectTransform size); across the
// axis they fill the group unless childFill is false. With fitContent the group's own
// size along the axis grows to hold them (a scroll view's content).
//
// JSON: {"type": "VerticalLayout" | "HorizontalLayout", "spacing": 0,
//        "padding": [left, right, top, bottom], "childFill": true, "fitContent": false}
#include "platform/ui/graphic.h"

namespace hs {

class LayoutGroup : public UiElement {
public:
    float spacing = 0;
    float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    bool childFill = true;
    bool fitContent = false;

    void Layout(const UiFrame& frame) override;
    void Load(const nlohmann::json& fields) override;

protected:
    explicit LayoutGroup(bool vertical) : m_vertical(vertical) {}
    bool m_vertical;
};

class VerticalLayout : public LayoutGroup {
public:
    VerticalLayout() : LayoutGroup(true) {}
    const char* TypeName() const override { return "VerticalLayout"; }
};

class HorizontalLayout : public LayoutGroup {
public:
    HorizontalLayout() : LayoutGroup(false) {}
    const char* TypeName() const override { return "HorizontalLayout"; }
};

} // namespace hs
