/*
 * Decodes PNG files into ARGB8888 surfaces through libpng, shrinking them on the way, and encodes
 * such surfaces back to disk. LoadPng has libpng turn the file into 8-bit RGBA rows and hands
 * them, top to bottom, to one of three sinks: a plain copy, a 2 x 2 average for an exact half, or
 * an area average for other sizes. Both averages weight colour by alpha, so hidden colours of
 * transparent pixels do not bleed into edges. A libpng error jumps back to the setjmp of the
 * running function, which releases everything and reports by return value. The caller owns the
 * surface LoadPng returns.
 */
#include "platform/render/png_io.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace hs {

namespace {

// Given to libpng as its error pointer: it carries the message from OnPngError across the jump to
// the cleanup code, so it has to outlive the png struct.
struct PngError {
    std::string message;
};

// libpng does not allow an error handler to return, so this one leaves by a jump to the setjmp in
// LoadPng or SavePng. The message is copied first, because libpng's frames are gone after the
// jump.
void OnPngError(png_structp png, png_const_charp msg) {
    if (auto* e = static_cast<PngError*>(png_get_error_ptr(png))) e->message = msg ? msg : "PNG error";
    png_longjmp(png, 1);
}
// Warnings do not stop the work and are dropped; without this handler libpng would print them to
// stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Where each source pixel of a line of `from` pixels lands in a line of `to` pixels:
// one or two target pixels, with the share of the source pixel each one gets.
struct Spread {
    int first = 0;
    float w0 = 1, w1 = 0;  // w1 goes to first + 1
};
// Needs 0 < to <= from, so that a source pixel spans at most two targets. From 3 to 2 pixels each
// source covers 0.667 of a target: pixel 0 gives 0.667 to target 0, pixel 1 gives 0.333 to each,
// pixel 2 gives 0.667 to target 1. The shares of every target add up to 1, so no division is
// needed later.
std::vector<Spread> SpreadOf(int from, int to) {
    std::vector<Spread> s(static_cast<std::size_t>(from));
    const double r = static_cast<double>(to) / from;  // target px per source px (<= 1)
    for (int i = 0; i < from; ++i) {
        const double a = i * r, b = (i + 1) * r;
        // Rounding in i * r may reach `to` itself; the cap keeps the index inside the line.
        const int d = std::min(to - 1, static_cast<int>(std::floor(a)));
        Spread& sp = s[static_cast<std::size_t>(i)];
        sp.first = d;
        // At the last target pixel a rounding excess stays in w0, so w1 > 0 implies that first + 1
        // exists and Add can write there unchecked.
        if (b <= d + 1 || d + 1 >= to) {
            sp.w0 = static_cast<float>(b - a);
        } else {
            sp.w0 = static_cast<float>(d + 1 - a);
            sp.w1 = static_cast<float>(b - (d + 1));
        }
    }
    return s;
}

// Area-average downscaler fed one RGBA source row at a time; writes ARGB target rows.
class RowScaler {
public:
    RowScaler(int sw, int sh, SDL_Surface* out)
        : m_sw(sw), m_out(out), m_cols(SpreadOf(sw, out->w)), m_rows(SpreadOf(sh, out->h)),
          m_line(static_cast<std::size_t>(out->w) * 4), m_acc0(m_line.size()), m_acc1(m_line.size()) {}

    // Rows must come in order from sy = 0. The row is first squeezed sideways into m_line, then
    // added to the one or two target rows it touches: m_acc0 collects row m_row, m_acc1 the one
    // below.
    void Add(int sy, const png_byte* rgba) {
        std::fill(m_line.begin(), m_line.end(), 0.0f);
        for (int x = 0; x < m_sw; ++x) {
            const png_byte* p = rgba + static_cast<std::size_t>(x) * 4;
            const float a = p[3] / 255.0f;
            // Colours are multiplied by alpha (0..1) before summing, while alpha itself stays in
            // 0..255; Emit undoes this.
            const float px[4] = {p[0] * a, p[1] * a, p[2] * a, static_cast<float>(p[3])};
            const Spread& c = m_cols[static_cast<std::size_t>(x)];
            float* d = &m_line[static_cast<std::size_t>(c.first) * 4];
            for (int k = 0; k < 4; ++k) d[k] += px[k] * c.w0;
            if (c.w1 > 0)
                for (int k = 0; k < 4; ++k) d[k + 4] += px[k] * c.w1;
        }
        // Once a source row starts in a later target row, nothing more can reach the current one,
        // so it is written out before adding.
        const Spread& r = m_rows[static_cast<std::size_t>(sy)];
        while (m_row < r.first) Emit();
        for (std::size_t i = 0; i < m_line.size(); ++i) m_acc0[i] += m_line[i] * r.w0;
        if (r.w1 > 0)
            for (std::size_t i = 0; i < m_line.size(); ++i) m_acc1[i] += m_line[i] * r.w1;
    }
    // The last target row has no later source row to push it out, so this must follow the last
    // Add.
    void Finish() {
        while (m_row < m_out->h) Emit();
    }

private:
    // Divides the alpha back out of the sums. Half opaque red and half fully transparent gives red
    // 127.5 and alpha 127.5; the factor 255 / 127.5 = 2 restores red to 255, and alpha rounds to
    // 128. Zero alpha gives zero colour instead of a division by zero.
    void Emit() {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_out->pixels) + static_cast<std::ptrdiff_t>(m_row) * m_out->pitch);
        for (int x = 0; x < m_out->w; ++x) {
            const float* a = &m_acc0[static_cast<std::size_t>(x) * 4];
            const float alpha = std::clamp(a[3], 0.0f, 255.0f);
            const float un = alpha > 0 ? 255.0f / alpha : 0.0f;
            auto byte = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            dst[x] = byte(alpha) << 24 | byte(a[0] * un) << 16 | byte(a[1] * un) << 8 | byte(a[2] * un);
        }
        // The row below becomes the current one, keeping what it has collected, and the other
        // buffer is cleared for the row after it.
        m_acc0.swap(m_acc1);
        std::fill(m_acc1.begin(), m_acc1.end(), 0.0f);
        ++m_row;
    }

    int m_sw;
    SDL_Surface* m_out;
    std::vector<Spread> m_cols, m_rows;
    std::vector<float> m_line, m_acc0, m_acc1;
    int m_row = 0;
};

