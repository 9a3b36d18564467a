#include "platform/render/renderer.h"

#include "platform/app/sdl_app.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/resource_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace hs {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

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

bool SafeAssetName(const std::string& s) {
    if (s.empty() || s.find("..") != std::string::npos || s.find('\\') != std::string::npos) return false;
    return s[0] != '/' && s.find(':') == std::string::npos;
}
} // namespace

Renderer::Renderer(Engine& engine, RendererOptions options) : m_engine(engine), m_options(options) {
    m_options.offscreenWidth = std::clamp(m_options.offscreenWidth, 1, 8192);
    m_options.offscreenHeight = std::clamp(m_options.offscreenHeight, 1, 8192);
    m_fonts.SetPath(engine.resources->PathOf("Assets/Res/Fonts/MainFont.ttf"));
    m_source = [this](DrawList& l) { DrawSprites(l); };
}

Renderer::~Renderer() {
    DropTextures();
    m_fonts.SetRenderer(nullptr);
    if (m_ownsSdl && m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void Renderer::DropTextures() {
    for (auto& [name, t] : m_textures)
        if (t.info.texture) SDL_DestroyTexture(t.info.texture);
    m_textures.clear();
    for (auto& [k, t] : m_corners)
        if (t) SDL_DestroyTexture(t);
    m_corners.clear();
    m_haveLast = false;
}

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
            SDL_FreeSurface(m_surface);
            m_surface = nullptr;
            return false;
        }
        m_ownsSdl = true;
        m_windowed = false;
        m_fonts.SetRenderer(m_sdl);
    }
    UpdateViewport();
    return true;
}

void Renderer::UpdateViewport() {
    int w = 0, h = 0;
    if (m_windowed) {
        SDL_GetRendererOutputSize(m_sdl, &w, &h);
    } else if (m_surface) {
        w = m_surface->w;
        h = m_surface->h;
    }
    if (w <= 0 || h <= 0) { w = m_options.offscreenWidth; h = m_options.offscreenHeight; }
    m_pixelW = w;
    m_pixelH = h;
    m_scale = std::min(w / Camera::CanvasWidth, h / Camera::CanvasHeight);
    m_offset = {std::floor((w - Camera::CanvasWidth * m_scale) / 2), std::floor((h - Camera::CanvasHeight * m_scale) / 2)};
}

std::string Renderer::AssetPathOf(const std::string& s) {
    if (s.rfind("Assets/", 0) == 0) return s;
    return "Assets/Res/Img/" + s + ".png";
}

TextureInfo Renderer::CachedTexture(const std::string& s) const {
    auto it = m_textures.find(s);
    return it == m_textures.end() ? TextureInfo{} : it->second.info;
}

void Renderer::Forget(const std::string& s) {
    auto it = m_textures.find(s);
    if (it == m_textures.end()) return;
    if (it->second.info.texture) SDL_DestroyTexture(it->second.info.texture);
    m_textures.erase(it);
}

