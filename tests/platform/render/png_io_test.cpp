// PNG reading scaled while decoding, and writing.
#include "platform/render/png_io.h"
#include "support/sandbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace hs;

namespace {

Uint32 Px(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A 4 x 2 picture: left half opaque red and blue columns, right half transparent red
// beside opaque white.
std::string Fixture(const test::Sandbox& dir) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    const Uint32 row[4] = {0xFFFF0000u, 0xFF0000FFu, 0x00FF0000u, 0xFFFFFFFFu};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = row[x];
    const std::string path = dir.File("fixture.png");
    std::string error;
    EXPECT_TRUE(SavePng(s, path, error)) << error;
    SDL_FreeSurface(s);
    return path;
}

} // namespace

// Guards against a written picture not reading back the same, and against the scaled
// read averaging colours by their stored value: a transparent pixel must not tint its
// neighbour (the right half stays white, not pink).
TEST(PngIo, ReadsBackWhatWasWrittenAndScalesByCoveredArea) {
    const test::Sandbox dir("png");
    const std::string path = Fixture(dir);
    PngInfo info;
    std::string error;
    SDL_Surface* full = LoadPng(path, 1.0f, info, error);
    ASSERT_NE(full, nullptr) << error;
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
    EXPECT_FALSE(info.opaque);
    EXPECT_EQ(Px(full, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(Px(full, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(full, 2, 0) >> 24, 0u);
    SDL_FreeSurface(full);

    SDL_Surface* half = LoadPng(path, 0.5f, info, error);
    ASSERT_NE(half, nullptr) << error;
    ASSERT_EQ(half->w, 2);
    ASSERT_EQ(half->h, 1);
    EXPECT_EQ(info.width, 4) << "the file's own size is reported";
    const Uint32 left = Px(half, 0, 0), right = Px(half, 1, 0);
    EXPECT_EQ(left >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((left >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(left & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(right >> 24), 128, 1);
    EXPECT_EQ(right & 0xFFFFFF, 0xFFFFFFu);
    SDL_FreeSurface(half);
}

// Guards against the shipped palette pictures losing their transparency or their size,
// and against a broken file crashing instead of answering why.
TEST(PngIo, ShippedPalettePicturesAndBrokenFiles) {
    const std::string img = std::string(HS_ASSETS_DIR) + "/Res/Img/";
    PngInfo info;
    std::string error;
    SDL_Surface* bg = LoadPng(img + "bg_login.png", 0.5f, info, error);
    ASSERT_NE(bg, nullptr) << error;
    EXPECT_TRUE(info.opaque);
    EXPECT_EQ(bg->w, info.width / 2);
    SDL_FreeSurface(bg);
    SDL_Surface* logo = LoadPng(img + "logo.png", 0.5f, info, error);
    ASSERT_NE(logo, nullptr) << error;
    EXPECT_FALSE(info.opaque);
    EXPECT_EQ(Px(logo, 0, 0) >> 24, 0u) << "the corner of the logo is see-through";
    SDL_FreeSurface(logo);

    const test::Sandbox dir("png");
    const std::string bad = dir.File("broken.png");
    {
        std::string head = "\x89PNG\r\n\x1a\n";
        FILE* f = std::fopen(bad.c_str(), "wb");
        std::fwrite(head.data(), 1, head.size(), f);
        std::fwrite("garbage", 1, 7, f);
        std::fclose(f);
    }
    EXPECT_EQ(LoadPng(bad, 1.0f, info, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LoadPng(img + "no_such_picture.png", 1.0f, info, error), nullptr);
    EXPECT_NE(error.find("no_such_picture"), std::string::npos);
}
