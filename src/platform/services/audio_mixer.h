#pragma once
// A small mixer on one SDL audio device: sound channels playing decoded WAV samples and
// one music track streamed from its WAV file, each with a volume, loops and linear
// fades. The device is paused while nothing plays, so a quiet game costs no audio work.
//
// Why not SDL_mixer: it links every codec it knows (fluidsynth with glib, OpenMP,
// libinstpatch; mpg123, opus, vorbis, FLAC, modplug), about 4 MB of memory and a few
// milliseconds of every start for a game that plays only WAV files, and it gives no way
// to pause its device.
//
// Everything but the device callback runs on the main loop; the callback takes the
// device lock that every call here takes too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioMixer {
public:
    static constexpr int MaxVolume = 128;

    // Samples in the device's format (16-bit, interleaved).
    struct Sample {
        std::vector<std::int16_t> pcm;
    };
    class MusicStream;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Opens the default output device (44100 Hz stereo, the music's own rate, unless the
    // device wants otherwise). False with `error` when there is none.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return m_device != 0; }

    // A whole WAV file's bytes decoded for this device; nullptr with `error`.
    std::shared_ptr<Sample> LoadWav(const std::string& bytes, std::string& error) const;
    // A WAV file that plays from disk a little at a time; nullptr with `error`.
    std::shared_ptr<MusicStream> OpenMusic(const std::string& path, std::string& error) const;

    void SetChannels(int count);
    // loops: 0 plays once, -1 for ever. Volumes 0..MaxVolume.
    void PlayChannel(int channel, std::shared_ptr<Sample> sample, int loops, int fadeInMs);
    void SetVolume(int channel, int volume);
    void FadeOutChannel(int channel, int ms);
    void HaltChannel(int channel);  // -1: every channel
    // Holds every sound channel where it is (music goes on), and lets them go on again.
    void PauseChannels(bool paused);

    // loops: -1 for ever, else how many times it plays (at least once).
    void PlayMusic(std::shared_ptr<MusicStream> music, int loops, int fadeInMs);
    void SetMusicVolume(int volume);
    void FadeOutMusic(int ms);
    void HaltMusic();
    bool MusicPlaying() const;
    bool MusicFadingOut() const;

    // Whether anything is playing (the device runs only then).
    bool Busy() const;
    // Main-loop step: pauses the device once everything has ended.
    void Update();
    bool DevicePaused() const { return m_paused; }

    // Bytes of the mixer's own buffers (samples belong to their callers).
    std::size_t BufferBytes() const { return m_accum.capacity() * sizeof(std::int32_t) + m_musicBuf.capacity() * sizeof(std::int16_t); }
    int Frequency() const { return m_freq; }
    int ChannelsPerFrame() const { return m_channels; }

    // Mixes `frames` frames into `out` (interleaved). The device callback calls this;
    // tests call it to hear what would play.
    void Mix(std::int16_t* out, int frames);

private:
    struct Fade {
        int from = MaxVolume, to = MaxVolume;
        std::int64_t length = 0, done = 0;  // in frames; length 0: no fade
        float Level() const;
        bool Over() const { return length == 0 || done >= length; }
    };
    struct Voice {
        std::shared_ptr<Sample> sample;
        std::size_t pos = 0;  // in samples (frame * channels)
        int loops = 0;
        int volume = MaxVolume;
        Fade fade;
        bool haltAfterFade = false;
    };
    struct Music {
        std::shared_ptr<MusicStream> stream;
        int loops = 0;
        Fade fade;
        bool haltAfterFade = false;
    };
    static void Callback(void* self, std::uint8_t* stream, int len);
    void Wake();
    void Lock() const;
    void Unlock() const;
    std::int64_t Frames(int ms) const { return static_cast<std::int64_t>(ms) * m_freq / 1000; }

    std::uint32_t m_device = 0;
    int m_freq = 44100, m_channels = 2;
    bool m_paused = true;
    bool m_channelsHeld = false;
    std::vector<Voice> m_voices;
    Music m_music;
    int m_musicVolume = MaxVolume;
    std::vector<std::int32_t> m_accum;
    std::vector<std::int16_t> m_musicBuf;
};

} // namespace hs
