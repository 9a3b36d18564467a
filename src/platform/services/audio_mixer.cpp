/*
 * Mixes sound channels and one music track into the 16-bit buffers that SDL asks for through its
 * audio callback. Sounds are converted whole to the device's rate and channel count when loaded,
 * while music is read from disk and converted piece by piece as the callback needs it. Open has to
 * come before loading, because it settles the rate and channel count that LoadWav and OpenMusic
 * convert to. The play, fade and halt calls edit shared state under the device lock; Mix reads
 * that state, moves it on and drops what has ended. Wake starts the device and Update pauses it
 * again.
 */
#include "platform/services/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace hs {

namespace {
// Samples are held as std::int16_t in the machine's own byte order, so Mix can add them up as
// plain integers.
constexpr int kDeviceFormat = AUDIO_S16SYS;

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters:
// 44 AC 00 00 gives 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The PCM layout of a WAV file and where its samples are.
struct WavLayout {
    SDL_AudioFormat format = 0;
    int channels = 0, freq = 0, frameBytes = 0;
    // dataStart is a byte offset in the file; dataBytes is a whole number of frames once
    // ReadWavLayout has succeeded.
    Sint64 dataStart = 0, dataBytes = 0;
};

// Walks the RIFF chunks up to "data" and leaves the samples themselves unread. The format chunk
// has to come before the data chunk, and unknown chunks are stepped over. On false `error` is set
// and `out` may be partly filled.
bool ReadWavLayout(SDL_RWops* rw, WavLayout& out, std::string& error) {
    std::uint8_t head[12];
    if (SDL_RWread(rw, head, 1, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    bool haveFmt = false;
    for (;;) {
        std::uint8_t ch[8];
        if (SDL_RWread(rw, ch, 1, 8) != 8) break;
        const std::uint32_t size = Le32(ch + 4);
        const Sint64 body = SDL_RWtell(rw);
        if (std::memcmp(ch, "fmt ", 4) == 0 && size >= 16) {
            std::uint8_t f[16];
            if (SDL_RWread(rw, f, 1, 16) != 16) break;
            // Tag 1 is integer PCM and tag 3 is floating point. WAV keeps 8-bit samples unsigned
            // and wider ones signed, hence AUDIO_U8 beside the signed formats.
            const int tag = Le16(f), bits = Le16(f + 14);
            out.channels = Le16(f + 2);
            out.freq = static_cast<int>(Le32(f + 4));
            if (tag == 1 && bits == 8) out.format = AUDIO_U8;
            else if (tag == 1 && bits == 16) out.format = AUDIO_S16LSB;
            else if (tag == 1 && bits == 32) out.format = AUDIO_S32LSB;
            else if (tag == 3 && bits == 32) out.format = AUDIO_F32LSB;
            else {
                error = "WAV sample format " + std::to_string(tag) + "/" + std::to_string(bits) + " bits is not played";
                return false;
            }
            // One sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
            out.frameBytes = bits / 8 * out.channels;
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // Zero channels would make frameBytes 0 and the remainder below a division by zero.
            if (!haveFmt || out.channels <= 0 || out.freq <= 0) break;
            out.dataStart = body;
            out.dataBytes = size;
            const Sint64 total = SDL_RWsize(rw);
            // The header may claim more than the file holds, as in a recording that was cut off. A
            // negative total means the size is unknown, and then the header's number stands.
            if (total >= 0) out.dataBytes = std::min<Sint64>(out.dataBytes, total - body);
            // Drops a torn last frame: 4410003 bytes of 4-byte frames become 4410000.
            out.dataBytes -= out.dataBytes % out.frameBytes;
            return true;
        }
        // Chunks are padded to an even length, so a body of 5 bytes takes 6. Seeking from `body`
        // also passes over whatever part of a longer format chunk was not read.
        if (SDL_RWseek(rw, body + size + (size & 1), RW_SEEK_SET) < 0) break;
    }
    error = "WAV file has no samples";
    return false;
}
} // namespace

// ---- music stream -------------------------------------------------------------------

class AudioMixer::MusicStream {
public:
    // Open can fail between making the two, so each is released only if it exists.
    ~MusicStream() {
        if (m_cvt) SDL_FreeAudioStream(m_cvt);
        if (m_rw) SDL_RWclose(m_rw);
    }
    bool Open(const std::string& path, int freq, int channels, std::string& error) {
        m_rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!m_rw) {
            error = SDL_GetError();
            return false;
        }
        // On this and the later failures the open file stays with the object, whose destructor
        // closes it.
        if (!ReadWavLayout(m_rw, m_wav, error)) return false;
        m_cvt = SDL_NewAudioStream(m_wav.format, static_cast<Uint8>(m_wav.channels), m_wav.freq, kDeviceFormat,
                                   static_cast<Uint8>(channels), freq);
        if (!m_cvt) {
            error = SDL_GetError();
            return false;
        }
        return Rewind();
    }
    // Starts the samples over. The converter is cleared too, or the tail of the previous pass
    // would be heard before the new beginning.
    bool Rewind() {
        m_read = 0;
        m_flushed = false;
        SDL_AudioStreamClear(m_cvt);
        return SDL_RWseek(m_rw, m_wav.dataStart, RW_SEEK_SET) >= 0;
    }
    // Up to n samples into out; fewer only at the end of the file.
    int Read(std::int16_t* out, int n) {
        int got = 0;
        while (got < n) {
            // The converter is emptied before more of the file is read, so it never piles up more
            // than about one block's worth. Available bytes are halved because the device format
            // has two bytes a sample.
            const int avail = SDL_AudioStreamAvailable(m_cvt) / 2;
            if (avail > 0) {
                const int r = SDL_AudioStreamGet(m_cvt, out + got, std::min(avail, n - got) * 2);
                if (r <= 0) break;
                got += r / 2;
                continue;
            }
            if (m_read >= m_wav.dataBytes) {
                // The flush hands out the last samples the converter was holding back for
                // resampling, so one more round is needed after it. Only when that round finds
                // nothing either is the stream at its end.
                if (m_flushed) break;
                SDL_AudioStreamFlush(m_cvt);
                m_flushed = true;
                continue;
            }
            std::uint8_t buf[8192];
            Sint64 want = std::min<Sint64>(sizeof buf, m_wav.dataBytes - m_read);
            // Whole frames only, since the converter works on frames; with 6-byte frames 8192 is
            // cut to 8190.
            want -= want % m_wav.frameBytes;
            const std::size_t r = want > 0 ? SDL_RWread(m_rw, buf, 1, static_cast<std::size_t>(want)) : 0;
            if (r == 0) {
                m_read = m_wav.dataBytes;  // cut short: end here
                continue;
            }
            m_read += static_cast<Sint64>(r);
            SDL_AudioStreamPut(m_cvt, buf, static_cast<int>(r));
        }
        return got;
    }

private:
    SDL_RWops* m_rw = nullptr;
    SDL_AudioStream* m_cvt = nullptr;
    WavLayout m_wav;
    // Counts bytes taken from the file, not converted samples, so that it can be compared with
    // dataBytes.
    Sint64 m_read = 0;
    bool m_flushed = false;
};

// ---- mixer ----------------------------------------------------------------------------

float AudioMixer::Fade::Level() const {
    // Without a fade the level is `to`, full volume by default. Otherwise it moves in a straight
    // line: from 0 to 128 with 250 of 1000 frames done gives 32.
    if (length <= 0) return static_cast<float>(to);
    const float t = std::min(1.0f, static_cast<float>(done) / static_cast<float>(length));
    return static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
}

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open(std::string& error) {
    if (m_device) return true;
    SDL_AudioSpec want{}, have{};
    // The music is 44100 Hz stereo and streams at its own rate; sounds at other rates are
    // converted once when loaded. 1024 frames is 23 ms a buffer.
    want.freq = 44100;
    want.format = kDeviceFormat;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // Rate and channel count may come back different, but a change of sample format is not
    // allowed, so SDL converts that itself and the callback can count on 16-bit samples.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) {
        error = SDL_GetError();
        return false;
    }
    m_freq = have.freq;
    m_channels = have.channels;
    m_paused = true;  // opened paused; the first sound starts it
    return true;
}

