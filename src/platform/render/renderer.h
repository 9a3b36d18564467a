#pragma once
// The renderer service: one set of drawing code, two back ends.
//
//  - Window: the SdlWindow's SDL_Renderer. The 1080 x 1920 design canvas is scaled to
//    the drawable size (high-DPI pixels), letterboxed and centred. A frame whose draw
//    list hashes the same as the last presented one is not drawn again (idle screens
//    cost next to nothing).
//  - Offscreen (headless runs, tests, benchmarks): a software renderer over an
//    SDL_Surface (no video driver needed), `offscreenWidth` x `offscreenHeight` pixels.
//    It draws in the render phase only when `drawEveryFrame` is set, and always when a
//    test asks for pixels (ReadPixel, SaveScreenshot, DrawNow).
//
// What is drawn comes from the scene source: by default the world's sprites through
// the camera (by sortingOrder); InstallUI replaces it with sprites and UI canvases in
// their drawing order. Pictures are "Assets/Res/Img/{name}.png", cached by name; a
// missing picture logs once and draws nothing.
#include "platform/app/engine_services.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/font.h"
#include "platform/render/png_io.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <map>
#include <tuple>
#include <unordered_map>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace hs {

class LineRenderer;
class SpriteRenderer;

struct RendererOptions {
    int offscreenWidth = 540, offscreenHeight = 960;
    bool drawEveryFrame = false;  // headless: draw in every render phase (benchmarks)
    Color clearColor{0, 0, 0, 1}; // letterbox bars and anything not covered
    // Bounded caches: pictures and glyph textures that are not on the screen go once
    // all of them hold more than this (they are made again when next drawn).
    std::size_t pictureCacheBytes = std::size_t{24} << 20;
    std::size_t glyphCacheBytes = std::size_t{4} << 20;
};

struct TextureInfo {
    SDL_Texture* texture = nullptr;  // null: missing
    int width = 0, height = 0;       // pixels
    explicit operator bool() const { return texture != nullptr; }
};

