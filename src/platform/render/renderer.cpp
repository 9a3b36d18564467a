/*
 * Draws the world and whatever else fills the draw list with SDL's 2D renderer, into the window
 * or, headless, into an offscreen surface. Build fills m_list in canvas pixels, and Execute
 * converts it to device pixels and draws it; EnsureBackEnd must succeed before either. RenderPhase
 * compares the list's hash with the last one drawn and skips an unchanged screen. Pictures, scaled
 * copies, corners and colour tiles are cached and stamped with m_drawn + 1, the number of the
 * frame being made, so m_drawn may rise only after Execute has trimmed them. The software back end
 * has its own paths around slow tinting, blending and scaling.
 */
#include "platform/render/renderer.h"

#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/png_io.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resource_loader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hs {

namespace {
// Clamps before rounding, so colours outside 0..1 do not wrap around; 0.5 gives 127.5 and so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Visits parents before their children, persistent objects before those of the scenes. An inactive
// or destroyed object hides its whole subtree. DrawSprites relies on this order for objects of
// equal sortingOrder.
void ForEachObject(World& world, const std::function<void(GameObject&)>& fn) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.ActiveSelf() || o.IsDestroyed()) return;
        fn(o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    for (auto& r : world.Persistent().Roots()) walk(*r);
    for (Scene* s : world.Scenes())
        for (auto& r : s->Roots()) walk(*r);
}

// Accepts only relative names with forward slashes. A name such as "../x" has become
// "Assets/Res/Img/../x.png" by the time it gets here and is refused for its "..".
bool SafeAssetName(const std::string& s) {
    if (s.empty() || s.find("..") != std::string::npos || s.find('\\') != std::string::npos) return false;
    return s[0] != '/' && s.find(':') == std::string::npos;
}
} // namespace

// No SDL object is made yet; EnsureBackEnd does that on first need. The size limits keep the
// offscreen surface at least one pixel wide and high.
Renderer::Renderer(EngineServices& engine, RendererOptions options) : m_engine(engine), m_options(options) {
    m_options.offscreenWidth = std::clamp(m_options.offscreenWidth, 1, 8192);
    m_options.offscreenHeight = std::clamp(m_options.offscreenHeight, 1, 8192);
    m_fonts.SetPath(engine.resources->PathOf("Assets/Res/Fonts/MainFont.ttf"));
    // The default content of a frame: Build calls m_source to fill the list.
    m_source = [this](DrawList& l) { DrawSprites(l); };
}

// The order matters: decoding threads are waited for and their unused surfaces freed, then
// textures go before the renderer that made them, and the surface goes after the software renderer
// that draws into it. A window's renderer is not destroyed here.
Renderer::~Renderer() {
    for (auto& [name, p] : m_prefetch)
        if (Decoded d = p.result.get(); d.surface) SDL_FreeSurface(d.surface);
    m_prefetch.clear();
    DropTextures();
    m_fonts.SetRenderer(nullptr);
    if (m_ownsSdl && m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}

// Textures belong to one SDL renderer, so all the caches go together. Entries of failed pictures
// go too, which lets them be tried again. Prefetched surfaces stay, being independent of a
// renderer.
void Renderer::DropTextures() {
    for (auto& [name, t] : m_textures)
        if (t.info.texture) SDL_DestroyTexture(t.info.texture);
    m_textures.clear();
    for (auto& [k, t] : m_corners)
        if (t.texture) SDL_DestroyTexture(t.texture);
    m_corners.clear();
    for (auto& [k, t] : m_fillTiles)
        if (t.texture) SDL_DestroyTexture(t.texture);
    m_fillTiles.clear();
    for (auto& [k, t] : m_scaled)
        if (t.texture) SDL_DestroyTexture(t.texture);
    m_scaled.clear();
    // Keyed by texture address, which SDL may hand out again: an old entry would give a new
    // texture the wrong scale or opacity.
    m_traits.clear();
    // Makes the next RenderPhase draw even if the list hashes the same.
    m_haveLast = false;
}

// Called at the start of every drawing entry point. It picks up a window renderer that was
// replaced since the last frame and refreshes the viewport each time, as the window may have been
// resized. False means nothing can be drawn now; a later call tries again.
bool Renderer::EnsureBackEnd() {
    if (!m_engine.Headless()) {
        SdlWindow* win = m_engine.Get<SdlWindow>();
        if (!win || !win->renderer) return false;
        if (m_sdl != win->renderer) {
            DropTextures();
            if (m_ownsSdl && m_sdl) SDL_DestroyRenderer(m_sdl);
            if (m_surface) { SDL_FreeSurface(m_surface); m_surface = nullptr; }
            m_sdl = win->renderer;
            m_ownsSdl = false;
            m_windowed = true;
            SDL_RendererInfo info{};
            // If SDL can not describe the renderer, it is treated as a software one.
            m_software = SDL_GetRendererInfo(m_sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            m_fonts.SetRenderer(m_sdl);
        }
        UpdateViewport();
        return true;
    }
    if (!m_sdl) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_options.offscreenWidth, m_options.offscreenHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface) {
            Log::Error("Can not make the offscreen picture: {0}", SDL_GetError());
            return false;
        }
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sdl) {
            Log::Error("Can not make the offscreen renderer: {0}", SDL_GetError());
            // Both members return to null, so the next call starts from the beginning.
            SDL_FreeSurface(m_surface);
            m_surface = nullptr;
            return false;
        }
        m_ownsSdl = true;
        m_windowed = false;
        m_software = true;
        m_fonts.SetRenderer(m_sdl);
    }
    UpdateViewport();
    return true;
}

