#pragma once
// One frame's drawing as plain commands, in design-canvas pixels (origin top-left,
// y down, 1080 x 1920). Scene code fills it; a back end turns it into pixels. The
// list is hashed so an unchanged screen need not be drawn again.
#include "platform/core/math.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace hs {

struct TextLayout;

struct DrawCmd {
    enum class Kind { Texture, Fill, RoundRect, Text, Line, PushClip, PopClip };
    Kind kind = Kind::Fill;
    Rect dst{};            // canvas px, x/y = top-left corner here (y down)
    Color color{};         // modulates textures and text; the fill colour of shapes
    // Texture
    SDL_Texture* texture = nullptr;
    Rect src{};            // texture pixels; w = 0 means the whole texture
    // RoundRect
    float radius = 0;      // canvas px
    float borderWidth = 0; // canvas px
    Color borderColor{};
    // Text: glyphs of `layout` drawn with dst.x/dst.y as the layout's top-left
    std::shared_ptr<const TextLayout> layout;
    int visibleChars = -1; // code points drawn from the start; -1 all
    // Line: points in canvas px, `radius` is half the width
    std::vector<Vec2> points;
};

class DrawList {
public:
    void Clear() { m_cmds.clear(); }
    const std::vector<DrawCmd>& Commands() const { return m_cmds; }
    std::size_t Size() const { return m_cmds.size(); }

    void Texture(SDL_Texture* tex, Rect src, Rect dst, Color tint);
    void Fill(Rect dst, Color color);
    void RoundRect(Rect dst, float radius, Color fill, float borderWidth = 0, Color border = {});
    void Text(std::shared_ptr<const TextLayout> layout, Vec2 topLeft, Color color, int visibleChars = -1);
    void Line(std::vector<Vec2> points, float width, Color color);
    // Clips what follows to the rectangle (intersected with the clip already set).
    void PushClip(Rect dst);
    void PopClip();

    // A hash of everything drawn: equal hashes mean equal pictures.
    std::uint64_t Hash() const;

private:
    std::vector<DrawCmd> m_cmds;
};

} // namespace hs
