/*
 * Keeps a font file's bytes in memory and makes sized fonts, glyph metrics and glyph textures from
 * them on demand, caching each. Layout needs only metrics, so it works without a renderer;
 * textures are made when Texture is first asked for a glyph. Layouts and the coloured cache point
 * at entries of m_glyphs, which ties their lifetimes together. m_generation rises when a new font
 * or word list puts earlier layouts out of date.
 */
#include "platform/render/font.h"

#include <algorithm>

#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace hs {

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) Log::Error("Can not start the font engine: {0}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    DropTextures();
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    m_fonts.clear();
    TTF_Quit();
}

bool FontLibrary::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font '{0}' can not be read.", path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    if (bytes.empty()) {
        Log::Error("Font '{0}' is empty.", path);
        return false;
    }
    // Check that FreeType takes it before dropping what we had.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* probe = rw ? TTF_OpenFontIndexRW(rw, 1, 16, 0) : nullptr;
    if (!probe) {
        Log::Error("Font '{0}' can not be opened: {1}", path, TTF_GetError());
        return false;
    }
    // The probe reads from the local bytes, so it is closed before they are moved away.
    TTF_CloseFont(probe);
    DropTextures();
    // Open fonts go on reading from m_bytes, so they must be closed before it is replaced.
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    m_fonts.clear();
    // This ends the glyph pointers held by earlier layouts. The coloured textures, keyed by the
    // same addresses, have already gone in DropTextures.
    m_glyphs.clear();
    m_bytes = std::move(bytes);
    m_tried = true;
    ++m_generation;
    return true;
}

// Tries m_path once; a file that fails is not read and logged again on each lookup.
void FontLibrary::EnsureOpen() {
    if (!m_bytes.empty() || m_tried || m_path.empty()) return;
    m_tried = true;
    Open(m_path);
}

void FontLibrary::SetRenderer(SDL_Renderer* r) {
    if (r == m_renderer) return;
    // SDL textures belong to the renderer that made them, so the old renderer must still exist
    // when this is called.
    DropTextures();
    m_renderer = r;
}

void FontLibrary::DropTextures() {
    for (auto& [k, t] : m_colored)
        if (t) SDL_DestroyTexture(t);
    m_colored.clear();
    // The entries stay, so pointers to them and their advances remain good; clearing `rasterized`
    // makes the next Texture call draw them again.
    for (auto& [key, g] : m_glyphs) {
        if (g.texture) SDL_DestroyTexture(g.texture);
        g.texture = nullptr;
        g.rasterized = false;
        g.w = g.h = 0;
    }
}

TTF_Font* FontLibrary::FontAt(int pixelSize, bool bold) {
    EnsureOpen();
    if (m_bytes.empty()) return nullptr;
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, 0) : nullptr;
    if (!f) Log::Error("Font size {0} can not be made: {1}", pixelSize, TTF_GetError());
    else if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    m_fonts[key] = f;  // a failure is remembered too, so it logs once
    return f;
}

int FontLibrary::LineSkip(int pixelSize, bool bold) {
    TTF_Font* f = FontAt(pixelSize, bold);
    // Without a font the pixel size serves as line height, so layouts still get a usable one.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

const GlyphRef* FontLibrary::Glyph(int pixelSize, bool bold, char32_t c) {
    // The code point takes bits 0 to 20, bold bit 21 and the size the bits above. Size 32, bold,
    // 'A' (65) gives 134217728 + 2097152 + 65 = 136314945.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 22) | (static_cast<std::uint64_t>(bold) << 21) |
                              static_cast<std::uint64_t>(c & 0x1FFFFF);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    GlyphRef g;
    g.pixelSize = pixelSize;
    g.bold = bold;
    g.codePoint = c;
    if (TTF_Font* f = FontAt(pixelSize, bold)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = static_cast<float>(adv);
    }
    // Callers keep this pointer, so m_glyphs must be a container that does not move its elements
    // as it grows. A glyph without metrics is cached too, with its default advance.
    return &m_glyphs.emplace(key, g).first->second;
}

bool FontLibrary::HasGlyph(char32_t c) {
    TTF_Font* f = FontAt(32, false);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) != 0;
}

SDL_Texture* FontLibrary::Texture(const GlyphRef& g) {
    if (g.rasterized) return g.texture;
    if (!m_renderer) return nullptr;
    // Set before the attempt, so a glyph that fails returns null from then on without another try
    // until DropTextures. A missing renderer returns earlier and does not count as an attempt.
    g.rasterized = true;
    TTF_Font* f = FontAt(g.pixelSize, g.bold);
    if (!f) return nullptr;
    ++m_rasterized;
    // Drawn in white so that colour modulation can give it any tint.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(g.codePoint), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    g.texture = SDL_CreateTextureFromSurface(m_renderer, s);
    if (g.texture) {
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        g.w = s->w;
        g.h = s->h;
    }
    SDL_FreeSurface(s);
    return g.texture;
}