// Fits the canvas into the output with one scale for both axes and centres it. An output as high
// as the canvas and twice as wide gets scale 1 and a bar of half a canvas width on either side.
// The offset is floored so the canvas starts on a whole pixel.
void Renderer::UpdateViewport() {
    int w = 0, h = 0;
    if (m_windowed) {
        SDL_GetRendererOutputSize(m_sdl, &w, &h);
    } else if (m_surface) {
        w = m_surface->w;
        h = m_surface->h;
    }
    // An output without a size falls back to the configured one, which keeps the scale above zero.
    if (w <= 0 || h <= 0) { w = m_options.offscreenWidth; h = m_options.offscreenHeight; }
    m_pixelW = w;
    m_pixelH = h;
    m_scale = std::min(w / Camera::CanvasWidth, h / Camera::CanvasHeight);
    m_offset = {std::floor((w - Camera::CanvasWidth * m_scale) / 2), std::floor((h - Camera::CanvasHeight * m_scale) / 2)};
}

// A name starting with "Assets/" is a full path with its extension; any other is short for a
// picture: "ui/ok" becomes "Assets/Res/Img/ui/ok.png".
std::string Renderer::AssetPathOf(const std::string& s) {
    if (s.rfind("Assets/", 0) == 0) return s;
    return "Assets/Res/Img/" + s + ".png";
}

// Starts decoding ahead; Texture collects the result under the same name. Only surfaces are made
// here, since creating textures needs the SDL renderer. The scale is a guess: when it turns out
// different from what Texture wants, the result is thrown away.
void Renderer::Prefetch(const std::vector<std::string>& names) {
    // A window of the default size on the software path keeps pictures at this scale.
    const float scale = std::min(1.0f, std::min(m_options.offscreenWidth / Camera::CanvasWidth, m_options.offscreenHeight / Camera::CanvasHeight));
    for (const std::string& s : names) {
        const std::string asset = AssetPathOf(s);
        // A name already being decoded or already in the cache, even as a failure, is not started
        // again.
        if (!SafeAssetName(asset) || m_prefetch.count(s) || m_textures.count(s)) continue;
        const std::string path = m_engine.resources->PathOf(asset);
#ifdef __EMSCRIPTEN__
        // The page has no threads: decoded when first drawn, as without a prefetch.
        constexpr auto launch = std::launch::deferred;
#else
        constexpr auto launch = std::launch::async;
#endif
        // Path and scale are captured by value, so the thread touches neither the Renderer nor its
        // maps.
        m_prefetch[s] = {scale, std::async(launch, [path, scale] {
                             Decoded d;
                             d.surface = LoadPng(path, scale, d.info, d.error);
                             return d;
                         })};
    }
}

// Looks without loading and without marking the picture as used; empty when it is unknown or
// failed.
TextureInfo Renderer::CachedTexture(const std::string& s) const {
    auto it = m_textures.find(s);
    return it == m_textures.end() ? TextureInfo{} : it->second.info;
}

// Everything keyed by the texture's address goes with it: its scaled copies and its traits.
// Otherwise a later texture at the same address would pick them up.
void Renderer::Forget(const std::string& s) {
    auto it = m_textures.find(s);
    if (it == m_textures.end()) return;
    if (SDL_Texture* t = it->second.info.texture) {
        for (auto s = m_scaled.begin(); s != m_scaled.end();) {
            if (std::get<0>(s->first) == t) {
                if (s->second.texture) SDL_DestroyTexture(s->second.texture);
                s = m_scaled.erase(s);
            } else {
                ++s;
            }
        }
        m_traits.erase(t);
        SDL_DestroyTexture(t);
    }
    m_textures.erase(it);
}