// The common case (a 1080-wide design picture on a 540-wide window): each target pixel
// is a 2 x 2 block, averaged by alpha in integers.
class HalfScaler {
public:
    HalfScaler(int sw, SDL_Surface* out) : m_out(out), m_prev(static_cast<std::size_t>(sw) * 4) {}
    void Add(int sy, const png_byte* rgba) {
        // Even rows are only remembered; the odd row after them completes the pair and writes
        // target row sy / 2, so rows 6 and 7 make row 3. This relies on an even source height and
        // rows in order.
        if ((sy & 1) == 0) {
            std::memcpy(m_prev.data(), rgba, m_prev.size());
            return;
        }
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_out->pixels) + static_cast<std::ptrdiff_t>(sy / 2) * m_out->pitch);
        const png_byte* a = m_prev.data();
        const png_byte* b = rgba;
        for (int x = 0; x < m_out->w; ++x, a += 8, b += 8) {
            const Uint32 w0 = a[3], w1 = a[7], w2 = b[3], w3 = b[7];
            const Uint32 wa = w0 + w1 + w2 + w3;
            Uint32 px = 0;
            // All four pixels opaque: a plain average with + 2 for rounding is enough and avoids
            // the division by wa.
            if (wa == 4 * 255) {
                px = 0xFF000000u | ((a[0] + a[4] + b[0] + b[4] + 2u) / 4) << 16 | ((a[1] + a[5] + b[1] + b[5] + 2u) / 4) << 8 |
                     ((a[2] + a[6] + b[2] + b[6] + 2u) / 4);
            } else if (wa > 0) {
                // The weight is each pixel's alpha. One opaque red pixel among three transparent
                // ones has wa = 255: red stays 255 and alpha becomes (255 + 2) / 4 = 64. When wa
                // is 0 the target stays 0.
                auto c = [&](int k) { return (a[k] * w0 + a[k + 4] * w1 + b[k] * w2 + b[k + 4] * w3 + wa / 2) / wa; };
                px = ((wa + 2) / 4) << 24 | c(0) << 16 | c(1) << 8 | c(2);
            }
            dst[x] = px;
        }
    }

private:
    SDL_Surface* m_out;
    std::vector<png_byte> m_prev;
};

// Repacks bytes in R, G, B, A order into 0xAARRGGBB words; the row start goes by pitch, as SDL may
// pad rows.
void CopyRow(const png_byte* rgba, int w, SDL_Surface* out, int y) {
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
    for (int x = 0; x < w; ++x) {
        const png_byte* p = rgba + static_cast<std::size_t>(x) * 4;
        dst[x] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
    }
}

} // namespace

