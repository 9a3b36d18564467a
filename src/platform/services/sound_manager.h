#pragma once
// Sound manager on our small mixer (audio_mixer.h): sound groups with a number of agents (channels), sounds
// loaded through the resource loader and played with a priority, volume, loop and
// fades. The group named "Music" plays on the mixer's music stream (one track at a
// time; a new track waits for the old one's fade-out to end); every other group plays
// samples on its own channels. The device is paused while nothing plays.
//
// When the audio device cannot open (no sound card; headless runs) the manager goes on
// silently with the same bookkeeping, so callers and tests see what would play.
// Bookkeeping runs on real frame time, never on the mixer's thread.
#include "platform/app/engine_services.h"
#include "platform/services/audio_mixer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hs {


struct PlaySoundParams {
    bool loop = false;
    int priority = 0;                 // playing priority inside the group; higher wins an agent
    float volumeInSoundGroup = 1.0f;  // 0..1
    float fadeInSeconds = 0;
    float spatialBlend = 0;           // kept for the callers' contract; the game's sounds are 2D
};

// One sound that started playing (or would have, when silent).
struct PlayedSound {
    int serialId = 0;
    std::string assetName;
    std::string groupName;
    int priority = 0;
    float volume = 1;
    bool loop = false;
    float fadeInSeconds = 0;
};

class SoundManager : public Service {
public:
    // openDevice false keeps the manager silent from the start.
    SoundManager(EngineServices& engine, bool openDevice = true);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Whether sound really reaches a device.
    bool AudioOpen() const { return m_audioOpen; }

    // agentCount: how many sounds of the group play at once ("Music" always plays one).
    bool AddSoundGroup(const std::string& name, int agentCount, bool avoidBeingReplacedBySamePriority = false);
    bool HasSoundGroup(const std::string& name) const { return m_groups.count(name) != 0; }

    // Plays the asset: at once when it was loaded before, else once the loader has read
    // it (a later frame). Answers the serial id (> 0), or 0 with an error logged when the
    // group does not exist.
    int PlaySound(const std::string& assetName, const std::string& groupName, int loadPriority,
                  const PlaySoundParams& params = {});
    bool IsLoadingSound(int serialId) const;
    // False when the id is neither loading nor playing.
    bool StopSound(int serialId, float fadeOutSeconds = 0);
    void StopAllLoadingSounds();
    void StopAllLoadedSounds(float fadeOutSeconds = 0);

    // Bookkeeping for callers and tests.
    std::string CurrentMusicAsset() const;    // the track playing or about to, empty when none
    std::string FadingOutMusicAsset() const;  // the track fading out, empty when none
    float CurrentMusicFadeIn() const;         // its fade-in in seconds
    bool IsPlaying(int serialId) const;
    // Sounds playing in a group now (asset names, oldest first).
    std::vector<std::string> PlayingAssets(const std::string& groupName) const;
    // Every sound that started, in order.
    const std::vector<PlayedSound>& PlayedLog() const { return m_played; }
    int LoadingCount() const { return static_cast<int>(m_loading.size()); }
    // Bytes of decoded sounds and of the mixer's own buffers.
    std::size_t AudioBytes() const;

    // Frame step (Loads phase): fades and ends of sounds, deferred music starts.
    void Update(float realElapseSeconds);

    // The app went to the background: the music fades out and sounds hold. Coming back
    // fades the same track in again, unless the game stopped or changed it meanwhile
    // (a mini-game's pause panel stops it; its continue button starts it).
    // Called on the engine's AppBackgroundEvent.
    void EnterBackground();
    void LeaveBackground();
    // The music track waiting for the return, empty when none.
    std::string HeldMusicAsset() const { return m_heldMusic.assetName; }
    // The track faded back in on the last return, empty when none came back.
    std::string ReturnedMusicAsset() const { return m_returnedMusic; }

private:
    struct Clip {
        std::string bytes;            // while decoding only (music streams from its file)
        std::shared_ptr<AudioMixer::Sample> chunk;
        std::shared_ptr<AudioMixer::MusicStream> music;
        float seconds = 0;            // length, 0 when unknown
        bool failed = false;
    };
    struct Agent {
        int serialId = 0;             // 0: free
        std::string assetName;
        int priority = 0;
        float volume = 1;
        bool loop = false;
        float remaining = 0;          // seconds left for a sound that does not loop
        float fadeOut = -1;           // seconds left of a fade-out; < 0 when not fading
        int channel = -1;             // mixer channel (chunk groups)
    };
    struct Group {
        std::string name;
        bool music = false;
        bool avoidSamePriority = false;
        std::vector<Agent> agents;
    };
    struct Loading {
        int serialId;
        std::string assetName;
        std::string groupName;
        PlaySoundParams params;
    };

    void OnLoaded(int serialId, bool ok, std::string bytes, const std::string& error);
    Clip* Decode(const std::string& assetName, std::string bytes, bool music, std::string& error);
    void Start(const Loading& l, Clip& clip);
    void Halt(Group& g, Agent& a, float fadeOutSeconds);
    void TryStartPendingMusic();

    EngineServices& m_engine;
    AudioMixer m_mixer;
    bool m_audioOpen = false;
    bool m_ownsDevice = false;
    int m_nextChannel = 0;
    std::map<std::string, Group> m_groups;
    std::map<std::string, std::unique_ptr<Clip>> m_clips;  // by asset name
    std::vector<Loading> m_loading;
    std::vector<PlayedSound> m_played;
    // The music that fades out on the stream; a started track waits for it.
    Agent m_musicFading;
    Agent m_musicPending;          // decided to play but not yet given to the mixer
    float m_musicPendingFadeIn = 0;
    float m_musicFadeIn = 0;
    int m_serial = 0;
    Agent m_heldMusic;             // the track faded out for the background
    bool m_inBackground = false;
    std::string m_returnedMusic;
    Lifetime m_life = std::make_shared<int>(0);  // last: ends first as the manager goes
};

} // namespace hs
