/*
 * Lays text out and draws it, keeping the last layout until something it depends on changes. Draw
 * and CurrentLayout both go through LayoutFor, which compares text, style, box, scale and font
 * generation with the values stored beside the layout. Setters and Load therefore need not
 * invalidate anything. LineCount and LayoutLines only read the stored layout, so they describe the
 * last one made.
 */
#include "platform/ui/label.h"

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/style.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hs {

Label::Label() {
    color = style::TextColor;
    fontSize = style::DefaultFontSize;
    raycastTarget = false;  // text rarely takes the pointer; its button (a parent) does
}

void Label::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_codePoints = CountCodePoints(m_text);
}

namespace {
struct Box {
    float w = 0, h = 0, s = 1;  // canvas px before the frame's scale, and that scale
};
// Takes the vertical scale as the text's scale and expresses the box in units of it. A 200x50
// rectangle at scale (1, 2) gives s = 2, w = 100, h = 50, so w * s is again the scaled width of
// 200. A vertical scale near zero counts as 1, which avoids dividing by zero.
Box BoxOf(const UiFrame& f) {
    const float s = std::fabs(f.scale.y) > 1e-6f ? std::fabs(f.scale.y) : 1.0f;
    return {std::fabs(f.local.w * f.scale.x) / s, std::fabs(f.local.h * f.scale.y) / s, s};
}
} // namespace

std::shared_ptr<const TextLayout> Label::CurrentLayout(Renderer& renderer) { return LayoutFor(renderer, FrameOf(gameObject())); }

std::shared_ptr<const TextLayout> Label::LayoutFor(Renderer& renderer, const UiFrame& f) {
    const Box box = BoxOf(f);
    TextStyle st;
    st.fontSize = fontSize;
    st.bold = bold;
    st.hAlign = hAlign;
    st.vAlign = vAlign;
    st.wrap = wrap;
    st.lineSpacing = lineSpacing;
    const float scale = renderer.Scale() * box.s;
    FontLibrary& fonts = renderer.Fonts();
    const bool fontChanged = m_layout && m_layoutGeneration != fonts.Generation();
    if (!m_layout || fontChanged || m_layoutText != m_text || !(m_layoutStyle == st) || m_layoutW != box.w ||
        m_layoutH != box.h || m_layoutScale != scale) {
        // Makes a new object instead of changing the old one, so holders of the earlier shared
        // pointer keep an intact layout.
        m_layout = std::make_shared<TextLayout>(fonts.Layout(m_text, st, box.w, box.h, scale));
        m_layoutText = m_text;
        m_layoutStyle = st;
        m_layoutW = box.w;
        m_layoutH = box.h;
        m_layoutScale = scale;
        // Read after Layout, so a generation raised by that very call does not force another
        // rebuild next time.
        m_layoutGeneration = fonts.Generation();
    }
    return m_layout;
}

// 0 until the text has been laid out once; after SetText it still gives the old count until the
// next layout.
int Label::LineCount() const { return m_layout ? static_cast<int>(m_layout->lines.size()) : 0; }

std::vector<std::string> Label::LayoutLines() const {
    std::vector<std::string> out;
    if (!m_layout) return out;
    // Line spans are code point positions in the text that was laid out, so m_layoutText is cut
    // here and not m_text, which may have changed since.
    const std::u32string cps = DecodeUtf8(m_layoutText);
    for (const LineSpan& l : m_layout->lines) {
        const auto b = static_cast<std::size_t>(std::clamp(l.begin, 0, static_cast<int>(cps.size())));
        const auto e = static_cast<std::size_t>(std::clamp(l.end, 0, static_cast<int>(cps.size())));
        out.push_back(EncodeUtf8(std::u32string_view(cps).substr(b, e - b)));
    }
    return out;
}

void Label::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    if (!ctx.renderer || m_text.empty() || maxVisibleCharacters == 0) return;
    const Color col = DrawColor(ctx.alpha);
    if (col.a <= 0) return;
    auto layout = LayoutFor(*ctx.renderer, frame);
    Rect ui = frame.CanvasRect();
    if (ui.w < 0) { ui.x += ui.w; ui.w = -ui.w; }
    if (ui.h < 0) { ui.y += ui.h; ui.h = -ui.h; }
    const Rect d = UiToDraw(ui);
    const int visible = maxVisibleCharacters < 0 ? -1 : maxVisibleCharacters;
    const float s = BoxOf(frame).s;
    // Shadow and outline take on the text's final alpha, so they fade along with it: 0.5 under a
    // text at 0.4 is drawn at 0.2.
    auto faded = [&](Color c) { return Color{c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f) * col.a}; };
    if (shadow) ctx.list->Text(layout, {d.x + shadowOffset.x * s, d.y - shadowOffset.y * s}, faded(shadowColor), visible);
    if (outline && outlineWidth > 0) {
        const float o = outlineWidth * s;
        // The outline is eight shifted copies under the text. 0.7 is about 1/√2, which puts the
        // diagonal copies at nearly the same distance as the straight ones.
        static constexpr Vec2 kDirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (Vec2 k : kDirs) ctx.list->Text(layout, {d.x + k.x * o, d.y + k.y * o}, faded(outlineColor), visible);
    }
    ctx.list->Text(layout, {d.x, d.y}, col, visible);
}

void Label::Load(const nlohmann::json& j) {
    LoadGraphic(j);
    const std::string where = gameObject().Path() + " (Label)";
    std::string t = m_text;
    fields::ReadString(j, "text", t, where);
    SetText(std::move(t));
    fields::ReadFloat(j, "fontSize", fontSize, where);
    fields::ReadBool(j, "bold", bold, where);
    int h = static_cast<int>(hAlign), v = static_cast<int>(vAlign);
    fields::ReadEnum(j, "align", h, {"left", "center", "right"}, where);
    fields::ReadEnum(j, "valign", v, {"top", "middle", "bottom"}, where);
    if (j.contains("alignment")) {
        // Overrides "align" and "valign". The names run row by row, three to a row: "MiddleRight"
        // is 5, so v = 1 and h = 2. -1 marks an unknown name, which leaves the other two in force.
        int a = -1;
        fields::ReadEnum(j, "alignment", a,
                         {"TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "BottomLeft",
                          "BottomCenter", "BottomRight"},
                         where);
        if (a >= 0) { v = a / 3; h = a % 3; }
    }
    hAlign = static_cast<HAlign>(h);
    vAlign = static_cast<VAlign>(v);
    fields::ReadBool(j, "wrap", wrap, where);
    fields::ReadFloat(j, "lineSpacing", lineSpacing, where);
    fields::ReadInt(j, "maxVisible", maxVisibleCharacters, where);
    // The key's presence turns the outline on, even if its colour cannot be read and the current
    // one stays. "shadow" works the same way.
    if (j.contains("outline")) {
        outline = true;
        fields::ReadColor(j, "outline", outlineColor, where);
    }
    fields::ReadFloat(j, "outlineWidth", outlineWidth, where);
    if (j.contains("shadow")) {
        shadow = true;
        fields::ReadColor(j, "shadow", shadowColor, where);
    }
    fields::ReadVec2(j, "shadowOffset", shadowOffset, where);
    // Checked after reading, so a size out of range falls back to the style's default, not to the
    // size held before Load.
    if (fontSize < 1 || fontSize > 400) {
        Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "fontSize", "between 1 and 400");
        fontSize = style::DefaultFontSize;
    }
}

} // namespace hs