class Renderer : public Service {
public:
    Renderer(EngineServices& engine, RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The main camera (world <-> canvas).
    Camera camera;

    const RendererOptions& Options() const { return m_options; }
    bool Windowed() const { return m_windowed; }
    bool Ok() const { return m_sdl != nullptr; }

    // Device pixels per canvas pixel, and where the canvas starts (letterbox), in
    // device pixels.
    float Scale() const { return m_scale; }
    Vec2 Offset() const { return m_offset; }
    int PixelWidth() const { return m_pixelW; }
    int PixelHeight() const { return m_pixelH; }

    // Picture by sprite name ("hero" -> "Assets/Res/Img/hero.png") or by asset path
    // ("Assets/Res/Img/hero.png"). Loaded on first use and kept; a failure logs
    // "Picture '{0}' can not be loaded: {1}" once and answers an empty info.
    TextureInfo Texture(const std::string& spriteOrPath);
    // The same, but only if already loaded (no file access).
    TextureInfo CachedTexture(const std::string& spriteOrPath) const;
    // Starts decoding these pictures on worker threads now, at the size a window of the
    // default size keeps them, so the first frame finds them ready (start-up: the window
    // and the display connection take about as long). Texture() takes the result.
    void Prefetch(const std::vector<std::string>& spritesOrPaths);
    // Drops a cached picture (it is loaded again on next use).
    void Forget(const std::string& spriteOrPath);
    static std::string AssetPathOf(const std::string& spriteOrPath);

    FontLibrary& Fonts() { return m_fonts; }
    // Bytes held by cached pictures (at the size they are kept).
    std::size_t PictureBytes() const;
    std::uint64_t GlyphRasterizations() const { return m_fonts.GlyphRasterizations(); }

    // What a frame draws. The source appends commands in back-to-front order.
    using SceneSource = std::function<void(DrawList&)>;
    void SetSceneSource(SceneSource source) { m_source = std::move(source); }
    // Draws the world's sprites and lines through the camera into `list` (the default source).
    void DrawSprites(DrawList& list);
    void AppendSprite(DrawList& list, const SpriteRenderer& s);
    void AppendLine(DrawList& list, const LineRenderer& l);

    // Builds the frame and draws it now (presenting it in a window).
    void DrawNow();
    // The render-phase step.
    void RenderPhase();
    // Frames actually drawn and frames skipped as unchanged (window back end).
    std::uint64_t DrawnFrames() const { return m_drawn; }
    std::uint64_t SkippedFrames() const { return m_skipped; }
    // Frames skipped since the screen last changed (a window loop may wait longer while
    // this grows: nothing on screen is moving).
    std::uint64_t UnchangedFrames() const { return m_unchanged; }
    const DrawList& LastDrawList() const { return m_list; }

    // The colour of a canvas pixel (origin top-left, y down) of the current screen;
    // draws first when the screen changed. Black when nothing can be read.
    Color ReadPixel(float canvasX, float canvasY);
    // Writes the current screen as a PNG; false (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);

    // Canvas px (top-left, y down) to device px, and back.
    Vec2 CanvasToDevice(Vec2 c) const { return {m_offset.x + c.x * m_scale, m_offset.y + c.y * m_scale}; }
    Vec2 DeviceToCanvas(Vec2 d) const { return {(d.x - m_offset.x) / m_scale, (d.y - m_offset.y) / m_scale}; }

private:
    bool EnsureBackEnd();
    void UpdateViewport();
    void Build();
    void Execute();
    void DrawRoundRect(const DrawCmd& c);
    void DrawText(const DrawCmd& c);
    void DrawLine(const DrawCmd& c);
    SDL_Texture* CornerTexture(int radius, int inner, Color color);
    void DropTextures();

    EngineServices& m_engine;
    RendererOptions m_options;
    SDL_Renderer* m_sdl = nullptr;
    SDL_Surface* m_surface = nullptr;  // offscreen target
    bool m_windowed = false;
    bool m_ownsSdl = false;
    float m_scale = 0.5f;
    Vec2 m_offset{};
    int m_pixelW = 0, m_pixelH = 0;

    struct CachedPicture {
        TextureInfo info;
        bool failed = false;
        std::uint64_t lastUsed = 0;  // frame it was last asked for
        std::size_t bytes = 0;
    };
    void TrimPictures();
    struct Decoded {
        SDL_Surface* surface = nullptr;
        PngInfo info;
        std::string error;
    };
    struct Prefetched {
        float scale = 1;
        std::future<Decoded> result;
    };
    std::unordered_map<std::string, Prefetched> m_prefetch;
    // How a texture is stored: software back ends keep pictures at screen resolution
    // (scale < 1) and draw fully opaque ones without blending.
    struct TextureTraits {
        float scale = 1;   // texture px per picture px
        bool opaque = false;
        std::uint64_t loadedFrame = 0;  // the frame it was loaded in
    };
    std::unordered_map<std::string, CachedPicture> m_textures;
    std::unordered_map<SDL_Texture*, TextureTraits> m_traits;
    // Software back ends: translucent fills as ready-made tiles (the blended fill loop is slow).
    struct FillTile {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, FillTile> m_fillTiles;
    void FillDevice(int x, int y, int w, int h, Color c);
    // Software back ends: pictures drawn at a size other than their own, kept as scaled
    // copies once the same size is asked for twice (scaled blending is the slow path).
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        int sightings = 0;
    };
    std::map<std::tuple<SDL_Texture*, int, int, int, int, int, int>, ScaledCopy> m_scaled;
    SDL_Texture* Scaled(SDL_Texture* tex, const SDL_Rect* src, int w, int h);
    void SweepFillTiles();
    bool m_software = true;
    struct Corner {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::tuple<int, int, std::uint32_t>, Corner> m_corners;
    FontLibrary m_fonts;

    SceneSource m_source;
    DrawList m_list;
    std::uint64_t m_lastHash = 0;
    bool m_haveLast = false;
    std::uint64_t m_drawn = 0, m_skipped = 0, m_unchanged = 0;
    bool m_rough = false;  // the last frame drew a picture scaled coarsely (no smooth copy yet)
    bool m_roughRedrawn = false;
    static constexpr std::uint64_t kSettleFrames = 30;
    std::vector<Rect> m_clips;
};

// Adds the Renderer service, its render phase, and registers the render component
// types ("SpriteRenderer", "LineRenderer") with the world. Answers the renderer.
Renderer* InstallRender(EngineServices& engine, RendererOptions options = {});

} // namespace hs
