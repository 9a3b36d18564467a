#include "forms_fixture.h"

#include "shell/SoundExtension.h"
#include "shell/UISoundId.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace hs;
using namespace hs::test;

namespace {
struct SoundTest : FormsTest {
    std::vector<std::string> Played() const {
        std::vector<std::string> v;
        for (const auto& p : sound->PlayedLog()) v.push_back(p.groupName + " " + p.assetName);
        return v;
    }
};
} // namespace

// Guards against ids without rows playing something or failing silently.
TEST_F(SoundTest, MissingRowsWarnAndPlayNothing) {
    LogCapture log;
    EXPECT_FALSE(SoundExtension::PlayMusic(sound, 42).has_value());
    EXPECT_FALSE(SoundExtension::PlayUISound(sound, 77).has_value());
    app->Step(2);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not load music '42' from data table."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Can not load UI sound '77' from data table."));
    EXPECT_TRUE(sound->PlayedLog().empty());
}

// Guards against wrong play settings: music loops at priority 64 with a 1 s fade-in in
// "Music"; a UI sound plays once with its row's priority and volume in "UISound".
TEST_F(SoundTest, RowsDecideAssetGroupAndSettings) {
    ASSERT_TRUE(SoundExtension::PlayMusic(sound, 1).has_value());
    ASSERT_TRUE(SoundExtension::PlayUISound(sound, UISoundId::Hover).has_value());
    app->Step();
    ASSERT_EQ(sound->PlayedLog().size(), 2u);
    auto inGroup = [&](const std::string& g) {
        for (const auto& p : sound->PlayedLog())
            if (p.groupName == g) return p;
        return PlayedSound{};
    };
    const PlayedSound m = inGroup("Music");
    EXPECT_EQ(m.assetName, "Assets/Res/Music/bgm_title.wav");
    EXPECT_EQ(m.groupName, "Music");
    EXPECT_EQ(m.priority, 64);
    EXPECT_TRUE(m.loop);
    EXPECT_FLOAT_EQ(m.volume, 1.0f);
    EXPECT_FLOAT_EQ(m.fadeInSeconds, 1.0f);
    const PlayedSound s = inGroup("UISound");
    EXPECT_EQ(s.assetName, "Assets/Res/UI/UISounds/ui_hover.wav");
    EXPECT_EQ(s.groupName, "UISound");
    EXPECT_FALSE(s.loop);
    EXPECT_FLOAT_EQ(s.volume, 0.6f);
    EXPECT_EQ(sound->CurrentMusicAsset(), "Assets/Res/Music/bgm_title.wav");
}

// Guards against a new track cutting the old one off: the old fades out over 1 s while
// the new one is the current music; stopping fades it out too.
TEST_F(SoundTest, MusicChangeFadesTheOldTrackOut) {
    SoundExtension::PlayMusic(sound, 1);
    app->Step();
    SoundExtension::PlayMusic(sound, 2);
    app->Step();
    EXPECT_EQ(sound->CurrentMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    EXPECT_EQ(sound->FadingOutMusicAsset(), "Assets/Res/Music/bgm_title.wav");
    app->StepSeconds(0.5f);
    EXPECT_EQ(sound->FadingOutMusicAsset(), "Assets/Res/Music/bgm_title.wav");
    app->StepSeconds(0.6f);
    EXPECT_EQ(sound->FadingOutMusicAsset(), "");
    SoundExtension::StopMusic(sound);
    EXPECT_EQ(sound->CurrentMusicAsset(), "");
    EXPECT_EQ(sound->FadingOutMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    SoundExtension::StopMusic(sound);  // nothing left to stop
}

// Guards against a scene switch leaving sounds behind: stopping all drops loading and
// playing ones, so a scene without music stays silent.
TEST_F(SoundTest, StopAllSilencesLoadingAndPlaying) {
    SoundExtension::PlayMusic(sound, 1);
    app->Step();
    SoundExtension::PlayUISound(sound, UISoundId::Click);  // still loading
    sound->StopAllLoadingSounds();
    sound->StopAllLoadedSounds();
    app->Step(3);
    EXPECT_EQ(sound->CurrentMusicAsset(), "");
    EXPECT_EQ(sound->FadingOutMusicAsset(), "");
    EXPECT_TRUE(sound->PlayingAssets("UISound").empty());
    EXPECT_EQ(Played(), std::vector<std::string>{"Music Assets/Res/Music/bgm_title.wav"});
}

// Guards against priority being ignored when every UI channel is busy: a stronger sound
// takes the weakest channel, a weaker one is dropped, a finished one frees its channel.
TEST_F(SoundTest, BusyChannelsGoByPriority) {
    for (int i = 0; i < kUISoundAgents; ++i) SoundExtension::PlayUISound(sound, UISoundId::Dialog1);  // priority -10
    app->Step();
    EXPECT_EQ(sound->PlayingAssets("UISound").size(), static_cast<std::size_t>(kUISoundAgents));
    SoundExtension::PlayUISound(sound, UISoundId::LinkWipe);  // priority 10: replaces one
    app->Step();
    auto playing = sound->PlayingAssets("UISound");
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "Assets/Res/UI/UISounds/ui_linkwipe.wav"), 1);
    for (int i = 0; i < kUISoundAgents; ++i) SoundExtension::PlayUISound(sound, UISoundId::LinkWipe);
    SoundExtension::PlayUISound(sound, UISoundId::Dialog1);  // weaker than everything now
    app->Step();
    playing = sound->PlayingAssets("UISound");
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "Assets/Res/UI/UISounds/ui_dialog1.wav"), 0);
    app->StepSeconds(5.0f);  // UI sounds are short
    EXPECT_TRUE(sound->PlayingAssets("UISound").empty());
}