void AudioMixer::Close() {
    if (!m_device) return;
    // Closing ends the callback before it returns, so the voices and the music can be cleared
    // without the lock. The channel count goes with them: SetChannels is needed again after
    // another Open.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_voices.clear();
    m_music = {};
    m_paused = true;
}

// Does nothing without a device, where no callback can run at the same time; the state calls and
// Mix then work unlocked.
void AudioMixer::Lock() const {
    if (m_device) SDL_LockAudioDevice(m_device);
}
void AudioMixer::Unlock() const {
    if (m_device) SDL_UnlockAudioDevice(m_device);
}

// m_paused is touched on the main loop only and so needs no lock.
void AudioMixer::Wake() {
    if (m_device && m_paused) {
        SDL_PauseAudioDevice(m_device, 0);
        m_paused = false;
    }
}

// Decodes and converts in one go, so that playing needs no more than a copy with gain. The sample
// fits only the rate and channel count the device has now.
std::shared_ptr<AudioMixer::Sample> AudioMixer::LoadWav(const std::string& bytes, std::string& error) const {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto sample = std::make_shared<Sample>();
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, kDeviceFormat,
                                        static_cast<Uint8>(m_channels), m_freq);
    bool ok = built >= 0;
    if (ok) {
        // The conversion works in place and may need len_mult times the input while it runs, for
        // instance when mono becomes stereo. The floor of 1 covers a conversion with nothing to
        // do.
        std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(len);
        ok = built == 0 || SDL_ConvertAudio(&cvt) == 0;
        // A result of 0 from building means the formats already match: the bytes are used as they
        // are and len_cvt is not read.
        const int bytes = built == 0 ? static_cast<int>(len) : cvt.len_cvt;
        if (ok) sample->pcm.assign(reinterpret_cast<const std::int16_t*>(work.data()),
                                   reinterpret_cast<const std::int16_t*>(work.data()) + bytes / 2);
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeWAV(buf);
    return ok ? sample : nullptr;
}