TextureInfo Renderer::Texture(const std::string& s) {
    if (s.empty()) return {};
    if (auto it = m_textures.find(s); it != m_textures.end()) return it->second.info;
    if (!m_sdl && !EnsureBackEnd()) return {};  // no renderer yet: try again later
    CachedPicture& pic = m_textures[s];
    const std::string asset = AssetPathOf(s);
    if (!SafeAssetName(asset)) {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, "not a picture name");
        return {};
    }
    const std::string path = m_engine.resources->PathOf(asset);
    SDL_Surface* surf = IMG_Load(path.c_str());
    if (!surf) {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, IMG_GetError());
        return {};
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_sdl, surf);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        pic.info = {tex, surf->w, surf->h};
    } else {
        pic.failed = true;
        Log::Error("Picture '{0}' can not be loaded: {1}", s, SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return pic.info;
}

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

void Renderer::AppendSprite(DrawList& list, const SpriteRenderer& s) {
    if (s.sprite.empty() || s.color.a <= 0) return;
    TextureInfo t = Texture(s.sprite);
    if (!t) return;
    const GameObject& o = s.gameObject();
    const Vec2 sc = o.LossyScale();
    const float ppu = camera.PixelsPerUnit();
    const float w = std::fabs(s.size.x * sc.x) * ppu, h = std::fabs(s.size.y * sc.y) * ppu;
    const Vec2 c = camera.WorldToCanvas(o.Position());
    list.Texture(t.texture, {}, {c.x - w / 2, c.y - h / 2, w, h}, s.color);
}

void Renderer::AppendLine(DrawList& list, const LineRenderer& l) {
    std::vector<Vec2> pts = l.WorldPoints();
    for (Vec2& p : pts) p = camera.WorldToCanvas(p);
    list.Line(std::move(pts), (l.startWidth + l.endWidth) / 2 * camera.PixelsPerUnit(), l.color);
}

void Renderer::Build() {
    m_list.Clear();
    if (m_source) m_source(m_list);
}

void Renderer::Execute() {
    m_clips.clear();
    const SDL_Color cc{Byte(m_options.clearColor.r), Byte(m_options.clearColor.g), Byte(m_options.clearColor.b), 255};
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, cc.r, cc.g, cc.b, cc.a);
    SDL_RenderClear(m_sdl);
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    // Nothing spills into the letterbox bars.
    const Rect canvas{m_offset.x, m_offset.y, std::round(Camera::CanvasWidth * m_scale), std::round(Camera::CanvasHeight * m_scale)};
    m_clips.push_back(canvas);
    auto applyClip = [&] {
        const Rect& r = m_clips.back();
        SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), static_cast<int>(std::ceil(r.w)),
                    static_cast<int>(std::ceil(r.h))};
        if (sr.w <= 0 || sr.h <= 0) sr = {0, 0, 0, 0};
        SDL_RenderSetClipRect(m_sdl, &sr);
    };
    applyClip();
    for (const DrawCmd& c : m_list.Commands()) {
        switch (c.kind) {
        case DrawCmd::Kind::Texture: {
            const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
            const SDL_FRect d{p.x, p.y, c.dst.w * m_scale, c.dst.h * m_scale};
            SDL_SetTextureColorMod(c.texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
            SDL_SetTextureAlphaMod(c.texture, Byte(c.color.a));
            if (c.src.w > 0 && c.src.h > 0) {
                const SDL_Rect s{static_cast<int>(c.src.x), static_cast<int>(c.src.y), static_cast<int>(std::ceil(c.src.w)),
                                 static_cast<int>(std::ceil(c.src.h))};
                SDL_RenderCopyF(m_sdl, c.texture, &s, &d);
            } else {
                SDL_RenderCopyF(m_sdl, c.texture, nullptr, &d);
            }
            break;
        }
        case DrawCmd::Kind::Fill: {
            const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
            const SDL_FRect d{p.x, p.y, c.dst.w * m_scale, c.dst.h * m_scale};
            SDL_SetRenderDrawColor(m_sdl, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
            SDL_RenderFillRectF(m_sdl, &d);
            break;
        }
        case DrawCmd::Kind::RoundRect: DrawRoundRect(c); break;
        case DrawCmd::Kind::Text: DrawText(c); break;
        case DrawCmd::Kind::Line: DrawLine(c); break;
        case DrawCmd::Kind::PushClip: {
            const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
            const Rect& top = m_clips.back();
            const float x0 = std::max(top.x, p.x), y0 = std::max(top.y, p.y);
            const float x1 = std::min(top.x + top.w, p.x + c.dst.w * m_scale), y1 = std::min(top.y + top.h, p.y + c.dst.h * m_scale);
            m_clips.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
            applyClip();
            break;
        }
        case DrawCmd::Kind::PopClip:
            if (m_clips.size() > 1) m_clips.pop_back();
            applyClip();
            break;
        }
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
}

SDL_Texture* Renderer::CornerTexture(int radius, int inner) {
    const std::uint64_t key = (static_cast<std::uint64_t>(radius) << 32) | static_cast<std::uint32_t>(inner);
    if (auto it = m_corners.find(key); it != m_corners.end()) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = nullptr;
    if (s) {
        // Top-left quarter of a disc (or ring) centred at (radius, radius), 4x4 samples a pixel.
        auto* px = static_cast<Uint32*>(s->pixels);
        const float R = static_cast<float>(radius), I = static_cast<float>(inner);
        for (int y = 0; y < radius; ++y)
            for (int x = 0; x < radius; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float dx = R - (x + (sx + 0.5f) / 4), dy = R - (y + (sy + 0.5f) / 4);
                        const float d2 = dx * dx + dy * dy;
                        if (d2 <= R * R && (inner <= 0 || d2 >= I * I)) ++hits;
                    }
                const Uint32 a = static_cast<Uint32>(hits * 255 / 16);
                px[y * (s->pitch / 4) + x] = (a << 24) | 0x00FFFFFFu;
            }
        tex = SDL_CreateTextureFromSurface(m_sdl, s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    m_corners[key] = tex;
    return tex;
}

void Renderer::DrawRoundRect(const DrawCmd& c) {
    const Vec2 p0 = CanvasToDevice({c.dst.x, c.dst.y});
    const Vec2 p1 = CanvasToDevice({c.dst.x + c.dst.w, c.dst.y + c.dst.h});
    const int x = static_cast<int>(std::lround(p0.x)), y = static_cast<int>(std::lround(p0.y));
    const int w = static_cast<int>(std::lround(p1.x)) - x, h = static_cast<int>(std::lround(p1.y)) - y;
    if (w <= 0 || h <= 0) return;
    int R = static_cast<int>(std::lround(c.radius * m_scale));
    R = std::clamp(R, 0, std::min(w, h) / 2);
    int bw = c.borderWidth > 0 ? std::max(1, static_cast<int>(std::lround(c.borderWidth * m_scale))) : 0;
    bw = std::min(bw, std::min(w, h) / 2);
    auto fill = [&](int rx, int ry, int rw, int rh, Color col) {
        if (rw <= 0 || rh <= 0) return;
        SDL_SetRenderDrawColor(m_sdl, Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a));
        const SDL_Rect r{rx, ry, rw, rh};
        SDL_RenderFillRect(m_sdl, &r);
    };
    auto corners = [&](SDL_Texture* t, Color col) {
        if (!t) return;
        SDL_SetTextureColorMod(t, Byte(col.r), Byte(col.g), Byte(col.b));
        SDL_SetTextureAlphaMod(t, Byte(col.a));
        const SDL_Rect tl{x, y, R, R}, tr{x + w - R, y, R, R}, bl{x, y + h - R, R, R}, br{x + w - R, y + h - R, R, R};
        SDL_RenderCopyEx(m_sdl, t, nullptr, &tl, 0, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &tr, 0, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &bl, 0, nullptr, SDL_FLIP_VERTICAL);
        SDL_RenderCopyEx(m_sdl, t, nullptr, &br, 0, nullptr, static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL));
    };
    if (c.color.a > 0) {
        if (R > 0) {
            corners(CornerTexture(R, 0), c.color);
            fill(x + R, y, w - 2 * R, h, c.color);
            fill(x, y + R, R, h - 2 * R, c.color);
            fill(x + w - R, y + R, R, h - 2 * R, c.color);
        } else {
            fill(x, y, w, h, c.color);
        }
    }
    if (bw > 0 && c.borderColor.a > 0) {
        const Color b = c.borderColor;
        if (R > 0) corners(CornerTexture(R, R > bw ? R - bw : 0), b);
        fill(x + R, y, w - 2 * R, bw, b);
        fill(x + R, y + h - bw, w - 2 * R, bw, b);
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

void Renderer::DrawText(const DrawCmd& c) {
    const TextLayout& l = *c.layout;
    const Vec2 p = CanvasToDevice({c.dst.x, c.dst.y});
    const float ox = std::round(p.x), oy = std::round(p.y);
    const Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b), a = Byte(c.color.a);
    for (const TextLayout::Glyph& gl : l.glyphs) {
        if (c.visibleChars >= 0 && gl.index >= c.visibleChars) break;
        SDL_Texture* t = m_fonts.Texture(*gl.glyph);
        if (!t) continue;
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        const SDL_Rect d{static_cast<int>(ox + gl.x), static_cast<int>(oy + gl.y), gl.glyph->w, gl.glyph->h};
        SDL_RenderCopy(m_sdl, t, nullptr, &d);
    }
}

void Renderer::DrawLine(const DrawCmd& c) {
    const float half = std::max(0.5f, c.radius * m_scale);
    const SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    std::vector<SDL_Vertex> v;
    v.reserve(c.points.size() * 6);
    for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
        const Vec2 a = CanvasToDevice(c.points[i]), b = CanvasToDevice(c.points[i + 1]);
        const Vec2 d = (b - a).Normalized();
        if (d == Vec2{}) continue;
        const Vec2 n{-d.y * half, d.x * half};
        // Square caps, so joints show no gaps.
        const Vec2 a0 = a - d * half + n, a1 = a - d * half - n, b0 = b + d * half + n, b1 = b + d * half - n;
        for (Vec2 q : {a0, a1, b0, a1, b1, b0}) v.push_back({{q.x, q.y}, col, {0, 0}});
    }
    if (!v.empty()) SDL_RenderGeometry(m_sdl, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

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

void Renderer::RenderPhase() {
    if (!EnsureBackEnd()) return;
    if (!m_windowed) {
        if (m_options.drawEveryFrame) DrawNow();
        return;
    }
    Build();
    const std::uint64_t h = m_list.Hash();
    SdlWindow* win = m_engine.Get<SdlWindow>();
    if (m_haveLast && h == m_lastHash && !(win && win->dirty)) {
        ++m_skipped;
        return;
    }
    Execute();
    SDL_RenderPresent(m_sdl);
    m_lastHash = h;
    m_haveLast = true;
    ++m_drawn;
    if (win) win->dirty = false;
}

Color Renderer::ReadPixel(float canvasX, float canvasY) {
    if (!EnsureBackEnd()) return {0, 0, 0, 1};
    Build();
    const std::uint64_t h = m_list.Hash();
    if (m_windowed || !m_haveLast || h != m_lastHash) {
        Execute();
        m_lastHash = h;
        m_haveLast = !m_windowed;
        ++m_drawn;
    }
    const Vec2 d = CanvasToDevice({canvasX, canvasY});
    const SDL_Rect r{std::clamp(static_cast<int>(d.x), 0, m_pixelW - 1), std::clamp(static_cast<int>(d.y), 0, m_pixelH - 1), 1, 1};
    Uint32 px = 0;
    if (SDL_RenderReadPixels(m_sdl, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return {0, 0, 0, 1};
    return {((px >> 16) & 0xff) / 255.0f, ((px >> 8) & 0xff) / 255.0f, (px & 0xff) / 255.0f, ((px >> 24) & 0xff) / 255.0f};
}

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
    bool ok = shot && SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot '{0}' can not be written: {1}", path, SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

Renderer* InstallRender(Engine& engine, RendererOptions options) {
    if (Renderer* r = engine.Get<Renderer>()) return r;
    Renderer* r = engine.Add<Renderer>(engine, options);
    engine.AddPhase(FramePhase::Render, [r](float, float) { r->RenderPhase(); });
    engine.world.Registry().Register<SpriteRenderer>("SpriteRenderer");
    engine.world.Registry().Register<LineRenderer>("LineRenderer");
    return r;
}

} // namespace hs
