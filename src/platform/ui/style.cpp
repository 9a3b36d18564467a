/*
 * Maps text names to the palette constants with a linear search over a fixed table.
 */
#include "platform/ui/style.h"

#include <utility>

namespace hs::style {

bool ByName(std::string_view name, Color& out) {
    // A constant can be named only once it has a row here. Several names may share a value:
    // panel_fill and cream are equal. clear is white at zero alpha.
    static constexpr std::pair<std::string_view, Color> kNames[] = {
        {"night", Night}, {"indigo", Indigo}, {"royal", Royal}, {"lavender", Lavender}, {"lilac", Lilac},
        {"rose", Rose}, {"rose_deep", RoseDeep}, {"pink", Pink}, {"cream", Cream}, {"parchment", Parchment},
        {"gold", Gold}, {"gold_deep", GoldDeep}, {"peach", Peach}, {"mint", Mint}, {"sky", Sky},
        {"ink", Ink}, {"ink_soft", InkSoft}, {"disabled", Disabled}, {"white", White}, {"shade", Shade},
        {"black", Rgb(0x000000)}, {"clear", Color{1, 1, 1, 0}}, {"ink_disabled", InkDisabled},
        {"rose_hover", RoseHover}, {"royal_hover", RoyalHover}, {"shadow", Shadow}, {"panel_cream", PanelCream},
        {"cell_fill", CellFill}, {"dialog_box", DialogBox}, {"selected_cell", SelectedCell},
        {"panel_fill", PanelFill}, {"panel_border", PanelBorder}, {"button_fill", ButtonFill},
        {"button_text", ButtonText}, {"text", TextColor}, {"placeholder", PlaceholderColor},
    };
    // The match is exact, case included. An unknown name leaves out untouched, so a default put
    // there beforehand survives.
    for (const auto& [n, c] : kNames)
        if (n == name) { out = c; return true; }
    return false;
}

} // namespace hs::style