// Loads on first use. The returned size is that of the file, even when fewer pixels are kept, so
// source rectangles do not depend on the screen. A failed picture stays in the map with an empty
// info: it is logged once and not read again every frame.
TextureInfo Renderer::Texture(const std::string& s) {
    if (s.empty()) return {};
    if (auto it = m_textures.find(s); it != m_textures.end()) {
        it->second.lastUsed = m_drawn + 1;
        return it->second.info;
    }
    // Checked before the entry is created, so a missing renderer is not remembered as a failed
    // picture.
    if (!m_sdl && !EnsureBackEnd()) return {};  // no renderer yet: try again later
    CachedPicture& pic = m_textures[s];
    const std::string asset = AssetPathOf(s);
    if (!SafeAssetName(asset)) {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, "not a picture name");
        return {};
    }
    const std::string path = m_engine.resources->PathOf(asset);
    // A software back end scales on every draw, and smooth scaling is slow there: the
    // picture is kept at screen resolution, scaled smoothly while it is decoded.
    const float keep = m_software && m_scale < 0.99f ? m_scale : 1.0f;
    PngInfo png;
    std::string error;
    SDL_Surface* upload = nullptr;
    if (auto it = m_prefetch.find(s); it != m_prefetch.end()) {
        // Waits if the decoding is still running. The future can be read only once, so the entry
        // is erased either way.
        Decoded d = it->second.result.get();
        const bool fits = std::fabs(it->second.scale - keep) < 1e-4f;
        m_prefetch.erase(it);
        if (fits) {
            upload = d.surface;
            png = d.info;
            error = d.error;
        } else if (d.surface) {
            SDL_FreeSurface(d.surface);  // made for another size: decode again below
        }
    }
    // Also reached when the prefetch itself failed: the file is tried once more, and this attempt
    // supplies the error.
    if (!upload) upload = LoadPng(path, keep, png, error);
    if (!upload) {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, error);
        return {};
    }
    TextureTraits traits;
    traits.opaque = png.opaque;  // fully opaque pictures (backgrounds) draw without blending
    // Turns file pixels into stored pixels: with 540 of 1080 columns kept it is 0.5, and Execute
    // maps a source x of 200 to 100.
    traits.scale = static_cast<float>(upload->w) / static_cast<float>(png.width);
    traits.loadedFrame = m_drawn + 1;
    SDL_Texture* tex = nullptr;
    if (m_software && upload->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Streaming, so its pixels can be read back for scaled copies.
        tex = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, upload->w, upload->h);
        if (tex && SDL_UpdateTexture(tex, nullptr, upload->pixels, upload->pitch) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    }
    // The way for hardware, and the fallback when no streaming texture could be made; Scaled can
    // not make copies of a texture from here.
    if (!tex) tex = SDL_CreateTextureFromSurface(m_sdl, upload);
    if (tex) {
        SDL_SetTextureBlendMode(tex, traits.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, m_software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        pic.info = {tex, png.width, png.height};
        // Counts the stored pixels, not the file's; TrimPictures compares the sum with the cache
        // limit.
        pic.bytes = static_cast<std::size_t>(upload->w) * static_cast<std::size_t>(upload->h) * 4;
        pic.lastUsed = m_drawn + 1;
        m_traits[tex] = traits;
    } else {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, SDL_GetError());
    }
    SDL_FreeSurface(upload);
    return pic.info;
}

// Collects the enabled sprites and lines, then sorts by sortingOrder. The sort is stable, so equal
// orders keep the order of the walk: parent 0, child 0 and another object 1 are drawn in just that
// sequence, the child over its parent.
void Renderer::DrawSprites(DrawList& list) {
    struct Item { int order; std::size_t seq; Component* c; };
    std::vector<Item> items;
    std::size_t seq = 0;
    ForEachObject(m_engine.world, [&](GameObject& o) {
        for (auto& c : o.Components()) {
            if (!c->Enabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) items.push_back({s->sortingOrder, seq++, s});
            else if (auto* l = dynamic_cast<LineRenderer*>(c.get())) items.push_back({l->sortingOrder, seq++, l});
        }
    });
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& it : items) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(it.c)) AppendSprite(list, *s);
        else if (auto* l = dynamic_cast<LineRenderer*>(it.c)) AppendLine(list, *l);
    }
}

// Leaves before the lookup when there is nothing to see, so an invisible sprite does not load its
// picture.
void Renderer::AppendSprite(DrawList& list, const SpriteRenderer& s) {
    if (s.sprite.empty() || s.color.a <= 0) return;
    TextureInfo t = Texture(s.sprite);
    if (!t) return;
    const GameObject& o = s.gameObject();
    const Vec2 sc = o.LossyScale();
    const float ppu = camera.PixelsPerUnit();
    // A negative scale changes only the sign, which is dropped: size 1 at scale -2 is drawn 2
    // units wide and not mirrored.
    const float w = std::fabs(s.size.x * sc.x) * ppu, h = std::fabs(s.size.y * sc.y) * ppu;
    const Vec2 c = camera.WorldToCanvas(o.Position());
    // The object's position is the centre of the sprite, the list wants the top left corner. The
    // empty source rectangle means the whole picture.
    list.Texture(t.texture, {}, {c.x - w / 2, c.y - h / 2, w, h}, s.color);
}

void Renderer::AppendLine(DrawList& list, const LineRenderer& l) {
    std::vector<Vec2> pts = l.WorldPoints();
    for (Vec2& p : pts) p = camera.WorldToCanvas(p);
    list.Line(std::move(pts), (l.startWidth + l.endWidth) / 2 * camera.PixelsPerUnit(), l.color);
}

// Only fills the list; nothing is drawn. RenderPhase can therefore hash the result and decide
// whether drawing is needed.
void Renderer::Build() {
    m_list.Clear();
    if (m_source) m_source(m_list);
}

