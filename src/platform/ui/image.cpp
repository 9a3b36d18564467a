/*
 * Turns an image's fields into draw list commands. Draw moves the element's rectangle into draw
 * space and puts down the shadow first, so that it lies underneath. Without a sprite it then draws
 * a plain shape and returns; with one it looks up the texture, fits it, crops it to the fill and
 * outlines it last. Load only sets the fields, which Draw reads afresh on each call.
 */
#include "platform/ui/image.h"

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/json_fields.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hs {

// Leaves the size alone when the renderer, RectTransform, sprite name or texture is missing. A
// spriteRect wider than 0 gives the size, otherwise the whole texture does.
bool Image::SetNativeSize() {
    auto* r = gameObject().engine().Get<Renderer>();
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!r || !rt || sprite.empty()) return false;
    const TextureInfo t = r->Texture(sprite);
    if (!t) return false;
    const Vec2 size = spriteRect.w > 0 ? Vec2{spriteRect.w, spriteRect.h} : Vec2{float(t.width), float(t.height)};
    rt->SetSize(size);
    return true;
}

void Image::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    const Color col = DrawColor(ctx.alpha);
    Rect ui = frame.CanvasRect();
    // A negative size becomes a positive one over the same area: x 100, w -40 turns into x 60, w
    // 40.
    if (ui.w < 0) { ui.x += ui.w; ui.w = -ui.w; }
    if (ui.h < 0) { ui.y += ui.h; ui.h = -ui.h; }
    if (ui.w <= 0 || ui.h <= 0) return;
    const float fill = type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    Rect dst = UiToDraw(ui);
    const float scale = std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    // The border fades with the groups and the button state, not with the fill's alpha.
    const Color border{std::clamp(borderColor.r, 0.0f, 1.0f), std::clamp(borderColor.g, 0.0f, 1.0f),
                       std::clamp(borderColor.b, 0.0f, 1.0f),
                       std::clamp(borderColor.a, 0.0f, 1.0f) * std::clamp(stateTint.a, 0.0f, 1.0f) * std::clamp(ctx.alpha, 0.0f, 1.0f)};
    if (shadowColor.a > 0 && fill > 0) {
        // shadowOffset counts y upwards and dst downwards, hence the minus: at scale 1 the default
        // -8 moves the shadow 8 down.
        const Rect sh{dst.x + shadowOffset.x * frame.scale.x, dst.y - shadowOffset.y * frame.scale.y, dst.w * fill, dst.h};
        const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, std::clamp(shadowColor.a, 0.0f, 1.0f) * col.a};
        if (cornerRadius > 0) ctx.list->RoundRect(sh, cornerRadius * scale, sc);
        else ctx.list->Fill(sh, sc);
    }
    if (sprite.empty()) {
        if (fill <= 0) return;
        // Keeps the right end in place: with w 200 and fill 0.25, x moves by 150 and w becomes 50.
        // x has to move while w is still whole.
        if (fillOrigin == FillOrigin::Right) dst.x += dst.w * (1 - fill);
        dst.w *= fill;
        if (cornerRadius > 0 || borderWidth > 0)
            ctx.list->RoundRect(dst, cornerRadius * scale, col, borderWidth * scale, border);
        else
            ctx.list->Fill(dst, col);
        return;
    }
    if (!ctx.renderer) return;
    const TextureInfo t = ctx.renderer->Texture(sprite);
    if (!t) return;
    Rect src = spriteRect.w > 0 && spriteRect.h > 0 ? spriteRect : Rect{0, 0, float(t.width), float(t.height)};
    // Fitting comes before the fill, which then counts on the fitted picture: a 100x50 source in a
    // 200x200 box gets s = 2, so 200x100, 50 below the top.
    if (preserveAspect && src.w > 0 && src.h > 0) {
        const float s = std::min(dst.w / src.w, dst.h / src.h);
        const float w = src.w * s, h = src.h * s;
        dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
    }
    if (fill <= 0) return;
    // Source and destination lose the same share, so the picture is cropped and not squeezed.
    if (fill < 1) {
        if (fillOrigin == FillOrigin::Right) {
            dst.x += dst.w * (1 - fill);
            src.x += src.w * (1 - fill);
        }
        dst.w *= fill;
        src.w *= fill;
    }
    ctx.list->Texture(t.texture, src, dst, col);
    if (borderWidth > 0) ctx.list->RoundRect(dst, cornerRadius * scale, Color{0, 0, 0, 0}, borderWidth * scale, border);
}

void Image::Load(const nlohmann::json& j) {
    LoadGraphic(j);
    const std::string where = gameObject().Path() + " (Image)";
    fields::ReadString(j, "sprite", sprite, where);
    fields::ReadBool(j, "preserveAspect", preserveAspect, where);
    fields::ReadFloat(j, "cornerRadius", cornerRadius, where);
    fields::ReadFloat(j, "borderWidth", borderWidth, where);
    fields::ReadColor(j, "borderColor", borderColor, where);
    // Starts from the current value, which a missing or unknown name leaves in place. The names
    // must follow the enum's order, as the index is cast back to it.
    int t = static_cast<int>(type);
    fields::ReadEnum(j, "imageType", t, {"simple", "filled"}, where);
    type = static_cast<Type>(t);
    fields::ReadFloat(j, "fillAmount", fillAmount, where);
    int o = static_cast<int>(fillOrigin);
    fields::ReadEnum(j, "fillOrigin", o, {"left", "right"}, where);
    fillOrigin = static_cast<FillOrigin>(o);
    fields::ReadVec2(j, "spritePivot", spritePivot, where);
    fields::ReadColor(j, "shadow", shadowColor, where);
    fields::ReadVec2(j, "shadowOffset", shadowOffset, where);
    if (auto it = j.find("spriteRect"); it != j.end()) {
        if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
            spriteRect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
        else
            Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "spriteRect", "four numbers");
    }
}

} // namespace hs