SDL_Texture* FontLibrary::Texture(const GlyphRef& g, std::uint32_t rgb) {
    // White shares the plain texture instead of getting a second copy.
    if (rgb == 0xFFFFFF) return Texture(g);
    if (!m_renderer) return nullptr;
    const ColorKey key{&g, rgb};
    if (auto it = m_colored.find(key); it != m_colored.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (TTF_Font* f = FontAt(g.pixelSize, g.bold)) {
        ++m_rasterized;
        // Red is the high byte: 0xFF8000 becomes 255, 128, 0.
        const SDL_Color c{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(g.codePoint), c)) {
            tex = SDL_CreateTextureFromSurface(m_renderer, s);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // The plain texture may never have been made, so the glyph's size is taken from this
            // one.
            if (!g.rasterized || g.w == 0) { g.w = s->w; g.h = s->h; }
            SDL_FreeSurface(s);
        }
    }
    // A null result is stored as well, so a failure is not repeated for each draw.
    m_colored[key] = tex;
    return tex;
}

void FontLibrary::SetKeepTogether(const std::vector<std::string>& words) {
    std::vector<std::u32string> decoded;
    // A single code point can not be split, so shorter words are left out.
    for (const std::string& w : words)
        if (CountCodePoints(w) >= 2) decoded.push_back(DecodeUtf8(w));
    // Longer words first, so a long name is looked for before a short one inside it.
    std::sort(decoded.begin(), decoded.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    decoded.erase(std::unique(decoded.begin(), decoded.end()), decoded.end());
    // Setting the same list again leaves m_generation alone, so layouts need not be redone.
    if (decoded == m_keepTogether) return;
    m_keepTogether = std::move(decoded);
    ++m_generation;
}

// Style and box sizes come in unscaled; everything in the result is in scaled pixels. Font size 30
// at scale 1.5 is laid out at 45 px.
TextLayout FontLibrary::Layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight, float scale) {
    TextLayout out;
    out.scale = scale;
    out.version = ++m_version;
    const int px = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
    const std::u32string cps = DecodeUtf8(text);
    out.codePoints = static_cast<int>(cps.size());
    std::vector<float> adv(cps.size(), 0.0f);
    std::vector<const GlyphRef*> refs(cps.size(), nullptr);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // Line breaks keep a null glyph and zero advance but stay in the arrays, so indices match
        // the text.
        if (cps[i] == '\n' || cps[i] == '\r') continue;
        const char32_t c = cps[i] == '\t' ? U' ' : cps[i];
        refs[i] = Glyph(px, style.bold, c);
        adv[i] = refs[i]->advance;
    }
    const float boxW = boxWidth * scale, boxH = boxHeight * scale;
    out.lines = BreakLines(cps, adv, style.wrap ? boxW : 0, &m_keepTogether);
    out.lineHeight = static_cast<float>(LineSkip(px, style.bold)) * std::max(0.1f, style.lineSpacing);
    const float fontH = static_cast<float>(LineSkip(px, style.bold));
    // Spacing counts between lines only; the last adds the plain font height. Three lines with a
    // skip of 40 and spacing 1.5 give 60 * 2 + 40 = 160.
    out.height = out.lines.empty() ? 0 : out.lineHeight * static_cast<float>(out.lines.size() - 1) + fontH;
    for (const LineSpan& l : out.lines) out.width = std::max(out.width, l.width);
    float y = 0;
    // Text taller than the box gets a negative start and sticks out equally at both ends: height
    // 160 in a box of 100 starts at -30.
    if (style.vAlign == VAlign::Middle) y = (boxH - out.height) / 2;
    else if (style.vAlign == VAlign::Bottom) y = boxH - out.height;
    y = std::round(y);
    for (const LineSpan& l : out.lines) {
        float x = 0;
        if (style.hAlign == HAlign::Center) x = (boxW - l.width) / 2;
        else if (style.hAlign == HAlign::Right) x = boxW - l.width;
        // Advances from the font are whole pixels, so rounding the start keeps the line's glyphs
        // on whole pixels across.
        x = std::round(x);
        for (int k = l.begin; k < l.end; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            const char32_t c = cps[uk];
            // Blanks, including the wide space 0x3000, move x but add no glyph. The stored k is
            // the index in the text, so it still counts them.
            if (refs[uk] && c != ' ' && c != '\t' && c != 0x3000) out.glyphs.push_back({refs[uk], k, x, y});
            x += adv[uk];
        }
        y += out.lineHeight;
    }
    return out;
}

} // namespace hs
