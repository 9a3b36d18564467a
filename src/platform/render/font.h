#pragma once
// The main font (SDL_ttf over FreeType) at every pixel size the screen asks for, and
// the glyph cache: one white texture per (size, style, code point), tinted at draw time,
// so a steady screen rasterises no glyph twice. Glyphs are made at the device pixel size
// (canvas font size x screen scale), which keeps text sharp on high-DPI windows.
#include "platform/render/text_layout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace hs {

// A glyph's metrics; its texture is rasterised the first time it is drawn.
struct GlyphRef {
    int pixelSize = 0;
    bool bold = false;
    char32_t codePoint = 0;
    float advance = 0;                       // device px
    mutable SDL_Texture* texture = nullptr;  // white, tinted when drawn; null when blank
    mutable int w = 0, h = 0;                // texture size, device px
    mutable bool rasterized = false;
};

struct TextStyle {
    float fontSize = 36;             // canvas px
    bool bold = false;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;           // times the font's line height
    bool operator==(const TextStyle&) const = default;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Reads the font file (e.g. ".../Assets/Res/Fonts/MainFont.ttf"); false and a log
    // line when it can not be read. Without a font every text lays out empty.
    bool Open(const std::string& path);
    // Opens `path` on first need instead (start-up stays quick).
    void SetPath(std::string path) { m_path = std::move(path); m_tried = false; }
    bool Ok() { EnsureOpen(); return !m_bytes.empty(); }
    // Changes whenever the font changes (layouts made before must be made again).
    std::uint64_t Generation() const { return m_generation; }

    // Glyph textures belong to one SDL renderer; switching drops the cache.
    void SetRenderer(SDL_Renderer* r);

    // Lays out `text` (UTF-8) for a box `boxWidth` x `boxHeight` canvas px at `scale`
    // device px per canvas px.
    TextLayout Layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight, float scale);

    // Words that line breaking keeps on one line where it can (names); every layout
    // made afterwards honours them (labels lay out again).
    void SetKeepTogether(const std::vector<std::string>& words);
    const std::vector<std::u32string>& KeepTogether() const { return m_keepTogether; }

    // Does the font have a glyph for this character?
    bool HasGlyph(char32_t c);
    // The glyph's texture for the current renderer (made on first use): white for tinting,
    // or already in colour `rgb` (0xRRGGBB) where tinting is slow (software back ends).
    SDL_Texture* Texture(const GlyphRef& g);
    SDL_Texture* Texture(const GlyphRef& g, std::uint32_t rgb);
    // Pixel height of one line at this device pixel size.
    int LineSkip(int pixelSize, bool bold);

    // How many glyphs were rasterised since the start (benchmarks, tests).
    std::uint64_t GlyphRasterizations() const { return m_rasterized; }
    std::size_t CachedGlyphs() const { return m_glyphs.size(); }

private:
    TTF_Font* FontAt(int pixelSize, bool bold);
    const GlyphRef* Glyph(int pixelSize, bool bold, char32_t c);
    void DropTextures();
    void EnsureOpen();

    std::string m_bytes, m_path;
    std::vector<std::u32string> m_keepTogether;
    bool m_tried = false;
    std::uint64_t m_generation = 1;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<std::uint64_t, GlyphRef> m_glyphs;
    struct ColorKey {
        const GlyphRef* glyph;
        std::uint32_t rgb;
        bool operator==(const ColorKey&) const = default;
    };
    struct ColorKeyHash {
        std::size_t operator()(const ColorKey& k) const {
            return std::hash<const void*>()(k.glyph) ^ (static_cast<std::size_t>(k.rgb) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<ColorKey, SDL_Texture*, ColorKeyHash> m_colored;
    SDL_Renderer* m_renderer = nullptr;
    std::uint64_t m_rasterized = 0;
    std::uint64_t m_version = 0;
};

} // namespace hs
