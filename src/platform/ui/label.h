#pragma once
// Text in a UI rectangle with the main font: size, colour, alignment, wrapping with the
// Chinese line-breaking rules (text_layout.h), line spacing, an optional outline and
// shadow, and maxVisibleCharacters to show only the first n code points (the dialogue
// reveal) without laying the text out again.
//
// JSON: {"type": "Label", "text": "...", "fontSize": 36, "color": ..., "bold": false,
//        "align": "left" | "center" | "right", "valign": "top" | "middle" | "bottom",
//        "wrap": true, "lineSpacing": 1, "maxVisible": -1,
//        "outline": color, "outlineWidth": 2, "shadow": color, "shadowOffset": [2, -2]}
// ("alignment": "TopLeft" ... "BottomRight" / "MiddleCenter" sets both at once.)
#include "platform/render/font.h"
#include "platform/ui/graphic.h"

#include <memory>
#include <string>

namespace hs {

class Label : public Graphic {
public:
    Label();

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);

    float fontSize = 36;              // canvas px
    bool bold = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;
    int maxVisibleCharacters = -1;    // -1: all
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 2;           // canvas px
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};         // canvas px, UI space (y up)

    // Code points of the text (what maxVisibleCharacters counts).
    int CharacterCount() const { return m_codePoints; }
    // The layout for the label's current rectangle (made when something changed).
    std::shared_ptr<const TextLayout> CurrentLayout(Renderer& renderer);
    // Lines of the current layout (0 before the first draw or without a renderer).
    int LineCount() const;
    // The text of each laid-out line (tests, tools).
    std::vector<std::string> LayoutLines() const;

    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Label"; }

private:
    std::shared_ptr<const TextLayout> LayoutFor(Renderer& renderer, const UiFrame& frame);
    std::string m_text;
    int m_codePoints = 0;
    std::shared_ptr<const TextLayout> m_layout;
    // What m_layout was made for.
    std::string m_layoutText;
    TextStyle m_layoutStyle{};
    float m_layoutW = -1, m_layoutH = -1, m_layoutScale = 0;
    std::uint64_t m_layoutGeneration = 0;
};

} // namespace hs