// Plays the list from front to back, later commands covering earlier ones. It expects a back end
// and a built list, and does not present. Callers raise m_drawn afterwards, since the cache
// trimming at the end still counts this frame as m_drawn + 1.
void Renderer::Execute() {
    m_rough = false;
    m_fonts.BeginFrame();
    m_clips.clear();
    const SDL_Color cc{Byte(m_options.clearColor.r), Byte(m_options.clearColor.g), Byte(m_options.clearColor.b), 255};
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, cc.r, cc.g, cc.b, cc.a);
    SDL_RenderClear(m_sdl);
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    // Nothing spills into the letterbox bars.
    const Rect canvas{m_offset.x, m_offset.y, std::round(Camera::CanvasWidth * m_scale), std::round(Camera::CanvasHeight * m_scale)};
    // The bottom of the clip stack; PopClip does not remove it, so m_clips.back() is always valid.
    m_clips.push_back(canvas);
    auto applyClip = [&] {
        const Rect& r = m_clips.back();
        SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.w)),
                    static_cast<int>(std::ceil(r.h))};
        // An empty clip is passed as an empty rectangle, because a null pointer would switch
        // clipping off.
        if (sr.w <= 0 || sr.h <= 0) sr = {0, 0, 0, 0};
        SDL_RenderSetClipRect(m_sdl, &sr);
    };
    applyClip();
    for (const DrawCmd& c : m_list.Commands()) {
        switch (c.kind) {
        case DrawCmd::Kind::Texture: {
            TextureTraits tr;
            if (auto it = m_traits.find(c.texture); it != m_traits.end()) tr = it->second;
            // Whole device pixels, so a picture kept at screen size copies without scaling.
            const Vec2 p0 = CanvasToDevice({c.dst.x, c.dst.y});
            const Vec2 p1 = CanvasToDevice({c.dst.x + c.dst.w, c.dst.y + c.dst.h});
            // The edges are rounded, not the width, so neighbours share an edge: one picture from
            // 10.4 to 20.6 covers 10 to 21, and the next one starting at 20.6 begins at 21 without
            // gap or overlap.
            const SDL_Rect d{static_cast<int>(std::lround(p0.x)), static_cast<int>(std::lround(p0.y)),
                             static_cast<int>(std::lround(p1.x) - std::lround(p0.x)),
                             static_cast<int>(std::lround(p1.y) - std::lround(p0.y))};
            if (d.w <= 0 || d.h <= 0) break;
            const Uint8 a = Byte(c.color.a);
            // Colour and alpha are state of the texture, which other commands share, so they are
            // set before each copy.
            SDL_SetTextureColorMod(c.texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
            SDL_SetTextureAlphaMod(c.texture, a);
            // An opaque picture can skip blending only at full alpha; while it fades it has to
            // blend.
            SDL_SetTextureBlendMode(c.texture, tr.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect sr{};
            const bool part = c.src.w > 0 && c.src.h > 0;
            if (part)
                sr = {static_cast<int>(std::lround(c.src.x * tr.scale)), static_cast<int>(std::lround(c.src.y * tr.scale)),
                      std::max(1, static_cast<int>(std::lround(c.src.w * tr.scale))),
                      std::max(1, static_cast<int>(std::lround(c.src.h * tr.scale)))};
            if (m_software) {
                int tw = 0, th = 0;
                SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
                // Compares stored pixels with target pixels: equal sizes copy straight, without a
                // scaled copy.
                const bool sameSize = part ? (sr.w == d.w && sr.h == d.h) : (tw == d.w && th == d.h);
                if (!sameSize) {
                    if (SDL_Texture* copy = Scaled(c.texture, part ? &sr : nullptr, d.w, d.h)) {
                        SDL_SetTextureColorMod(copy, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
                        SDL_SetTextureAlphaMod(copy, a);
                        SDL_SetTextureBlendMode(copy, tr.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                        SDL_RenderCopy(m_sdl, copy, nullptr, &d);
                        break;
                    }
                    m_rough = true;  // drawn coarsely this once: a still screen is drawn again smooth
                }
            }
            SDL_RenderCopy(m_sdl, c.texture, part ? &sr : nullptr, &d);
            break;
        }
        case DrawCmd::Kind::Fill: {
            const Vec2 p0 = CanvasToDevice({c.dst.x, c.dst.y});
            const Vec2 p1 = CanvasToDevice({c.dst.x + c.dst.w, c.dst.y + c.dst.h});
            const int x0 = static_cast<int>(std::lround(p0.x)), y0 = static_cast<int>(std::lround(p0.y));
            FillDevice(x0, y0, static_cast<int>(std::lround(p1.x)) - x0, static_cast<int>(std::lround(p1.y)) - y0, c.color);
            break;
        }
        case DrawCmd::Kind::RoundRect: DrawRoundRect(c); break;
        case DrawCmd::Kind::Text: DrawText(c); break;
        case DrawCmd::Kind::Line: DrawLine(c); break;
        case DrawCmd::Kind::PushClip: {
            const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
            // A reference into m_clips: its values have to be read before push_back, which may
            // move the storage.
            const Rect& top = m_clips.back();
            const float x0 = std::max(top.x, p.x), y0 = std::max(top.y, p.y);
            const float x1 = std::min(top.x + top.w, p.x + c.dst.w * m_scale), y1 = std::min(top.y + top.h, p.y + c.dst.h * m_scale);
            // The new clip is cut with the one around it, so nesting can only shrink it: 80 to 150
            // inside 0 to 100 leaves 80 to 100. Rectangles that do not meet give a size of zero,
            // not a negative one.
            m_clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
            applyClip();
            break;
        }
        case DrawCmd::Kind::PopClip:
            // A PopClip too many leaves the canvas clip in place.
            if (m_clips.size() > 1) m_clips.pop_back();
            applyClip();
            break;
        }
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
    // Trimming waits until the list is played, because its commands hold bare texture pointers.
    SweepFillTiles();
    m_fonts.Trim(m_options.glyphCacheBytes);
    TrimPictures();
}

std::size_t Renderer::PictureBytes() const {
    std::size_t n = 0;
    for (const auto& [name, p] : m_textures) n += p.bytes;
    return n;
}

// With a limit of 100 and pictures of 40 (frame 3), 50 (frame 5) and 60 (this frame), the first
// two are dropped and 60 remain. Pictures of the current frame stay even if they alone exceed the
// limit.
void Renderer::TrimPictures() {
    std::size_t total = PictureBytes();
    if (total <= m_options.pictureCacheBytes) return;
    // Oldest first, never one on the screen just drawn.
    std::vector<std::pair<std::uint64_t, std::string>> old;
    const std::uint64_t frame = m_drawn + 1;
    for (const auto& [name, p] : m_textures)
        if (p.info.texture && p.lastUsed != frame) old.emplace_back(p.lastUsed, name);
    std::sort(old.begin(), old.end());
    for (const auto& [used, name] : old) {
        if (total <= m_options.pictureCacheBytes) break;
        // Read before Forget, which erases the entry.
        total -= m_textures[name].bytes;
        Forget(name);
    }
}

// Takes device pixels. Empty sizes and zero alpha are ignored, which lets DrawRoundRect pass
// strips that have shrunk to nothing.
void Renderer::FillDevice(int x, int y, int w, int h, Color c) {
    if (w <= 0 || h <= 0) return;
    const Uint8 a = Byte(c.a);
    if (a == 0) return;
    if (a == 255 || !m_software) {
        SDL_SetRenderDrawBlendMode(m_sdl, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_sdl, Byte(c.r), Byte(c.g), Byte(c.b), a);
        const SDL_Rect r{x, y, w, h};
        SDL_RenderFillRect(m_sdl, &r);
        // Back to the blend mode set at the start of Execute.
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
        return;
    }
    // The software blended fill runs a slow loop per pixel; a tile of the colour blends
    // through the fast copy instead.
    const Uint32 argb = (Uint32{a} << 24) | (Uint32{Byte(c.r)} << 16) | (Uint32{Byte(c.g)} << 8) | Byte(c.b);
    // Width, height and colour share one 64-bit key: 16 + 16 + 32 bits. The position is left out,
    // so a panel that only moves keeps its tile.
    const std::uint64_t key = (static_cast<std::uint64_t>(w & 0xFFFF) << 48) | (static_cast<std::uint64_t>(h & 0xFFFF) << 32) | argb;
    FillTile& t = m_fillTiles[key];
    if (!t.texture) {
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FillRect(s, nullptr, argb);
            t.texture = SDL_CreateTextureFromSurface(m_sdl, s);
            if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
    }
    t.lastUsed = m_drawn + 1;
    const SDL_Rect r{x, y, w, h};
    if (t.texture) SDL_RenderCopy(m_sdl, t.texture, nullptr, &r);
}

// Gives a smoothly scaled copy of exactly w x h, or null when the caller should draw the texture
// directly. Execute calls it only for software back ends. The entry is created at the first
// request, before any copy exists, to count how often the size is seen.
SDL_Texture* Renderer::Scaled(SDL_Texture* tex, const SDL_Rect* src, int w, int h) {
    if (w > 4096 || h > 4096) return nullptr;
    // Source coordinates of -1 stand for the whole picture.
    const auto key = src ? std::make_tuple(tex, src->x, src->y, src->w, src->h, w, h) : std::make_tuple(tex, -1, -1, -1, -1, w, h);
    ScaledCopy& sc = m_scaled[key];
    const std::uint64_t frame = m_drawn + 1;
    if (sc.texture) {
        sc.lastUsed = frame;
        return sc.texture;
    }
    // A size seen in one frame only (an animation) is not worth a copy.
    if (sc.lastUsed + 1 != frame && sc.lastUsed != frame) sc.sightings = 0;
    sc.lastUsed = frame;
    // A picture loaded in this very frame is not moving yet: its first drawing is smooth.
    const auto tr = m_traits.find(tex);
    const bool fresh = tr != m_traits.end() && tr->second.loadedFrame == frame;
    // Asked for in frames 10 and 11, the size gets its copy in 11; asked for in 10 and 12, the
    // count starts again and there is none. Two requests within one frame count as two.
    if (++sc.sightings < 2 && !fresh) return nullptr;
    void* pixels = nullptr;
    int pitch = 0, tw = 0, th = 0;
    Uint32 format = 0;
    int access = 0;
    SDL_QueryTexture(tex, &format, &access, &tw, &th);
    // Only the streaming textures made in Texture can be locked; others stay without a copy.
    if (format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING) return nullptr;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return nullptr;
    // Wraps the locked pixels without copying them, so it is used and freed before the texture is
    // unlocked.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, tw, th, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to && SDL_SoftStretchLinear(from, src, to, nullptr) == 0) {
        sc.texture = SDL_CreateTextureFromSurface(m_sdl, to);
    }
    if (to) SDL_FreeSurface(to);
    if (from) SDL_FreeSurface(from);
    SDL_UnlockTexture(tex);
    return sc.texture;
}

// Cleans three caches by the same rule: an entry goes when unused for too long (60, 120 or 30
// frames), or while the cache is over its limit. The size is tested again after each erase, so of
// 130 recent scaled copies the first two in map order go, whatever their age, and 128 stay.
void Renderer::SweepFillTiles() {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (m_drawn + 1 - it->second.lastUsed > 60 || m_scaled.size() > 128) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
    const std::uint64_t frame = m_drawn + 1;
    for (auto it = m_corners.begin(); it != m_corners.end();) {
        if (frame - it->second.lastUsed > 120 || m_corners.size() > 512) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_corners.erase(it);
        } else {
            ++it;
        }
    }
    // Tiles of fades and moving panels are made once per frame; keep only recent ones.
    const std::uint64_t now = m_drawn + 1;
    for (auto it = m_fillTiles.begin(); it != m_fillTiles.end();) {
        if (now - it->second.lastUsed > 30 || m_fillTiles.size() > 256) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_fillTiles.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the top left corner only; DrawRoundRect mirrors it for the others. `inner` 0 gives a solid
// quarter, a larger value a ring. The cache keeps the texture, so callers must not destroy it.
// Null when SDL can not make it; the next call tries again.
SDL_Texture* Renderer::CornerTexture(int radius, int inner, Color color) {
    // Baked in their colour: tinting a texture is the slow path of the software renderer.
    const Uint32 argb = (Uint32{Byte(color.a)} << 24) | (Uint32{Byte(color.r)} << 16) | (Uint32{Byte(color.g)} << 8) | Byte(color.b);
    Corner& corner = m_corners[{radius, inner, argb}];
    corner.lastUsed = m_drawn + 1;
    if (corner.texture) return corner.texture;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Top-left quarter of a disc (or ring) centred at (radius, radius), 4x4 samples a pixel.
    auto* px = static_cast<Uint32*>(s->pixels);
    const float R = static_cast<float>(radius), I = static_cast<float>(inner);
    const Uint32 alpha = argb >> 24, rgb = argb & 0x00FFFFFFu;
    for (int y = 0; y < radius; ++y)
        for (int x = 0; x < radius; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float dx = R - (x + (sx + 0.5f) / 4), dy = R - (y + (sy + 0.5f) / 4);
                    const float d2 = dx * dx + dy * dy;
                    if (d2 <= R * R && (inner <= 0 || d2 >= I * I)) ++hits;
                }
            // The share of samples inside sets the alpha: at radius 1, 13 of the 16 lie in the
            // disc, so alpha 255 becomes 13 * 255 / 16 = 207.
            const Uint32 a = static_cast<Uint32>(hits) * alpha / 16;
            // The pitch is in bytes, the pointer steps in 4-byte pixels.
            px[y * (s->pitch / 4) + x] = (a << 24) | rgb;
        }
    corner.texture = SDL_CreateTextureFromSurface(m_sdl, s);
    if (corner.texture) SDL_SetTextureBlendMode(corner.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    return corner.texture;
}

// Draws the body first and the border over it, each from corner textures and plain fills in whole
// device pixels.
void Renderer::DrawRoundRect(const DrawCmd& c) {
    const Vec2 p0 = CanvasToDevice({c.dst.x, c.dst.y});
    const Vec2 p1 = CanvasToDevice({c.dst.x + c.dst.w, c.dst.y + c.dst.h});
    const int x = static_cast<int>(std::lround(p0.x)), y = static_cast<int>(std::lround(p0.y));
    const int w = static_cast<int>(std::lround(p1.x)) - x, h = static_cast<int>(std::lround(p1.y)) - y;
    if (w <= 0 || h <= 0) return;
    int R = static_cast<int>(std::lround(c.radius * m_scale));
    // At most half the shorter side: a 100 x 40 box with radius 30 gets 20 and becomes a pill.
    // Larger corners would overlap.
    R = std::clamp(R, 0, std::min(w, h) / 2);
    // A border that was asked for never vanishes: 1 canvas px at scale 0.4 rounds to 0 and is
    // raised to 1.
    int bw = c.borderWidth > 0 ? std::max(1, static_cast<int>(std::lround(c.borderWidth * m_scale))) : 0;
    bw = std::min(bw, std::min(w, h) / 2);
    auto fill = [&](int rx, int ry, int rw, int rh, Color col) { FillDevice(rx, ry, rw, rh, col); };
    auto corners = [&](SDL_Texture* t) {
        if (!t) return;
        const SDL_Rect tl{x, y, R, R}, tr{x + w - R, y, R, R}, bl{x, y + h - R, R, R}, br{x + w - R, y + h - R, R, R};
        SDL_RenderCopyEx(m_sdl, t, nullptr, &tl, 0, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &tr, 0, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &bl, 0, nullptr, SDL_FLIP_VERTICAL);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &br, 0, nullptr, static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL));
    };
    if (c.color.a > 0) {
        if (R > 0) {
            corners(CornerTexture(R, 0, c.color));
            // A middle column of full height, then the two side strips between the corners. The
            // parts do not overlap, so a translucent colour is not blended twice. For a pill (h =
            // 2R) the side strips are empty.
            fill(x + R, y, w - 2 * R, h, c.color);
            fill(x, y + R, R, h - 2 * R, c.color);
            fill(x + w - R, y + R, R, h - 2 * R, c.color);
        } else {
            fill(x, y, w, h, c.color);
        }
    }
    if (bw > 0 && c.borderColor.a > 0) {
        const Color b = c.borderColor;
        // The ring's inner radius is what the border leaves of the outer one; a border as thick as
        // the radius or thicker needs the solid quarter.
        if (R > 0) corners(CornerTexture(R, R > bw ? R - bw : 0, b));
        fill(x + R, y, w - 2 * R, bw, b);
        fill(x + R, y + h - bw, w - 2 * R, bw, b);
        // The sides start below whichever is taller, the corner or the top border, and so do not
        // cover either again.
        fill(x, y + std::max(R, bw), bw, h - 2 * std::max(R, bw), b);
        fill(x + w - bw, y + std::max(R, bw), bw, h - 2 * std::max(R, bw), b);
        if (R > 0 && R < bw) {
            // Border thicker than the radius: fill the inner square corners too.
            fill(x, y + R, bw, bw - R, b);
            fill(x + w - bw, y + R, bw, bw - R, b);
            fill(x, y + h - bw, bw, bw - R, b);
            fill(x + w - bw, y + h - bw, bw, bw - R, b);
        }
    }
}

// The origin is rounded to a whole pixel once, so all glyphs shift together and keep their
// spacing.
void Renderer::DrawText(const DrawCmd& c) {
    const TextLayout& l = *c.layout;
    const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
    const float ox = std::round(p.x), oy = std::round(p.y);
    const Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b), a = Byte(c.color.a);
    // Software back ends tint slowly: glyphs come ready in their colour there.
    const std::uint32_t rgb = m_software ? (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b : 0xFFFFFFu;
    for (const TextLayout::Glyph& gl : l.glyphs) {
        // A negative visibleChars shows everything. Stopping at the first index past the limit
        // relies on glyphs lying in rising order of index.
        if (c.visibleChars >= 0 && gl.index >= c.visibleChars) break;
        SDL_Texture* t = m_fonts.Texture(*gl.glyph, rgb);
        if (!t) continue;
        if (!m_software) SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        // The glyph's w and h are filled when its texture is first made, so they are read after
        // the Texture call.
        const SDL_Rect d{static_cast<int>(ox + gl.x), static_cast<int>(oy + gl.y), gl.glyph->w, gl.glyph->h};
        SDL_RenderCopy(m_sdl, t, nullptr, &d);
    }
}

// Turns every segment into a rectangle of two triangles and sends them all in one call. Fewer than
// two points draw nothing.
void Renderer::DrawLine(const DrawCmd& c) {
    // Half the width in device pixels; the minimum of 0.5 keeps thin lines one pixel wide.
    const float half = std::max(0.5f, c.radius * m_scale);
    const SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    std::vector<SDL_Vertex> v;
    v.reserve(c.points.size() * 6);
    for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
        const Vec2 a = CanvasToDevice(c.points[i]), b = CanvasToDevice(c.points[i + 1]);
        const Vec2 d = (b - a).Normalized();
        // Two equal points have no direction and are skipped.
        if (d == Vec2{}) continue;
        const Vec2 n{-d.y * half, d.x * half};
        // Square caps, so joints show no gaps.
        const Vec2 a0 = a - d * half + n, a1 = a - d * half - n, b0 = b + d * half + n, b1 = b + d * half - n;
        // For a segment from (0, 0) to (10, 0) with half = 2 the corners lie at x -2 and 12 and y
        // -2 and 2. Neighbouring segments overlap at the joint.
        for (Vec2 q : {a0, a1, b0, a1, b1, b0}) v.push_back({{q.x, q.y}, col, {0, 0}});
    }
    if (!v.empty()) SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// Draws whether or not anything changed. The hash is kept, so a following RenderPhase can still
// skip the same screen.
void Renderer::DrawNow() {
    if (!EnsureBackEnd()) return;
    Build();
    Execute();
    m_lastHash = m_list.Hash();
    m_haveLast = true;
    ++m_drawn;
    if (m_windowed) {
        SDL_RenderPresent(m_sdl);
        if (auto* win = m_engine.Get<SdlWindow>()) win->dirty = false;
    }
}

// The step run once per frame. Headless it draws only when drawEveryFrame asks for it; pictures
// are otherwise made on demand by ReadPixel and SaveScreenshot.
void Renderer::RenderPhase() {
    if (!EnsureBackEnd()) return;
    if (!m_windowed) {
        if (m_options.drawEveryFrame) DrawNow();
        return;
    }
    Build();
    const std::uint64_t h = m_list.Hash();
    SdlWindow* win = m_engine.Get<SdlWindow>();
    // A coarse frame is drawn once more (its smooth copies are made then); never twice,
    // so a picture that can have no copy does not keep a still screen drawing.
    const bool same = m_haveLast && h == m_lastHash && !(win && win->dirty);
    // With a coarse frame the sequence is: the changed screen is drawn roughly, the next identical
    // one is drawn again with m_roughRedrawn set, and the third is skipped.
    if (same && !(m_rough && !m_roughRedrawn)) {
        ++m_skipped;
        // A screen that changed lately is probably moving: keep frames coming for half a
        // second before the loop may sleep.
        if (++m_unchanged < kSettleFrames) m_engine.KeepAwake();
        return;
    }
    m_engine.KeepAwake();
    m_roughRedrawn = same;  // this is the one smooth redraw of an unchanged screen
    m_unchanged = 0;
    Execute();
    SDL_RenderPresent(m_sdl);
    m_lastHash = h;
    m_haveLast = true;
    ++m_drawn;
    if (win) win->dirty = false;
}

// Canvas coordinates in, colour in 0..1 out; opaque black when there is no back end or reading
// fails. Points outside the output read its nearest edge pixel.
Color Renderer::ReadPixel(float canvasX, float canvasY) {
    if (!EnsureBackEnd()) return {0, 0, 0, 1};
    Build();
    const std::uint64_t h = m_list.Hash();
    // The offscreen surface keeps its picture and can be read again while the list is unchanged. A
    // window's back buffer is undefined after a present, so there the frame is drawn anew.
    if (m_windowed || !m_haveLast || h != m_lastHash) {
        Execute();
        m_lastHash = h;
        // In a window this frame was drawn but not presented, so RenderPhase must not take it for
        // what the screen shows.
        m_haveLast = !m_windowed;
        ++m_drawn;
    }
    const Vec2 d = CanvasToDevice({canvasX, canvasY});
    const SDL_Rect r{std::clamp(static_cast<int>(d.x), 0, m_pixelW - 1), std::clamp(static_cast<int>(d.y), 0, m_pixelH - 1), 1, 1};
    Uint32 px = 0;
    if (SDL_RenderReadPixels(m_sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return {0, 0, 0, 1};
    return {((px >> 16) & 0xff) / 255.0f, ((px >> 8) & 0xff) / 255.0f, (px & 0xff) / 255.0f, ((px >> 24) & 0xff) / 255.0f};
}

// Draws a new frame and saves the whole output at device size, letterbox bars included.
bool Renderer::SaveScreenshot(const std::string& path) {
    if (!EnsureBackEnd()) {
        Log::Error("Screenshot '{0}' can not be taken: {1}", path, "no renderer");
        return false;
    }
    Build();
    Execute();
    m_lastHash = m_list.Hash();
    m_haveLast = !m_windowed;
    ++m_drawn;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m_pixelW, m_pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
    // If the surface could not be made, the read is not attempted and SDL's message explains both
    // cases.
    bool ok = shot && SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    std::string error = ok ? "" : SDL_GetError();
    if (ok) ok = SavePng(shot, path, error);
    if (!ok) Log::Error("Screenshot '{0}' can not be written: {1}", path, error);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// Can be called repeatedly: a second call returns the existing renderer and ignores its options,
// so the phase is not added twice.
Renderer* InstallRender(EngineServices& engine, RendererOptions options) {
    if (Renderer* r = engine.Get<Renderer>()) return r;
    Renderer* r = engine.Add<Renderer>(engine, options);
    // Holds a bare pointer, so the renderer has to live as long as the phase can run.
    engine.AddPhase(FramePhase::Render, [r](float, float) { r->RenderPhase(); });
    // The component types this renderer draws are registered under the names used for them in
    // JSON.
    engine.world.Registry().Register<SpriteRenderer>("SpriteRenderer");
    engine.world.Registry().Register<LineRenderer>("LineRenderer");
    return r;
}

} // namespace hs
