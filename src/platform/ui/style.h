#pragma once
// The UI palette and looks in one place, after docs/style.md (the art shares the palette:
// tools/artgen/artgen/palette.py). Layout JSON may name these colours instead of writing
// hex ("color": "rose").
#include "platform/core/math.h"

#include <string_view>

namespace hs::style {

constexpr Color Rgb(unsigned v, float a = 1) {
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, a};
}

inline constexpr Color Night = Rgb(0x2B2350);
inline constexpr Color Indigo = Rgb(0x3D3270);
inline constexpr Color Royal = Rgb(0x6B4FA0);
inline constexpr Color Lavender = Rgb(0xB9A7E6);
inline constexpr Color Lilac = Rgb(0xE4DAF7);
inline constexpr Color Rose = Rgb(0xE26D98);
inline constexpr Color RoseDeep = Rgb(0xB84E74);
inline constexpr Color Pink = Rgb(0xF7B8CB);
inline constexpr Color Cream = Rgb(0xFFF7EA);
inline constexpr Color Parchment = Rgb(0xF6E6C8);
inline constexpr Color Gold = Rgb(0xF2C46D);
inline constexpr Color GoldDeep = Rgb(0xC9943B);
inline constexpr Color Peach = Rgb(0xFFD8BE);
inline constexpr Color Mint = Rgb(0x9ED9C7);
inline constexpr Color Sky = Rgb(0x9CCBF0);
inline constexpr Color Ink = Rgb(0x3A2E4F);
inline constexpr Color InkSoft = Rgb(0x6E5F86);
inline constexpr Color Disabled = Rgb(0xCFC6D9);
inline constexpr Color White = Rgb(0xFFFFFF);
inline constexpr Color InkDisabled = Rgb(0x8F85A0);    // text on a disabled button
inline constexpr Color RoseHover = Rgb(0xEC86AB);
inline constexpr Color RoyalHover = Rgb(0x7E63B4);
inline constexpr Color Shade = Rgb(0x2B2350, 0.55f);   // dims what lies under a dialog
inline constexpr Color Shadow = Rgb(0x2B2350, 0.25f);  // drop shadows, offset (0, 8), no blur
inline constexpr Color PanelCream = Rgb(0xFFF7EA, 0.96f);  // panels over scenes
inline constexpr Color CellFill = Rgb(0xFFFFFF, 0.70f);    // small cards and list cells
inline constexpr Color DialogBox = Rgb(0x2B2350, 0.85f);   // the story's text box

// Roles: what the widgets use when a layout says nothing.
inline constexpr Color PanelFill = Cream;
inline constexpr Color PanelBorder = Gold;
inline constexpr Color ButtonFill = Rose;
inline constexpr Color ButtonText = White;
inline constexpr Color TextColor = Ink;
inline constexpr Color PlaceholderColor = InkSoft;
inline constexpr Color SelectedCell = Lilac;

// Button tints multiply the button's graphic: on Rose they come out near the style's
// hover #EC86AB, pressed #B84E74 and the greyed disabled look.
inline constexpr Color TintNormal{1, 1, 1, 1};
inline constexpr Color TintHighlighted{1.045f, 1.23f, 1.125f, 1};
inline constexpr Color TintPressed{0.81f, 0.72f, 0.76f, 1};
inline constexpr Color TintDisabled{0.80f, 0.80f, 0.84f, 0.75f};
inline constexpr float PressScale = 0.97f;    // what a pressed button shrinks to, when a layout asks

inline constexpr float PanelRadius = 32;      // canvas px
inline constexpr float CellRadius = 20;
inline constexpr float ButtonRadius = 60;     // pill buttons; square tiles use 24
inline constexpr float BorderWidth = 4;
inline constexpr float DefaultFontSize = 36;
inline constexpr float DragThreshold = 10;    // canvas px a press moves before it drags
inline constexpr Vec2 ShadowOffset{0, -8};    // UI space (y up): 8 px down

// A palette colour by its lower-case name ("rose", "ink_soft", "panel_fill"); false when unknown.
bool ByName(std::string_view name, Color& out);

} // namespace hs::style
