// The mixer heard through its mixing step, without a device: samples, loops, volumes,
// fades and music streamed from a file.
#include "platform/services/audio_mixer.h"
#include "support/sandbox.h"

#include <SDL.h>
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

// A 16-bit WAV at any rate and channel count, sample by sample.
template <typename F>
std::string WavOf(int rate, int channels, int frames, F sample) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { b += static_cast<char>(v); b += static_cast<char>(v >> 8); };
    const int bytes = frames * channels * 2;
    b += "RIFF";
    u32(static_cast<std::uint32_t>(36 + bytes));
    b += "WAVEfmt ";
    u32(16); u16(1); u16(static_cast<std::uint16_t>(channels)); u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2)); u16(static_cast<std::uint16_t>(channels * 2)); u16(16);
    b += "data";
    u32(static_cast<std::uint32_t>(bytes));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample(i, c)));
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
    const test::Sandbox dir("mixer");
    const auto path = dir / "music.wav";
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
}

// Guards against a device opened below the music's 44100 Hz (every other sample of the
// music lost), in mono, or running before anything plays.
TEST(AudioMixer, OpensAtTheMusicsRateInStereoAndPaused) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        AudioMixer mixer;
        std::string error;
        ASSERT_TRUE(mixer.Open(error)) << error;
        EXPECT_EQ(mixer.Frequency(), 44100);
        EXPECT_EQ(mixer.ChannelsPerFrame(), 2);
        EXPECT_TRUE(mixer.DevicePaused());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Guards against sounds at another rate than the device's playing at the wrong pitch or
// length, and against music at the device's rate being resampled at all.
TEST(AudioMixer, EachRateKeepsItsPitchAndMusicAtItsOwnRateComesThroughUntouched) {
    AudioMixer mixer;  // not opened: the device's 44100 Hz stereo
    std::string error;
    // 0.2 s of a 441 Hz square wave at 22050 Hz: 50 frames a period there, 100 at 44100.
    auto square = [](int i, int) { return static_cast<std::int16_t>((i / 25) % 2 ? -8000 : 8000); };
    auto tone = mixer.LoadWav(WavOf(22050, 1, 4410, square), error);
    ASSERT_TRUE(tone) << error;
    EXPECT_NEAR(static_cast<double>(tone->pcm.size()), 8820.0 * 2, 64) << "0.2 s long at 44100 Hz stereo";
    mixer.SetChannels(1);
    mixer.PlayChannel(0, tone, 0, 0);
    std::vector<std::int16_t> out(8000 * 2);
    mixer.Mix(out.data(), 8000);
    // Rising zero crossings of the left channel after the first period: one every 100 frames.
    std::vector<int> rises;
    for (int i = 1; i < 8000; ++i)
        if (out[static_cast<std::size_t>(i - 1) * 2] < 0 && out[static_cast<std::size_t>(i) * 2] >= 0) rises.push_back(i);
    ASSERT_GE(rises.size(), 50u);
    EXPECT_NEAR(static_cast<double>(rises.back() - rises.front()) / static_cast<double>(rises.size() - 1), 100.0, 0.5);
    EXPECT_EQ(out[1], out[0]) << "mono on both sides";
    mixer.HaltChannel(-1);

    // Music as the game ships it: 44100 Hz stereo, a different ramp on each side.
    const test::Sandbox dir("mixer");
    const auto path = dir / "44k.wav";
    auto ramp = [](int i, int c) { return static_cast<std::int16_t>(c == 0 ? i * 7 - 10000 : 9000 - i * 5); };
    { std::ofstream(path, std::ios::binary) << WavOf(44100, 2, 3000, ramp); }
    auto music = mixer.OpenMusic(path.string(), error);
    ASSERT_TRUE(music) << error;
    mixer.PlayMusic(music, 1, 0);
    std::vector<std::int16_t> heard(2000 * 2);
    mixer.Mix(heard.data(), 2000);
    int wrong = 0;
    for (int i = 0; i < 2000; ++i)
        for (int c = 0; c < 2; ++c) wrong += heard[static_cast<std::size_t>(i) * 2 + static_cast<std::size_t>(c)] != ramp(i, c);
    EXPECT_EQ(wrong, 0) << "sample for sample, both channels";
}

// Guards against sounds going on (or being lost) while the game is away: held channels
// are silent and let the device pause, the music still fades, and they play on from
// where they stood.
TEST(AudioMixer, HeldChannelsWaitSilentlyAndPlayOn) {
    AudioMixer mixer;
    Heard ear{mixer};
    std::string error;
    auto tone = mixer.LoadWav(Wav(2205, 8000), error);  // 4410 frames here
    ASSERT_TRUE(tone) << error;
    mixer.SetChannels(1);
    mixer.PlayChannel(0, tone, 0, 0);
    ear.Listen(2000);
    mixer.PauseChannels(true);
    EXPECT_FALSE(mixer.Busy()) << "nothing audible: the device may pause";
    EXPECT_EQ(ear.Listen(10000).first, 0);
    mixer.PauseChannels(false);
    EXPECT_TRUE(mixer.Busy());
    EXPECT_NEAR(ear.Listen(2000).second, 8000, 200) << "the rest of the sound";
    ear.Listen(1000);
    EXPECT_FALSE(mixer.Busy()) << "and only the rest";
}
