/*
 * Plays WAV sounds on mixer channels and one streamed music track, sorted into groups that each
 * own a fixed set of agents, the slots a sound occupies while it plays. A play request gets a
 * serial id, then starts at once if its clip is known, or waits in a loading list until the bytes
 * arrive and are decoded into the clip cache. Starting takes a free agent or replaces a weaker
 * one; music also passes through a pending slot, so that it waits for a running fade-out. The
 * frame update counts down the remaining time, frees agents and asks the engine to wake in time.
 * Agents are kept up to date without an audio device too, so queries still give answers.
 */
#include "platform/services/sound_manager.h"

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hs {
namespace {
// One audio device per process: the first manager that opens it owns it.
bool g_deviceTaken = false;

// A group with exactly this name gets the music treatment: one agent, no mixer channel of its own,
// and clips streamed from the file.
constexpr const char* kMusicGroup = "Music";

// Volumes outside 0 to 1 are clamped before scaling, so the mixer gets 0 to MaxVolume.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * AudioMixer::MaxVolume)); }
// Rounded to whole milliseconds: 0.25 s gives 250, and a negative time gives 0, meaning no fade.
int Ms(float seconds) { return static_cast<int>(std::lround(std::max(0.0f, seconds) * 1000.0f)); }

// Music streams from its file while it plays; only this much of it is read first, for
// the length in its header.
constexpr std::size_t kMusicHeadBytes = 16 * 1024;

// Reads four bytes, lowest first: 44 AC 00 00 (hex) gives 0xAC44, which is 44100. The casts
// through unsigned char keep bytes above 0x7F from being sign-extended. The caller must make sure
// that at + 3 is inside the text.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Length of a PCM WAV in seconds from its header alone; 0 when the header does not say.
float WavHeaderSeconds(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    std::uint32_t bytesPerSecond = 0, dataBytes = 0;
    bool pcm = false;
    // Walks the chunks after the 12-byte file header. Each has a 4-byte id and a 4-byte size
    // before its body, so at least 8 bytes must be left to read one.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Le32(b, at + 4);
        if (b.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= b.size()) {
            const unsigned tag = static_cast<unsigned char>(b[at + 8]) | static_cast<unsigned char>(b[at + 9]) << 8;
            pcm = tag == 1 || tag == 3 || tag == 0xFFFE;
            // The byte rate stands 8 bytes into the chunk's body, after the 8 bytes of id and
            // size. The test above has made sure that the first 16 body bytes are there.
            bytesPerSecond = Le32(b, at + 16);
        } else if (b.compare(at, 4, "data") == 0) {
            // Only the size is needed, so the samples may lie beyond the bytes passed in; that is
            // why the head of a music file is enough. The walk ends here, so a format chunk counts
            // only if it comes before the data.
            dataBytes = size;
            break;
        }
        // Chunk bodies are padded to an even length without counting the pad byte: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!pcm || bytesPerSecond == 0 || dataBytes == 0) return 0;
    // For example, 176400 data bytes at 88200 bytes a second last 2 seconds.
    return static_cast<float>(dataBytes) / static_cast<float>(bytesPerSecond);
}

// Length of a WAV in seconds, without an audio device: from the header, else by decoding.
float WavSeconds(const std::string& bytes) {
    if (const float s = WavHeaderSeconds(bytes); s > 0) return s;
    // SDL reads straight from `bytes` without copying, so the text must stay alive until the load
    // below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return 0;
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw itself, on failure too, so there is nothing to release on the early
    // return.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return 0;
    SDL_FreeWAV(buf);
    const int frameBytes = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) return 0;
    // Bytes to frames to seconds: 176400 bytes of 16-bit stereo are 4 bytes a frame, so 44100
    // frames, or 1 second at 44100 Hz.
    return static_cast<float>(len) / static_cast<float>(frameBytes) / static_cast<float>(wav.freq);
}
} // namespace

