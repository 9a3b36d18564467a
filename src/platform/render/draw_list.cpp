/*
 * Appends one frame's drawing commands to a list and fingerprints the finished list. The drawing
 * calls drop input that can leave no mark, such as a clear colour, so the back end need not check
 * for it. Hash then folds the kept commands, in order, into one number by which a frame is
 * compared with the last.
 */
#include "platform/render/draw_list.h"

#include "platform/render/text_layout.h"

#include <cstring>

namespace hs {

void DrawList::Texture(SDL_Texture* tex, Rect src, Rect dst, Color tint) {
    if (!tex || tint.a <= 0) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::Texture;
    c.texture = tex;
    c.src = src;
    c.dst = dst;
    c.color = tint;
    m_cmds.push_back(std::move(c));
}

void DrawList::Fill(Rect dst, Color color) {
    if (color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::Fill;
    c.dst = dst;
    c.color = color;
    m_cmds.push_back(std::move(c));
}

void DrawList::RoundRect(Rect dst, float radius, Color fill, float borderWidth, Color border) {
    if (dst.w <= 0 || dst.h <= 0) return;
    // A clear fill still passes when a visible border remains.
    if (fill.a <= 0 && (borderWidth <= 0 || border.a <= 0)) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::RoundRect;
    c.dst = dst;
    c.color = fill;
    c.radius = radius;
    c.borderWidth = borderWidth;
    c.borderColor = border;
    m_cmds.push_back(std::move(c));
}

void DrawList::Text(std::shared_ptr<const TextLayout> layout, Vec2 topLeft, Color color, int visibleChars) {
    if (!layout || layout->glyphs.empty() || color.a <= 0 || visibleChars == 0) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.layout = std::move(layout);
    c.dst = {topLeft.x, topLeft.y, 0, 0};
    c.color = color;
    c.visibleChars = visibleChars;
    m_cmds.push_back(std::move(c));
}

void DrawList::Line(std::vector<Vec2> points, float width, Color color) {
    if (points.size() < 2 || width <= 0 || color.a <= 0) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::Line;
    c.points = std::move(points);
    c.radius = width / 2;
    c.color = color;
    m_cmds.push_back(std::move(c));
}

// Clips are kept even when empty: dropping one would leave its PopClip to remove the clip outside
// it.
void DrawList::PushClip(Rect dst) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::PushClip;
    c.dst = dst;
    m_cmds.push_back(std::move(c));
}

void DrawList::PopClip() {
    DrawCmd c;
    c.kind = DrawCmd::Kind::PopClip;
    m_cmds.push_back(std::move(c));
}

namespace {
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
    }
    template <typename T>
    void Add(const T& v) { Bytes(&v, sizeof v); }
    // Rects and colours go in field by field, so padding bytes could never reach the hash.
    void Add(Rect r) { Add(r.x); Add(r.y); Add(r.w); Add(r.h); }
    void Add(Color c) { Add(c.r); Add(c.g); Add(c.b); Add(c.a); }
};
} // namespace

std::uint64_t DrawList::Hash() const {
    Hasher h;
    for (const DrawCmd& c : m_cmds) {
        h.Add(static_cast<int>(c.kind));
        h.Add(c.dst);
        h.Add(c.color);
        switch (c.kind) {
        // The texture's address stands for the picture; its pixels are not read.
        case DrawCmd::Kind::Texture: h.Add(c.texture); h.Add(c.src); break;
        case DrawCmd::Kind::RoundRect: h.Add(c.radius); h.Add(c.borderWidth); h.Add(c.borderColor); break;
        // FontLibrary::Layout numbers each layout anew, so laying out the same text again changes
        // the hash; keep the layout to keep the frame unchanged.
        case DrawCmd::Kind::Text: h.Add(c.layout->version); h.Add(c.visibleChars); break;
        case DrawCmd::Kind::Line:
            h.Add(c.radius);
            for (Vec2 p : c.points) { h.Add(p.x); h.Add(p.y); }
            break;
        // Fills and clips are fully described by the fields hashed above.
        default: break;
        }
    }
    return h.h;
}

} // namespace hs
