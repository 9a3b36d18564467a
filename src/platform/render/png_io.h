#pragma once
// PNG pictures straight through libpng: read a row at a time and scaled down while
// reading, so a 1080 x 1920 background kept at 540 x 960 never exists at full size in
// memory; and written (screenshots).
#include <string>

struct SDL_Surface;

namespace hs {

struct PngInfo {
    int width = 0, height = 0;  // the file's own size
    bool opaque = true;         // every pixel fully opaque
};

// The picture as an ARGB8888 surface `scale` times its size (0 < scale <= 1; each
// target pixel is the average of the source pixels it covers). nullptr with `error`.
SDL_Surface* LoadPng(const std::string& path, float scale, PngInfo& info, std::string& error);

// Writes an ARGB8888 surface; false with `error`.
bool SavePng(SDL_Surface* argb, const std::string& path, std::string& error);

} // namespace hs