// A manager that gets no device, because it wasn't asked for, is taken or failed to open, still
// works as a silent one: m_audioOpen guards the calls that would make sound.
SoundManager::SoundManager(EngineServices& engine, bool openDevice) : m_engine(engine) {
    if (openDevice && !g_deviceTaken) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("Audio is not available, sound is off: {0}", SDL_GetError());
        } else if (std::string error; !m_mixer.Open(error)) {
            Log::Warning("Audio is not available, sound is off: {0}", error);
            // Undoes the successful init above. m_ownsDevice stays false, so the destructor won't
            // quit the subsystem a second time.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            m_audioOpen = true;
            m_ownsDevice = true;
            g_deviceTaken = true;
        }
    }
    // The engine keeps the callbacks below, so they hold a handle and test it on each call instead
    // of capturing `this`.
    const Handle<SoundManager> self(this, m_life);
    engine.AddPhase(FramePhase::Loads, [self](float, float rdt) {
        if (SoundManager* s = self.get()) s->Update(rdt);
    });
    engine.events.On<AppBackgroundEvent>([self](const void*, const AppBackgroundEvent& e) {
        SoundManager* s = self.get();
        if (!s) return;
        if (e.InBackground) s->EnterBackground();
        else s->LeaveBackground();
    });
}

// The mixer closes before the clips go, since it may still be playing from their samples. Only the
// manager that opened the device quits the subsystem and frees the device for a later one.
SoundManager::~SoundManager() {
    m_mixer.Close();
    m_clips.clear();
    if (m_ownsDevice) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceTaken = false;
    }
}

bool SoundManager::AddSoundGroup(const std::string& name, int agentCount, bool avoidSamePriority) {
    if (name.empty() || HasSoundGroup(name)) {
        Log::Error("Sound group '{0}' is invalid or already exist.", name);
        return false;
    }
    Group g;
    g.name = name;
    g.music = name == kMusicGroup;
    g.avoidSamePriority = avoidSamePriority;
    // The music group has one agent whatever count was asked for; other groups get at least one,
    // so a count of 0 or less still gives a group that can play.
    const int n = g.music ? 1 : std::max(1, agentCount);
    g.agents.resize(static_cast<std::size_t>(n));
    if (!g.music) {
        // Channel numbers run on across groups, so no two agents share a channel. The mixer is
        // then told the new total.
        for (auto& a : g.agents) a.channel = m_nextChannel++;
        if (m_audioOpen) m_mixer.SetChannels(m_nextChannel);
    }
    m_groups.emplace(name, std::move(g));
    return true;
}

// Answers a serial id, or 0 for an unknown group; 0 also marks a free agent, so ids are counted up
// before use. An id doesn't promise sound: the load may still fail, or Start may turn the sound
// down for its priority.
int SoundManager::PlaySound(const std::string& assetName, const std::string& groupName, int loadPriority,
                            const PlaySoundParams& params) {
    if (!HasSoundGroup(groupName)) {
        Log::Error("Sound group '{0}' is not exist.", groupName);
        return 0;
    }
    const int serialId = ++m_serial;
    if (auto c = m_clips.find(assetName); c != m_clips.end()) {
        // Known already: it starts now, a click's sound a frame sooner.
        Start({serialId, assetName, groupName, params}, *c->second);
        return serialId;
    }
    // Queued before the load is asked for, so that OnLoaded finds the entry whenever the callback
    // comes. The entry is also what StopSound removes to cancel.
    m_loading.push_back({serialId, assetName, groupName, params});
    const bool music = m_groups[groupName].music;
    m_engine.resources->LoadBytes(assetName, loadPriority,
        [self = Handle<SoundManager>(this, m_life), serialId](bool ok, std::string bytes, std::string error) {
            if (SoundManager* s = self.get()) s->OnLoaded(serialId, ok, std::move(bytes), error);
        }, music ? kMusicHeadBytes : SIZE_MAX);
    return serialId;
}

