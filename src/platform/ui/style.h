#pragma once
// The UI palette and looks in one place (shared with the art: tools/artgen/artgen/palette.py).
// Layout JSON may name these colours instead of writing hex ("color": "rose").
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
inline constexpr Color Shade = Rgb(0x1E1433, 0.55f);  // dims what lies under a dialog

// Roles: what the widgets use when a layout says nothing.
inline constexpr Color PanelFill = Cream;
inline constexpr Color PanelBorder = Gold;
inline constexpr Color ButtonFill = Rose;
inline constexpr Color ButtonText = White;
inline constexpr Color TextColor = Ink;
inline constexpr Color PlaceholderColor = InkSoft;

// Button tints multiply the button's graphic.
inline constexpr Color TintNormal{1, 1, 1, 1};
inline constexpr Color TintHighlighted{1.04f, 1.04f, 1.04f, 1};
inline constexpr Color TintPressed{0.82f, 0.78f, 0.86f, 1};
inline constexpr Color TintDisabled{0.78f, 0.76f, 0.80f, 0.6f};

inline constexpr float PanelRadius = 28;      // canvas px
inline constexpr float ButtonRadius = 40;
inline constexpr float BorderWidth = 4;
inline constexpr float DefaultFontSize = 36;
inline constexpr float DragThreshold = 10;    // canvas px a press moves before it drags

// A palette colour by its lower-case name ("rose", "ink_soft", "panel_fill"); false when unknown.
bool ByName(std::string_view name, Color& out);

} // namespace hs::style