std::shared_ptr<AudioMixer::MusicStream> AudioMixer::OpenMusic(const std::string& path, std::string& error) const {
    auto m = std::make_shared<MusicStream>();
    if (!m->Open(path, m_freq, m_channels, error)) return nullptr;
    return m;
}

void AudioMixer::SetChannels(int count) {
    Lock();
    // Growing adds silent channels at full volume; shrinking drops the voices past the end, along
    // with their sounds.
    m_voices.resize(static_cast<std::size_t>(std::max(0, count)));
    Unlock();
}

void AudioMixer::PlayChannel(int channel, std::shared_ptr<Sample> sample, int loops, int fadeInMs) {
    if (channel < 0 || channel >= static_cast<int>(m_voices.size()) || !sample) return;
    Lock();
    Voice& v = m_voices[static_cast<std::size_t>(channel)];
    // The volume belongs to the channel, not to the sound, so it outlives the reset that clears
    // position, fade and halt flag.
    const int volume = v.volume;
    v = {};
    v.volume = volume;
    v.sample = std::move(sample);
    v.loops = loops;
    if (fadeInMs > 0) v.fade = {0, MaxVolume, Frames(fadeInMs), 0};
    Unlock();
    Wake();
}

void AudioMixer::SetVolume(int channel, int volume) {
    if (channel < 0 || channel >= static_cast<int>(m_voices.size())) return;
    Lock();
    m_voices[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, MaxVolume);
    Unlock();
}

void AudioMixer::FadeOutChannel(int channel, int ms) {
    if (channel < 0 || channel >= static_cast<int>(m_voices.size())) return;
    Lock();
    Voice& v = m_voices[static_cast<std::size_t>(channel)];
    if (v.sample) {
        // Starts from the level reached so far, so a sound halfway through its fade-in goes down
        // from 64 and does not jump to 128 first.
        v.fade = {static_cast<int>(v.fade.Level()), 0, Frames(ms), 0};
        v.haltAfterFade = true;
        if (ms <= 0) v.sample.reset();
    }
    Unlock();
}

void AudioMixer::HaltChannel(int channel) {
    Lock();
    for (std::size_t i = 0; i < m_voices.size(); ++i)
        if (channel < 0 || static_cast<int>(i) == channel) {
            const int volume = m_voices[i].volume;
            m_voices[i] = {};
            m_voices[i].volume = volume;
        }
    Unlock();
}

void AudioMixer::PauseChannels(bool paused) {
    Lock();
    m_channelsHeld = paused;
    Unlock();
    // Held voices do not count as busy, so Update may have paused the device in the meantime and
    // releasing them has to start it. Busy takes the lock itself and is called after Unlock.
    if (!paused && Busy()) Wake();
}

void AudioMixer::PlayMusic(std::shared_ptr<MusicStream> music, int loops, int fadeInMs) {
    if (!music) return;
    Lock();
    // Done under the lock, because the same stream may be the one the callback is reading.
    music->Rewind();
    m_music = {};
    m_music.stream = std::move(music);
    m_music.loops = loops;
    if (fadeInMs > 0) m_music.fade = {0, MaxVolume, Frames(fadeInMs), 0};
    Unlock();
    Wake();
}

void AudioMixer::SetMusicVolume(int volume) {
    Lock();
    m_musicVolume = std::clamp(volume, 0, MaxVolume);
    Unlock();
}

void AudioMixer::FadeOutMusic(int ms) {
    Lock();
    if (m_music.stream) {
        if (ms <= 0) {
            m_music = {};
        } else {
            m_music.fade = {static_cast<int>(m_music.fade.Level()), 0, Frames(ms), 0};
            m_music.haltAfterFade = true;
        }
    }
    Unlock();
}