bool SoundManager::IsLoadingSound(int serialId) const {
    return std::any_of(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
}

// Builds a clip and stores it in m_clips, which owns it; the returned pointer is just a view. On
// failure nothing is stored, so a later play of the same asset loads it again.
SoundManager::Clip* SoundManager::Decode(const std::string& assetName, std::string bytes, bool music, std::string& error) {
    auto clip = std::make_unique<Clip>();
    // Measured first, because the bytes are moved into the clip next and dropped further down.
    clip->seconds = music ? WavHeaderSeconds(bytes) : WavSeconds(bytes);
    clip->bytes = std::move(bytes);
    if (m_audioOpen) {
        if (music) {
            // Streamed from the file (a few kilobytes at a time), not held in memory.
            clip->bytes.clear();
            // clear() alone keeps the capacity; this asks for the memory back.
            clip->bytes.shrink_to_fit();
            clip->music = m_mixer.OpenMusic(m_engine.resources->PathOf(assetName), error);
        } else {
            clip->chunk = m_mixer.LoadWav(clip->bytes, error);
            clip->bytes.clear();  // the chunk holds its own samples
            clip->bytes.shrink_to_fit();
        }
        if (!clip->music && !clip->chunk) return nullptr;
    } else if (clip->seconds <= 0) {
        // With no mixer to try the file, a known length is the one sign that it is a WAV.
        error = "not a readable WAV file";
        return nullptr;
    } else {
        clip->bytes.clear();
        clip->bytes.shrink_to_fit();
    }
    Clip* raw = clip.get();
    m_clips[assetName] = std::move(clip);
    return raw;
}

void SoundManager::OnLoaded(int serialId, bool ok, std::string bytes, const std::string& error) {
    auto it = std::find_if(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
    if (it == m_loading.end()) return;  // stopped while loading
    // Taken out of the list before erase, which would destroy the entry.
    Loading l = std::move(*it);
    m_loading.erase(it);
    auto g = m_groups.find(l.groupName);
    if (g == m_groups.end()) return;
    Clip* clip = nullptr;
    // Looked up before `ok`: two requests for one asset can load side by side, and the later one
    // uses the clip the earlier one stored, even if its own load failed.
    if (auto c = m_clips.find(l.assetName); c != m_clips.end()) {
        clip = c->second.get();
    } else if (!ok) {
        Log::Warning("Play sound failure, asset '{0}', error message '{1}'.", l.assetName, error);
        return;
    } else {
        std::string why;
        clip = Decode(l.assetName, std::move(bytes), g->second.music, why);
        if (!clip) {
            Log::Warning("Play sound failure, asset '{0}', error message '{1}'.", l.assetName, why);
            return;
        }
    }
    Start(l, *clip);
}

// Frees the agent at once, even when the sound fades out: the fade goes on in the mixer while the
// slot can take a new sound. For music a copy stays in m_musicFading, so that the fading track can
// still be named and timed.
void SoundManager::Halt(Group& g, Agent& a, float fadeOutSeconds) {
    if (a.serialId == 0) return;
    if (g.music) {
        if (fadeOutSeconds > 0) {
            // Set before the copy is made, because Update counts down the copy's fadeOut.
            a.fadeOut = fadeOutSeconds;
            m_musicFading = a;
            if (m_audioOpen) m_mixer.FadeOutMusic(Ms(fadeOutSeconds));
        } else {
            m_musicFading = {};
            if (m_audioOpen) m_mixer.HaltMusic();
        }
    } else if (m_audioOpen) {
        if (fadeOutSeconds > 0) m_mixer.FadeOutChannel(a.channel, Ms(fadeOutSeconds));
        else m_mixer.HaltChannel(a.channel);
    }
    // The channel belongs to the agent for good, so it must outlive the reset of the other fields.
    const int channel = a.channel;
    a = {};
    a.channel = channel;
}

// Both callers have checked that the group exists; the [] below would otherwise create one with no
// agents.
void SoundManager::Start(const Loading& l, Clip& clip) {
    Group& g = m_groups[l.groupName];
    // A free agent, else the weakest one the new sound may replace.
    Agent* target = nullptr;
    for (auto& a : g.agents)
        if (a.serialId == 0) { target = &a; break; }
    if (!target) {
        for (auto& a : g.agents) {
            // With agents at priorities 4, 2 and 3 and a new sound at 3, the one at 2 is replaced.
            // If all stand at 3, the first gives way, unless avoidSamePriority is set: then the
            // new sound is dropped. Among equals the first stays chosen because the second test is
            // strict.
            const bool weaker = g.avoidSamePriority ? a.priority < l.params.priority : a.priority <= l.params.priority;
            if (weaker && (!target || a.priority < target->priority)) target = &a;
        }
        if (!target) {
            Log::Debug("Sound '{0}' ignored due to low priority.", l.assetName);
            return;
        }
        // A replaced sound is cut without a fade, as its channel is needed right away.
        Halt(g, *target, 0);
    }
    target->serialId = l.serialId;
    target->assetName = l.assetName;
    target->priority = l.params.priority;
    target->volume = l.params.volumeInSoundGroup;
    target->loop = l.params.loop;
    target->remaining = clip.seconds > 0 ? clip.seconds : 0;
    target->fadeOut = -1;
    // Recorded for each sound that got an agent, with or without an audio device.
    m_played.push_back({l.serialId, l.assetName, l.groupName, l.params.priority, l.params.volumeInSoundGroup,
                        l.params.loop, l.params.fadeInSeconds});
    if (g.music) {
        m_musicFadeIn = l.params.fadeInSeconds;
        // Music doesn't start here directly. It goes to the pending slot, and TryStartPendingMusic
        // plays it now or, while an old track fades, from a later Update.
        m_musicPending = *target;
        m_musicPendingFadeIn = l.params.fadeInSeconds;
        TryStartPendingMusic();
        return;
    }
    if (!m_audioOpen || !clip.chunk) return;
    // A sound that doesn't loop passes 0 here, while PlayMusic is given 1 for the same case; -1
    // means endless in both.
    const int loops = l.params.loop ? -1 : 0;
    m_mixer.SetVolume(target->channel, MixVolume(target->volume));
    m_mixer.PlayChannel(target->channel, clip.chunk, loops, Ms(l.params.fadeInSeconds));
}

// Called on each start of music and on each Update, and does nothing without a pending track.
void SoundManager::TryStartPendingMusic() {
    if (m_musicPending.serialId == 0) return;
    if (!m_audioOpen) {
        // Without a device nothing will ever play it; left in place, it would make Update keep the
        // loop awake for good.
        m_musicPending = {};
        return;
    }
    // A new track waits until the old one's fade-out has ended.
    if (m_mixer.MusicFadingOut()) return;
    auto c = m_clips.find(m_musicPending.assetName);
    if (c != m_clips.end() && c->second->music) {
        m_mixer.SetMusicVolume(MixVolume(m_musicPending.volume));
        const int loops = m_musicPending.loop ? -1 : 1;
        m_mixer.PlayMusic(c->second->music, loops, Ms(m_musicPendingFadeIn));
    }
    // Cleared even when the clip has no stream, so that it isn't tried again each frame.
    m_musicPending = {};
}

// A sound can be stopped in each state: while loading its entry is removed, and OnLoaded then
// finds nothing to start; as waiting music it leaves the pending slot; while playing its agent is
// halted. False means that the id is unknown or the sound has already ended.
bool SoundManager::StopSound(int serialId, float fadeOutSeconds) {
    if (IsLoadingSound(serialId)) {
        m_loading.erase(std::remove_if(m_loading.begin(), m_loading.end(),
                                       [&](const Loading& l) { return l.serialId == serialId; }),
                        m_loading.end());
        return true;
    }
    for (auto& [name, g] : m_groups)
        for (auto& a : g.agents)
            if (a.serialId == serialId) {
                if (g.music && m_musicPending.serialId == serialId) m_musicPending = {};
                Halt(g, a, fadeOutSeconds);
                return true;
            }
    return false;
}

// Loads under way still finish, but OnLoaded finds no entry for them and drops the result.
void SoundManager::StopAllLoadingSounds() { m_loading.clear(); }

void SoundManager::StopAllLoadedSounds(float fadeOutSeconds) {
    for (auto& [name, g] : m_groups)
        for (auto& a : g.agents) Halt(g, a, fadeOutSeconds);
    m_musicPending = {};
    // A track that was already fading out has no agent any more, so the loop above misses it; a
    // stop without a fade has to cut it here.
    if (fadeOutSeconds <= 0) {
        m_musicFading = {};
        if (m_audioOpen) m_mixer.HaltMusic();
    }
}

// Streamed music has no chunk and adds nothing here. Capacity is counted rather than size, since
// that is the memory really held, at 2 bytes a sample.
std::size_t SoundManager::AudioBytes() const {
    std::size_t n = m_mixer.BufferBytes();
    for (const auto& [name, clip] : m_clips)
        if (clip->chunk) n += clip->chunk->pcm.capacity() * sizeof(std::int16_t);
    return n;
}

// Names the track that holds the music agent, which may still be waiting for the old one to fade.
// front() is valid because a music group is made with one agent.
std::string SoundManager::CurrentMusicAsset() const {
    auto g = m_groups.find(kMusicGroup);
    if (g == m_groups.end()) return {};
    return g->second.agents.front().assetName;
}

std::string SoundManager::FadingOutMusicAsset() const { return m_musicFading.assetName; }

float SoundManager::CurrentMusicFadeIn() const { return CurrentMusicAsset().empty() ? 0 : m_musicFadeIn; }

bool SoundManager::IsPlaying(int serialId) const {
    // Free agents carry 0, so without this test an id of 0 would count as playing.
    if (serialId == 0) return false;
    for (auto& [name, g] : m_groups)
        for (auto& a : g.agents)
            if (a.serialId == serialId) return true;
    return false;
}

std::vector<std::string> SoundManager::PlayingAssets(const std::string& groupName) const {
    std::vector<std::string> v;
    auto g = m_groups.find(groupName);
    if (g == m_groups.end()) return v;
    for (auto& a : g->second.agents)
        if (a.serialId != 0) v.push_back(a.assetName);
    return v;
}

void SoundManager::EnterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    auto g = m_groups.find(kMusicGroup);
    // A copy to compare with on return. The agent itself stays taken, so the track still counts as
    // current while in the background.
    m_heldMusic = g != m_groups.end() ? g->second.agents.front() : Agent{};
    if (!m_audioOpen) return;
    // The fade runs on the mixer's own thread, so it ends even while our loop sleeps.
    if (m_heldMusic.serialId != 0 && m_mixer.MusicPlaying()) m_mixer.FadeOutMusic(1000);
    m_mixer.PauseChannels(true);
}

void SoundManager::LeaveBackground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    const Agent held = m_heldMusic;
    m_heldMusic = {};
    m_returnedMusic.clear();
    if (m_audioOpen) m_mixer.PauseChannels(false);
    auto g = m_groups.find(kMusicGroup);
    // The track comes back only if the same serial still holds the music agent. If it was stopped
    // or replaced meanwhile, the held copy is out of date and nothing restarts.
    if (held.serialId == 0 || g == m_groups.end() || g->second.agents.front().serialId != held.serialId) return;
    m_returnedMusic = held.assetName;
    if (!m_audioOpen) return;
    auto c = m_clips.find(held.assetName);
    if (c == m_clips.end() || !c->second->music) return;
    // The old fade-out ends here: the held track starts again from its beginning.
    m_mixer.HaltMusic();
    m_mixer.SetMusicVolume(MixVolume(held.volume));
    m_mixer.PlayMusic(c->second->music, held.loop ? -1 : 1, 1000);
}

