// The mixer heard through its mixing step, without a device: samples, loops, volumes,
// fades and music streamed from a file.
#include "platform/services/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace hs;

namespace {

// A mono 16-bit WAV at 22050 Hz holding `frames` samples of `value`.
std::string Wav(int frames, std::int16_t value) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { b += static_cast<char>(v); b += static_cast<char>(v >> 8); };
    b += "RIFF";
    u32(36 + frames * 2);
    b += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    b += "data";
    u32(frames * 2);
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(value));
    return b;
}

struct Heard {
    AudioMixer& mixer;
    // Mixes `frames` and answers the loudest left-channel sample and the last one.
    std::pair<int, int> Listen(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        int peak = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        return {peak, out[out.size() - 2]};
    }
};

} // namespace

// Guards against sounds that never end (the device would never pause), loops played the
// wrong number of times, volumes ignored and fades that do not reach silence.
TEST(AudioMixer, SamplesPlayLoopAndFadeToTheirEnd) {
    AudioMixer mixer;  // not opened: 44100 Hz stereo, mixed by hand
    Heard ear{mixer};
    std::string error;
    auto tone = mixer.LoadWav(Wav(2205, 8000), error);  // 0.1 s
    ASSERT_TRUE(tone) << error;
    EXPECT_NEAR(static_cast<double>(tone->pcm.size()), 4410.0 * 2, 64) << "resampled to the device's rate, in stereo";
    mixer.SetChannels(2);
    EXPECT_FALSE(mixer.Busy());

    mixer.PlayChannel(0, tone, 0, 0);
    EXPECT_TRUE(mixer.Busy());
    EXPECT_NEAR(ear.Listen(2000).second, 8000, 200);
    ear.Listen(3000);
    EXPECT_FALSE(mixer.Busy()) << "a sound played once ends with its samples";
    EXPECT_EQ(ear.Listen(100).first, 0);

    mixer.PlayChannel(1, tone, 1, 0);  // twice
    mixer.SetVolume(1, AudioMixer::MaxVolume / 2);
    EXPECT_NEAR(ear.Listen(6000).second, 4000, 150) << "half volume, still playing the second time";
    ear.Listen(3000);
    EXPECT_FALSE(mixer.Busy());

    mixer.SetVolume(1, AudioMixer::MaxVolume);
    mixer.PlayChannel(1, tone, -1, 0);
    mixer.FadeOutChannel(1, 50);  // 2205 frames
    const auto early = ear.Listen(1100);
    EXPECT_GT(early.first, 7000);
    EXPECT_NEAR(early.second, 4000, 300) << "half way down the fade";
    ear.Listen(1200);
    EXPECT_FALSE(mixer.Busy()) << "a faded-out loop stops";
}

// Guards against music that loads the whole file, stops after one pass when it should
// loop, or keeps playing after its fade-out (a new track waits for that).
TEST(AudioMixer, MusicStreamsFromItsFileLoopsAndFadesOut) {
    const auto path = std::filesystem::temp_directory_path() / "hs-mixer-music.wav";
    { std::ofstream(path, std::ios::binary) << Wav(2205, -6000); }
    AudioMixer mixer;
    Heard ear{mixer};
    std::string error;
    auto music = mixer.OpenMusic(path.string(), error);
    ASSERT_TRUE(music) << error;
    EXPECT_FALSE(mixer.OpenMusic((path.parent_path() / "hs-no-such.wav").string(), error));
    EXPECT_FALSE(error.empty());

    mixer.PlayMusic(music, 1, 0);
    EXPECT_TRUE(mixer.MusicPlaying());
    EXPECT_NEAR(ear.Listen(1000).second, -6000, 150);
    ear.Listen(4000);
    EXPECT_FALSE(mixer.MusicPlaying()) << "one pass and done";

    mixer.PlayMusic(music, -1, 100);  // fades in over 4410 frames
    EXPECT_LT(std::abs(ear.Listen(100).second), 600);
    ear.Listen(20000);
    EXPECT_TRUE(mixer.MusicPlaying()) << "loops for ever";
    EXPECT_NEAR(ear.Listen(100).second, -6000, 150);
    mixer.FadeOutMusic(100);
    EXPECT_TRUE(mixer.MusicFadingOut());
    ear.Listen(4500);
    EXPECT_FALSE(mixer.MusicPlaying());
    EXPECT_FALSE(mixer.Busy());
    std::filesystem::remove(path);
}