SDL_Surface* LoadPng(const std::string& path, float wantedScale, PngInfo& info, std::string& error) {
    volatile const float scale = std::clamp(wantedScale, 0.0f, 1.0f);  // kept in memory across the jump point
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "Couldn't open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    png_byte sig[8];
    // Checking the signature uses up eight bytes of the file; png_set_sig_bytes below tells libpng
    // not to expect them again.
    if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        std::fclose(f);
        error = "Not a PNG file";
        return nullptr;
    }
    PngError err;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop pinfo = png ? png_create_info_struct(png) : nullptr;
    if (!pinfo) {
        if (png) png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(f);
        error = "Out of memory";
        return nullptr;
    }
    // Every object with a destructor is made before the jump point: a jump back must
    // not pass over one.
    SDL_Surface* volatile out = nullptr;
    std::vector<png_byte> row, whole;
    std::vector<png_bytep> rows;
    std::optional<RowScaler> scaler;
    std::optional<HalfScaler> half;
    // Reached a second time when libpng fails at any later step. `out` is volatile because it is
    // set after setjmp and read here; an ordinary local changed in between would have no defined
    // value. The vectors and scalers are destroyed by the normal return.
    if (setjmp(png_jmpbuf(png))) {
        if (out) SDL_FreeSurface(out);
        png_destroy_read_struct(&png, &pinfo, nullptr);
        std::fclose(f);
        error = err.message.empty() ? "PNG error" : err.message;
        return nullptr;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
#if defined(PNG_IGNORE_ADLER32)
    // The chunk CRCs still guard the data; the stream's second checksum costs a tenth of the decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, pinfo);
    const int w = static_cast<int>(png_get_image_width(png, pinfo));
    const int h = static_cast<int>(png_get_image_height(png, pinfo));
    // Any PNG becomes 8-bit RGBA rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an alpha of 0xFF where the picture has none, after palettes, grey and transparency
    // chunks were expanded, so a row is always w * 4 bytes.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Has to be asked before png_read_update_info; it gives 7 for an interlaced file and 1
    // otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, pinfo);
    info.width = w;
    info.height = h;
    info.opaque = true;
    // Rounded, but at least 1: a 3 px wide picture at scale 0.1 still gets one column.
    const int ow = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int oh = std::max(1, static_cast<int>(std::lround(h * scale)));
    out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    // Goes through OnPngError to the setjmp above, so running out of memory shares the one cleanup
    // path.
    if (!out) png_error(png, "Out of memory");
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // Stops looking after the first pixel that is not opaque; later rows then cost nothing.
    auto opaqueRow = [&](const png_byte* r) {
        for (int x = 0; x < w && info.opaque; ++x)
            if (r[static_cast<std::size_t>(x) * 4 + 3] != 0xFF) info.opaque = false;
    };
    const bool same = ow == w && oh == h;
    // Tested on the rounded sizes: 1080 x 1920 to 540 x 960 qualifies, but 1081 wide to 541 does
    // not and goes to RowScaler.
    const bool halved = ow * 2 == w && oh * 2 == h;
    if (halved) half.emplace(w, out);
    else if (!same) scaler.emplace(w, h, out);
    auto take = [&](int y, const png_byte* r) {
        opaqueRow(r);
        if (same) CopyRow(r, w, out, y);
        else if (halved) half->Add(y, r);
        else scaler->Add(y, r);
    };
    if (passes > 1) {
        // Interlaced: the rows are complete only after the last pass.
        whole.resize(stride * static_cast<std::size_t>(h));
        rows.resize(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = whole.data() + stride * static_cast<std::size_t>(y);
        png_read_image(png, rows.data());
        for (int y = 0; y < h; ++y) take(y, rows[static_cast<std::size_t>(y)]);
    } else {
        row.resize(stride);
        for (int y = 0; y < h; ++y) {
            png_read_row(png, row.data(), nullptr);
            take(y, row.data());
        }
    }
    // Only RowScaler holds rows back; HalfScaler has written its last row with the last odd source
    // row.
    if (scaler) scaler->Finish();
    // Reads the chunks after the pixels; an error in them still jumps back and discards the
    // picture.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &pinfo, nullptr);
    std::fclose(f);
    return out;
}

// The surface is only read and stays the caller's. A null pointer or another pixel format is
// refused before the file is opened, so an existing file is not emptied.
bool SavePng(SDL_Surface* argb, const std::string& path, std::string& error) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = "not an ARGB8888 picture";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "Couldn't open " + path + ": " + std::strerror(errno);
        return false;
    }
    PngError err;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop pinfo = png ? png_create_info_struct(png) : nullptr;
    if (!pinfo) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        error = "Out of memory";
        return false;
    }
    // Made before setjmp so that a jump back does not pass over its constructor.
    std::vector<png_byte> row(static_cast<std::size_t>(argb->w) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &pinfo);
        std::fclose(f);
        error = err.message.empty() ? "PNG error" : err.message;
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, pinfo, static_cast<png_uint_32>(argb->w), static_cast<png_uint_32>(argb->h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, pinfo);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = src[x];
            png_byte* d = &row[static_cast<std::size_t>(x) * 4];
            // libpng wants bytes in R, G, B, A order whatever the machine's byte order: 0xFF102030
            // is written as 10 20 30 FF.
            d[0] = static_cast<png_byte>(p >> 16);
            d[1] = static_cast<png_byte>(p >> 8);
            d[2] = static_cast<png_byte>(p);
            d[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, pinfo);
    png_destroy_write_struct(&png, &pinfo);
    // Closing flushes the last buffered bytes, so a full disk may show up only here; the result
    // has to count as part of the write.
    const bool ok = std::fclose(f) == 0;
    if (!ok) error = "Couldn't write " + path;
    return ok;
}

} // namespace hs