// Runs once a frame. The old track's fade is counted down first, then waiting music gets its
// chance, and only then are wake times set from what is left.
void SoundManager::Update(float realElapseSeconds) {
    if (m_musicFading.serialId != 0) {
        m_musicFading.fadeOut -= realElapseSeconds;
        if (m_musicFading.fadeOut <= 0) m_musicFading = {};
    }
    TryStartPendingMusic();
    // The loop may sleep while sounds play: it is woken when a fade or a sound ends.
    if (m_musicFading.serialId != 0) m_engine.WakeIn(m_musicFading.fadeOut);
    // Waiting music depends on the mixer's own fade state, which has no time to wait for, so the
    // loop stays awake and asks each frame.
    if (m_musicPending.serialId != 0) m_engine.KeepAwake();
    for (auto& [name, g] : m_groups)
        for (auto& a : g.agents) {
            // Looping sounds never run out. A clip of unknown length has 0 remaining and is
            // skipped too, so its agent stays taken until it is stopped or replaced.
            if (a.serialId == 0 || a.loop || a.remaining <= 0) continue;
            a.remaining -= realElapseSeconds;
            if (a.remaining <= 0) {
                const int channel = a.channel;
                a = {};
                a.channel = channel;
            } else {
                // Half a second left after a 0.016 s frame gives 0.484, and the loop is asked to
                // wake then, so the agent is freed on time even if nothing else happens.
                m_engine.WakeIn(a.remaining);
            }
        }
    if (m_audioOpen) m_mixer.Update();
}

} // namespace hs