// Guards against a missing or unreadable sound file crashing or stopping the game.
TEST_F(SoundTest, MissingFileIsLoggedNotFatal) {
    LogCapture log;
    std::ofstream(root / "Assets/Res/DataTables/Bad.wav") << "not a wav";
    EXPECT_GT(sound->PlaySound("Assets/Res/UI/UISounds/none.wav", "UISound", 30), 0);
    EXPECT_GT(sound->PlaySound("Assets/Res/DataTables/Bad.wav", "UISound", 30), 0);
    EXPECT_EQ(sound->PlaySound("Assets/Res/UI/UISounds/ui_click.wav", "NoGroup", 30), 0);
    app->Step(2);
    EXPECT_TRUE(log.Contains("Play sound failure, asset 'Assets/Res/UI/UISounds/none.wav'"));
    EXPECT_TRUE(log.Contains("Play sound failure, asset 'Assets/Res/DataTables/Bad.wav'"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Sound group 'NoGroup' is not exist."));
    EXPECT_TRUE(sound->PlayedLog().empty());
}

namespace {
// Opens the real device path with a driver that does not exist.
struct NoDeviceSound : SoundTest {
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        m_old = old ? old : "";
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        openAudio = true;
        SoundTest::SetUp();
    }
    void TearDown() override {
        SoundTest::TearDown();
        if (m_old.empty()) ::unsetenv("SDL_AUDIODRIVER");
        else ::setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
    }
    std::string m_old;
};
} // namespace

// Guards against a machine without sound failing the game: it goes on silently and keeps
// the same bookkeeping.
TEST_F(NoDeviceSound, SilentButKeepsBookkeeping) {
    EXPECT_FALSE(sound->AudioOpen());
    SoundExtension::PlayMusic(sound, 3);
    SoundExtension::PlayUISound(sound, UISoundId::Open);
    app->Step();
    EXPECT_EQ(sound->CurrentMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    EXPECT_EQ(Played().size(), 2u);
}

namespace {
struct DeviceSound : SoundTest {
    void SetUp() override {
        openAudio = true;  // tests run with the dummy driver
        SoundTest::SetUp();
    }
};
} // namespace

// Guards against the mixer path breaking where a device does open (the dummy driver):
// the same tracks play and change without blocking the frame.
TEST_F(DeviceSound, PlaysThroughTheMixerWhenItOpens) {
    if (!sound->AudioOpen()) GTEST_SKIP() << "no audio device here";
    SoundExtension::PlayMusic(sound, 1);
    SoundExtension::PlayUISound(sound, UISoundId::Click);
    app->Step();
    SoundExtension::PlayMusic(sound, 2);
    app->StepSeconds(0.2f);
    EXPECT_EQ(sound->CurrentMusicAsset(), "Assets/Res/Music/bgm_game.wav");
    EXPECT_EQ(Played().size(), 3u);
}

// Guards against the music going on in another app, coming back as a different track,
// or coming back after the game stopped it while away (a mini-game's pause panel).
TEST_F(SoundTest, LeavingHoldsTheMusicAndReturningBringsTheSameTrack) {
    SoundExtension::PlayMusic(sound, 1);
    app->Step();
    engine->SetInBackground(true);
    app->Step();
    EXPECT_EQ(sound->HeldMusicAsset(), "Assets/Res/Music/bgm_title.wav");
    engine->SetInBackground(false);
    app->Step();
    EXPECT_EQ(sound->HeldMusicAsset(), "");
    EXPECT_EQ(sound->ReturnedMusicAsset(), "Assets/Res/Music/bgm_title.wav");
    EXPECT_EQ(sound->CurrentMusicAsset(), "Assets/Res/Music/bgm_title.wav");

    engine->SetInBackground(true);
    app->Step();
    SoundExtension::StopMusic(sound);
    engine->SetInBackground(false);
    app->Step(3);
    EXPECT_EQ(sound->ReturnedMusicAsset(), "");
    EXPECT_EQ(sound->CurrentMusicAsset(), "");
}