void AudioMixer::HaltMusic() {
    Lock();
    m_music = {};
    Unlock();
}

// Stays true through a fade-out, until Mix drops the stream at its end.
bool AudioMixer::MusicPlaying() const {
    Lock();
    const bool playing = m_music.stream != nullptr;
    Unlock();
    return playing;
}

bool AudioMixer::MusicFadingOut() const {
    Lock();
    const bool fading = m_music.stream && m_music.haltAfterFade;
    Unlock();
    return fading;
}

bool AudioMixer::Busy() const {
    Lock();
    bool busy = m_music.stream != nullptr;
    for (const Voice& v : m_voices) busy = busy || (v.sample != nullptr && !m_channelsHeld);
    Unlock();
    return busy;
}

void AudioMixer::Update() {
    if (m_device && !m_paused && !Busy()) {
        SDL_PauseAudioDevice(m_device, 1);
        m_paused = true;
    }
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int len) {
    // From bytes to frames: 4096 bytes of 16-bit stereo are 4096 / 2 / 2 = 1024 frames. SDL holds
    // the device lock during this call, so Mix does not take it.
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), len / 2 / static_cast<AudioMixer*>(self)->m_channels);
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
    const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_channels);
    // Sums are kept in 32 bits so that loud voices together do not wrap around before the final
    // clamp.
    m_accum.assign(n, 0);
    const int ch = m_channels;
    // Adds `count` samples of src from accum[at] on at a gain that moves along a fade.
    auto add = [&](const std::int16_t* src, std::size_t at, std::size_t count, int volume, Fade& fade) {
        for (std::size_t i = 0; i < count; i += static_cast<std::size_t>(ch)) {
            // Both factors run to 128, hence the division by 128 * 128: a fade level of 64 at
            // volume 128 gives a gain of 0.5.
            const float gain = fade.Level() * static_cast<float>(volume) / (MaxVolume * MaxVolume);
            for (int c = 0; c < ch; ++c)
                m_accum[at + i + static_cast<std::size_t>(c)] += static_cast<std::int32_t>(static_cast<float>(src[i + static_cast<std::size_t>(c)]) * gain);
            // Moves once a frame, not once a sample, so all channels of a frame share one gain and
            // a fade lasts the same in mono and stereo.
            if (fade.length > 0 && fade.done < fade.length) ++fade.done;
        }
    };
    for (Voice& v : m_voices) {
        std::size_t at = 0;
        // A held voice is not entered at all, so its position and its fade both stand still.
        while (v.sample && at < n && !m_channelsHeld) {
            const std::vector<std::int16_t>& pcm = v.sample->pcm;
            if (v.pos >= pcm.size()) {
                // loops counts repeats after the first pass: 2 is heard three times, and a
                // negative count is never used up. An empty sample ends here, as it would
                // otherwise loop without moving on.
                if (v.loops == 0 || pcm.empty()) { v.sample.reset(); break; }
                if (v.loops > 0) --v.loops;
                v.pos = 0;
                continue;
            }
            const std::size_t take = std::min(n - at, pcm.size() - v.pos);
            add(pcm.data() + v.pos, at, take, v.volume, v.fade);
            v.pos += take;
            at += take;
            // The fade may have ended inside this piece; the frames after that point were added at
            // gain 0, so nothing is cut audibly.
            if (v.haltAfterFade && v.fade.Over()) v.sample.reset();
        }
    }
    if (m_music.stream) {
        std::vector<std::int16_t>& buf = m_musicBuf;
        buf.resize(n);
        std::size_t at = 0;
        bool rewound = false;
        while (m_music.stream && at < n) {
            const int got = m_music.stream->Read(buf.data() + at, static_cast<int>(n - at));
            if (got > 0) {
                add(buf.data() + at, at, static_cast<std::size_t>(got), m_musicVolume, m_music.fade);
                at += static_cast<std::size_t>(got);
                rewound = false;
                if (m_music.haltAfterFade && m_music.fade.Over()) m_music = {};
                continue;
            }
            // End of the file: again, or done. A file with nothing to give ends at once.
            if (m_music.loops == 1 || m_music.loops == 0 || rewound) { m_music = {}; break; }
            // Here loops counts whole plays, unlike for channels: 3 goes to 2, then 1, and the
            // third end of the file stops the music. A negative count goes on for ever.
            if (m_music.loops > 1) --m_music.loops;
            m_music.stream->Rewind();
            rewound = true;
        }
    }
    // Writes every sample, silence included, and limits loud sums: 30000 + 10000 comes out as
    // 32767.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(m_accum[i], -32768, 32767));
}

} // namespace hs
