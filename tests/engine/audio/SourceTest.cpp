/*
 * Checks sound playback without hardware: scene components ask an AudioEngine for voices, and the
 * assertions read the outcome back through the component, the mixer and the log. These engines
 * have no real output, so playback time comes from the update calls, and expected positions are
 * frame counts times the step. The first fixture shares one headless engine with its scene as a
 * service, while the second lets tests start their own engines under changed driver settings. Both
 * add a memory sink to the common log and have to remove it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSignals.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using namespace audiotest;

// Seconds per simulated frame: 6 frames make 0.1 s, 16 make about 0.267 s and 30 make 0.5 s.
constexpr double kFrame = 1.0 / 60.0;

// A scene served by a headless AudioEngine, with one-second and quarter-second clips.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        log = std::make_shared<MemoryLogSink>();
        Log::AddSink(log);
        audio.Start(true);
        scene.SetService<AudioEngine>(&audio);
        second.SetSamples(SineSamples(440, 1.0, 0.5f, 24000), 1, 24000);
        quarter.SetSamples(SineSamples(880, 0.25, 0.5f, 24000), 1, 24000);
    }
    // The sink is registered with Log, not just held by the fixture, so leaving it there would let
    // it collect records from later tests.
    void TearDown() override { Log::RemoveSink(log.get()); }

    // The component is added to an active object before its clip is set, so play-on-awake finds
    // nothing to start and tests must call Play themselves. A null clip gives an empty path as
    // well, which is how a source without a clip is made.
    AudioSource& MakeSource(AudioClip* clip, const std::string& name = "Speaker") {
        SceneObject& object = scene.CreateObject(name);
        auto& source = object.AddComponent<AudioSource>();
        source.Clip = AssetRef<AudioClip>(clip ? "sounds/" + name : "", clip);
        return source;
    }
    // Runs scene logic before audio in each frame, so changes made by components are in place when
    // the mixer advances.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.RunUpdate();
            audio.Update(kFrame);
        }
    }
    std::vector<std::string> Warnings() {
        std::vector<LogRecord> lines;
        log->Read(0, lines);
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.Level == LogLevel::Warning) {
                out.push_back(l.Text);
            }
        }
        return out;
    }

    std::shared_ptr<MemoryLogSink> log;
    // Declared before the scene and therefore destroyed after it: the scene holds this engine's
    // address as a service.
    AudioEngine audio;
    Scene scene;
    AudioClip second;
    AudioClip quarter;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsWhileTimeAdvances) {
    AudioSource& source = MakeSource(&quarter);
    EXPECT_FALSE(source.IsPlaying()) << "the clip was set after the source was enabled";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(6);
    EXPECT_NEAR(source.Time(), 0.1, 1e-3);
    // 16 frames in total are about 0.267 s, just past the 0.25 s clip. A finished source reports
    // time 0, not the clip's length.
    Frames(10);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheStart) {
    AudioSource& source = MakeSource(&second);
    source.Play();
    Frames(30);
    EXPECT_NEAR(source.Time(), 0.5, 1e-3);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    Frames(6);
    EXPECT_NEAR(source.Time(), 0.1, 1e-3);
    EXPECT_EQ(audio.Mixer().PlayingCount(), 1) << "the first playback was stopped, not doubled";
}

TEST_F(AudioSourceTest, LoopsUntilLoopingIsTurnedOffThenStops) {
    AudioSource& source = MakeSource(&quarter);
    source.Loop = true;
    source.Play();
    // 40 frames are about 0.667 s: two full rounds and 0.167 s into the third. A time below 0.25
    // shows that the position wraps instead of adding up.
    Frames(40);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.Time(), 0.25f);
    source.SetLoop(false);
    // 16 frames outlast a whole round, so the sound must end wherever in the clip it was when
    // looping was turned off.
    Frames(16);
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    Frames(3);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchAndVolumeReachTheSoundThatIsPlaying) {
    AudioSource& source = MakeSource(&second);
    source.Play();
    Frames(6);
    // The setters are used here because a voice is already running; assigning the fields, as other
    // tests do, happens before Play.
    source.SetPitch(2);
    source.SetVolume(0.25f);
    Frames(6);
    // 0.1 s at normal pitch plus 0.1 s at double pitch gives 0.3 s of clip: time is a position in
    // the clip, not elapsed time.
    EXPECT_NEAR(source.Time(), 0.3, 2e-3);
    std::vector<VoiceInfo> voices = audio.Mixer().PlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].Pitch, 2);
    EXPECT_FLOAT_EQ(voices[0].Volume, 0.25f);
    EXPECT_FLOAT_EQ(source.Pitch, 2);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    SceneObject& object = scene.CreateObject("Jukebox");
    // Inactive before the component is added, so clip, loop and output are all set by the time the
    // source is first enabled. PlayOnAwake is left at its default, which this test thereby expects
    // to be on.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.Clip = AssetRef<AudioClip>("sounds/ost", &second);
    source.Loop = true;
    source.Output = AudioGroup::Music;
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    Frames(3);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f) << "enabled again, playing from the start";

    source.PlayOnAwake = false;
    // The source is still playing here, so this stops it; with PlayOnAwake off, activating the
    // object again must leave it silent.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    AudioSource& source = MakeSource(&second);
    source.Play();
    source.PlayOneShot(AssetRef<AudioClip>("sounds/quarter", &quarter));
    Frames(2);
    EXPECT_EQ(audio.Mixer().PlayingCount(), 2);
    scene.Destroy(source.GetObject());
    // Carries out the pending destruction. The source reference is dead from here on, so only the
    // mixer is asked, first before any further update and then after one.
    scene.FlushDestroyed();
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
    Frames(1);
    EXPECT_EQ(audio.Mixer().PlayingVoices().size(), 0u);
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndFollowTheSource) {
    AudioSource& source = MakeSource(&second);
    AssetRef<AudioClip> blip("sounds/quarter", &quarter);
    source.PlayOneShot(blip, 0.5f);
    source.PlayOneShot(blip, 0.5f);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
    source.Play();
    source.SetVolume(0.8f);
    std::vector<VoiceInfo> voices = audio.Mixer().PlayingVoices();
    ASSERT_EQ(voices.size(), 3u);
    // Voices are listed in the order they started, so index 0 is a one-shot and index 2 the clip.
    // The one-shot's own 0.5 is multiplied by the source's 0.8 to give 0.4, even though the source
    // volume changed after it began.
    EXPECT_FLOAT_EQ(voices[0].Volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].Volume, 0.8f);
    // 20 frames are about 0.333 s, longer than the 0.25 s one-shots but well inside the one-second
    // clip.
    Frames(20);
    EXPECT_EQ(audio.Mixer().PlayingCount(), 1) << "the one-shots ended on their own";
    source.PlayOneShot(blip);
    // Stop ends the new one-shot along with the clip, although IsPlaying reports on the clip
    // alone.
    source.Stop();
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource& source = MakeSource(&second);
    source.Play();
    source.SetClip(AssetRef<AudioClip>("sounds/quarter", &quarter));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(audio.Mixer().PlayingVoices().at(0).Clip, "sounds/quarter");
}

TEST_F(AudioSourceTest, CopiesCarryTheFieldsButNotThePlayback) {
    AudioSource& source = MakeSource(&second);
    // Otherwise the copy could start by itself when it is enabled, hiding whether playback was
    // copied. The original is unaffected because it is played explicitly.
    source.PlayOnAwake = false;
    source.Volume = 0.3f;
    source.Play();
    SceneObject& copy = scene.Instantiate(source.GetObject());
    auto* clone = copy.GetComponent<AudioSource>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Clip.Get(), &second);
    EXPECT_FLOAT_EQ(clone->Volume, 0.3f);
    EXPECT_FALSE(clone->IsPlaying());
    // Stopping the copy must not reach the original's voice, as it would if both held the same
    // one.
    clone->Stop();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndHarmless) {
    AudioSource& empty = MakeSource(nullptr, "Mute");
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    AudioSource& disabled = MakeSource(&second, "Off");
    disabled.SetEnabled(false);
    disabled.Play();
    EXPECT_FALSE(disabled.IsPlaying());
    std::vector<std::string> warnings = Warnings();
    // Exactly two, one for each Play call: enabling a source that has no clip yet, as MakeSource
    // does, must not warn. The list is taken before the scene without an engine is used, so
    // nothing logged there counts.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'Mute' has no clip"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("disabled AudioSource of 'Off'"), std::string::npos) << warnings[1];

    Scene quiet;  // no AudioEngine
    auto& lonely = quiet.CreateObject("Lonely").AddComponent<AudioSource>();
    lonely.Clip = AssetRef<AudioClip>("sounds/second", &second);
    lonely.Play();
    lonely.SetPitch(2);
    EXPECT_FALSE(lonely.IsPlaying());
    EXPECT_EQ(lonely.Time(), 0.0f);
}

TEST_F(AudioSourceTest, DescribeListsPlayingSoundsAndGroupParameters) {
    AudioSource& music = MakeSource(&second, "Music");
    music.Output = AudioGroup::Music;
    music.Loop = true;
    music.Volume = 0.6f;
    music.Play();
    // Played straight on the engine from a bare clip, so it has a label but no asset path; that is
    // why its clip is reported as an empty string below. At pitch 1.5 the 6 frames use 0.15 s of
    // its 0.25 s, so it is still listed.
    audio.PlayOneShot(quarter, AudioGroup::Effects, 0.5f, 1.5f, "UI");
    audio.Mixer().SetFloat("Music", "LowpassCutoff", 800);
    audio.Mixer().SetFloat("Effects", "AudioVolume", -6);
    Frames(6);
    Json d = audio.Describe();
    EXPECT_EQ(d["device"], "null");
    EXPECT_EQ(d["silent"], true);
    ASSERT_EQ(d["sources"].size(), 2u);
    const Json& s = d["sources"][0];
    EXPECT_EQ(s["clip"], "sounds/Music");
    EXPECT_EQ(s["object"], "Music");
    EXPECT_EQ(s["group"], "Music");
    // Compared as float because 0.6f widened to double is not equal to 0.6.
    EXPECT_FLOAT_EQ(s["volume"].get<float>(), 0.6f);
    EXPECT_EQ(s["pitch"], 1.0);
    EXPECT_EQ(s["loop"], true);
    EXPECT_NEAR(s["time"].get<double>(), 0.1, 1e-3);
    EXPECT_EQ(d["sources"][1]["clip"], "");
    EXPECT_EQ(d["sources"][1]["object"], "UI");
    EXPECT_EQ(d["groups"]["Music"]["LowpassCutoff"], 800.0);
    // Parameters that were never set are reported too, with their defaults.
    EXPECT_EQ(d["groups"]["Music"]["AudioVolume"], 0.0);
    EXPECT_EQ(d["groups"]["Effects"]["AudioVolume"], -6.0);
    EXPECT_EQ(d["groups"]["Effects"]["LowpassCutoff"], 22000.0);
}

TEST_F(AudioSourceTest, PausingHoldsPlaybackInPlace) {
    AudioSource& source = MakeSource(&second);
    source.Play();
    Frames(6);
    audio.SetPaused(true);
    // Together with the first 6 frames this makes 1.1 s, so the one-second clip would have ended
    // if pausing did not hold it.
    Frames(60);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1, 1e-3);
    audio.SetPaused(false);
    Frames(6);
    EXPECT_NEAR(source.Time(), 0.2, 1e-3);
}

// Opening the output with different SDL_AUDIODRIVER settings; the variable is restored afterwards.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string because later setenv calls may invalidate the pointer from getenv.
        // An empty optional means the variable was not set, which differs from being set to
        // nothing.
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        log = std::make_shared<MemoryLogSink>();
        Log::AddSink(log);
    }
    void TearDown() override {
        Log::RemoveSink(log.get());
        if (saved) {
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    std::vector<LogRecord> Lines() {
        std::vector<LogRecord> lines;
        log->Read(0, lines);
        return lines;
    }

    std::optional<std::string> saved;
    std::shared_ptr<MemoryLogSink> log;
};

// Covers both ways to the null device: asked for by the headless flag, or reached through the
// dummy driver. Neither counts as a failure, so other log levels are accepted but warnings are
// not.
TEST_F(AudioDeviceTest, HeadlessAndDummyDriverUseTheNullDeviceQuietly) {
    for (bool headless : {true, false}) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioEngine audio;
        audio.Start(headless);
        EXPECT_TRUE(audio.IsSilent());
        EXPECT_EQ(audio.DeviceName(), "null");
    }
    for (const LogRecord& l : Lines()) {
        EXPECT_NE(l.Level, LogLevel::Warning) << l.Text;
    }
}

TEST_F(AudioDeviceTest, WithoutAnOutputTheGamePlaysOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine audio;
    audio.Start(false);
    EXPECT_TRUE(audio.IsSilent());
    std::vector<LogRecord> lines = Lines();
    // One record in all, so falling back to silence is reported once and nothing else is logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, LogLevel::Warning);
    EXPECT_TRUE(lines[0].Text.starts_with("no audio device: playing on silently")) << lines[0].Text;

    AudioClip clip;
    clip.SetSamples(SineSamples(440, 0.1, 0.5f, 48000), 1, 48000);
    VoiceHandle voice = audio.PlayOneShot(clip);
    audio.Update(0.05);
    EXPECT_TRUE(audio.Mixer().IsPlaying(voice));
    // The updates add up to 0.11 s, past the end of the 0.1 s clip.
    audio.Update(0.06);
    EXPECT_FALSE(audio.Mixer().IsPlaying(voice)) << "time moves on without a device";
    audio.Shutdown();
}

TEST_F(AudioDeviceTest, ShutdownStopsEverythingAndTheEngineCanStartAgain) {
    AudioEngine audio;
    audio.Start(true);
    AudioClip clip;
    clip.SetSamples(SineSamples(440, 1.0, 0.5f, 48000), 1, 48000);
    audio.PlayOneShot(clip);
    audio.Shutdown();
    EXPECT_EQ(audio.Mixer().PlayingCount(), 0);
    EXPECT_TRUE(audio.Mixer().PlayingVoices().empty());
    // Starting again must give a working mixer: the same clip plays anew and is still running
    // after 0.1 s of its one second.
    audio.Start(true);
    VoiceHandle voice = audio.PlayOneShot(clip);
    audio.Update(0.1);
    EXPECT_TRUE(audio.Mixer().IsPlaying(voice));
}

}  // namespace
}  // namespace engine
