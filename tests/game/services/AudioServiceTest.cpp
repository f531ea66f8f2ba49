/*
 * Drives AudioService over a headless audio engine and checks what reaches the mixer: which clips
 * play, at what volume and pitch, and what the volume and low-pass settings of the two groups
 * become. A call on the service changes a source, writes a mixer parameter or starts a tween.
 * Frames then advances the tweens before the audio engine, so a fade's new value is in the mixer
 * when the audio is updated. Playing, Mixer and Source read the results back, and Warnings reads
 * what a log sink has gathered. Tests that check random draws seed the generator first, so they
 * repeat exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/core/Random.h"
#include "game/data/AudioData.h"
#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/services/AudioService.h"

namespace game {
namespace {

using engine::AudioGroup;
using engine::tween::TweenManager;

// Sixty steps make one second, which is how the tests count time: a five-second fade takes 5 * 60
// frames.
constexpr double kFrame = 1.0 / 60.0;

// The clip id is built from the name, so "dig" plays as "sounds/dig", and the tests compare these
// ids with what the mixer reports. The sound refers to the caller's clip, which must outlive it.
// Mind the order of the four floats: each base value is followed by its variance.
Sound MakeSound(const std::string& name, engine::AudioClip& clip, float volume, float volumeVariance,
                float pitch, float pitchVariance, bool loop = false, AudioGroup mixer = AudioGroup::Effects) {
    Sound sound;
    sound.name = name;
    sound.clip = engine::AssetRef<engine::AudioClip>("sounds/" + name, &clip);
    sound.volume = volume;
    sound.volumeVariance = volumeVariance;
    sound.pitch = pitch;
    sound.pitchVariance = pitchVariance;
    sound.loop = loop;
    sound.mixer = mixer;
    return sound;
}

// A scene served by a headless audio engine and its own tween manager, with a hub whose AudioData holds a
// sound in every list, and the audio service built over it. Every clip is one second long.
class AudioServiceTest : public ::testing::Test {
protected:
    // The service is built last because its constructor already creates the container and the
    // sources. By then the scene needs its tween and audio services, and the hub needs its data
    // with the sound lists filled.
    AudioServiceTest() {
        engine::Log::AddSink(log);
        scene.SetService<TweenManager>(&tweens);
        audio.Start(true);
        scene.SetService<engine::AudioEngine>(&audio);

        // A template with a single object, given as inline text, so the fixture needs no content
        // files.
        assets.LoadDocuments({{"templates/empty", "", R"({"type": "Template", "root": {"name": "Empty"}})"}});
        statics.PrefabData.EmptyPrefab = {"templates/empty",
                                          &assets.Get<engine::Template>("templates/empty")};
        // Neither end of the curve is 0 or 1, so a cutoff worked out without the curve shows: at
        // amount 1 it would be 22000 instead of 17600.
        balance.CutOffCurve = AnimationCurve::Linear(0, 0.5f, 1, 0.8f);

        std::vector<float> second(24000);
        for (size_t i = 0; i < second.size(); ++i) {
            second[i] = 0.25f * std::sin(static_cast<float>(i) * 0.1f);
        }
        // One channel at 24000 samples a second, so the 24000 entries last one second. Change the
        // count or the rate alone and the playback times in the tests no longer fit.
        clip.SetSamples(second, 1, 24000);
        audioData.sounds = {MakeSound("dig", clip, 0.75f, 0.1f, 1, 0.1f),
                            MakeSound("explosion", clip, 0.9f, 0.5f, 1.2f, 0.3f)};
        audioData.soundtrackSounds = {MakeSound("ost", clip, 0.5f, 0, 1, 0, true, AudioGroup::Music),
                                      MakeSound("ost_menu", clip, 0.6f, 0, 1, 0, true, AudioGroup::Music)};
        audioData.uiSounds = {MakeSound("ui_click", clip, 0.6f, 0.1f, 1, 0.1f)};
        audioData.shootingLevelSounds = {MakeSound("pop", clip, 0.7f, 0.1f, 1, 0.2f)};
        // The service must leave this list out: the sound gets no source and cannot be played by
        // name.
        audioData.battleSounds = {MakeSound("battle_only", clip, 0.7f, 0.1f, 1, 0.1f)};
        // The variances of 0.3 are there to be ignored: the stack sound's test expects exact
        // values, which a random spread would upset.
        audioData.stackSound = MakeSound("stack", clip, 0.4f, 0.3f, 1, 0.3f);

        hub = &scene.CreateObject("SharedData").AddComponent<SharedData>();
        hub->StaticData = {"static", &statics};
        hub->BalanceData = {"balance", &balance};
        hub->AudioData = {"audio", &audioData};
        service = std::make_unique<AudioService>(*hub);
    }
    // The service goes while the scene, the tweens and the data it was built on still exist. The
    // sink is removed by hand because it was added to the global log, which outlives the fixture.
    ~AudioServiceTest() override {
        service.reset();
        engine::Log::RemoveSink(log.get());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            tweens.Update(static_cast<float>(kFrame), static_cast<float>(kFrame));
            audio.Update(kFrame);
        }
    }
    float Mixer(AudioGroup group, const char* parameter) const {
        // NaN equals nothing, so if GetFloat writes no value the test's comparison fails instead
        // of passing on a leftover number.
        float value = NAN;
        audio.Mixer().GetFloat(engine::AudioGroupName(group), parameter, &value);
        return value;
    }
    // The clip ids playing now, sorted.
    std::vector<std::string> Playing() const {
        // A clip that plays on two voices is listed twice, which is how a sound layered over
        // itself would show.
        std::vector<std::string> clips;
        for (const engine::VoiceInfo& voice : audio.Mixer().PlayingVoices()) {
            clips.push_back(voice.Clip);
        }
        std::sort(clips.begin(), clips.end());
        return clips;
    }
    // For names that are known to exist, since neither the sound nor its source is checked. The
    // stack sound is reached through audioData instead.
    engine::AudioSource& Source(std::string_view name) { return *service->FindSound(name)->source; }
    // Reads the log from its start each time, so the list grows during a test. Callers compare its
    // size before and after a call, or look at the last entry.
    std::vector<std::string> Warnings() const {
        std::vector<engine::LogRecord> lines;
        log->Read(0, lines);
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.Level == engine::LogLevel::Warning) {
                out.push_back(line.Text);
            }
        }
        return out;
    }

    // The order of these fields matters. They are destroyed from last to first, so the service and
    // the scene go before the data, the clip, the assets, the audio engine and the tweens they
    // point to.
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    TweenManager tweens;
    engine::AudioEngine audio;  // outlives the scene, whose sources stop through it
    engine::Assets assets;
    engine::AudioClip clip;
    StaticData statics;
    BalanceData balance;
    AudioData audioData;
    engine::Scene scene;
    // Belongs to the scene object it was added to, so it is valid only as long as the scene.
    SharedData* hub = nullptr;
    std::unique_ptr<AudioService> service;
};

TEST_F(AudioServiceTest, GivesEveryPlayableSoundAndTheStackSoundOneSourceOnTheContainer) {
    engine::SceneObject* container = scene.Find("AudioContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(service->AudioSourcesContainer(), container);
    // Two sounds, two soundtracks, one UI sound, one shooting sound and the stack sound make
    // seven; the battle sound adds none.
    EXPECT_EQ(container->GetComponents<engine::AudioSource>().size(), 7u);

    // Pointers into audioData and not copies, because the service stores each source in these same
    // entries.
    std::vector<Sound*> owned = {&audioData.sounds[0],           &audioData.sounds[1],
                                 &audioData.soundtrackSounds[0], &audioData.soundtrackSounds[1],
                                 &audioData.uiSounds[0],         &audioData.shootingLevelSounds[0],
                                 &audioData.stackSound};
    for (Sound* sound : owned) {
        SCOPED_TRACE(sound->name);
        engine::AudioSource* source = sound->source.Get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(&source->GetObject(), container);
        EXPECT_EQ(source->Clip.Id(), "sounds/" + sound->name);
        EXPECT_EQ(source->Loop, sound->loop);
        EXPECT_EQ(source->Output, sound->mixer);
    }
    EXPECT_FALSE(audioData.battleSounds[0].source);
    // Nothing plays until a rule asks.
    Frames(1);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(AudioServiceTest, UnknownNamesWarnWithTheExactTextAndChangeNothing) {
    // This soundtrack keeps playing through the whole test, so a failed call that stopped it or
    // drew a new volume for it would be noticed.
    service->Play("ost");
    const float volume = Source("ost").Volume;
    // Names are exact and case-sensitive; battle sounds and the stack sound cannot be played by name.
    for (const std::string name : {"nope", "Ost", "ost ", "", "battle_only", "stack"}) {
        for (bool stop : {false, true}) {
            SCOPED_TRACE(name + (stop ? " (Stop)" : " (Play)"));
            // Warnings from earlier rounds stay in the list, so the count is taken anew to show
            // that each call adds exactly one. Play and Stop must give the same text.
            size_t before = Warnings().size();
            stop ? service->Stop(name) : service->Play(name);
            std::vector<std::string> warnings = Warnings();
            ASSERT_EQ(warnings.size(), before + 1);
            EXPECT_EQ(warnings.back(), "Sound: " + name + " not found!");
            EXPECT_EQ(Playing(), std::vector<std::string>{"sounds/ost"});
            EXPECT_FLOAT_EQ(Source("ost").Volume, volume);
        }
    }
}

TEST_F(AudioServiceTest, PlayingASoundAgainRestartsItsOneSource) {
    service->Play(Sounds::UiClickSound);
    Frames(20);
    ASSERT_TRUE(Source("ui_click").IsPlaying());
    // Twenty frames are about 0.33 seconds. The drawn pitch is at least 0.95, so the position is
    // at least about 0.32, and the one-second clip is still running.
    EXPECT_GT(Source("ui_click").Time(), 0.25f);

    service->Play(Sounds::UiClickSound);
    EXPECT_EQ(Playing(), std::vector<std::string>{"sounds/ui_click"});
    Frames(1);
    // One frame after the restart the position is about 0.017. Had the sound merely gone on, it
    // would be past 0.3.
    EXPECT_LT(Source("ui_click").Time(), 0.1f);
    // Different sounds do layer.
    service->Play(Sounds::DigSound);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sounds/dig", "sounds/ui_click"}));
}

// Half the variance applies on either side of the base. For "dig", 0.75 with variance 0.1 gives
// 0.7125 to 0.7875; for "explosion", 0.9 with variance 0.5 gives 0.675 to 1.125, so a volume above
// 1 is allowed.
TEST_F(AudioServiceTest, PlayedVolumeAndPitchStayWithinHalfTheVarianceOfTheBase) {
    struct Case {
        const char* Name;
        float Volume, VolumeVariance, Pitch, PitchVariance;
    };
    for (const Case& c : {Case{"dig", 0.75f, 0.1f, 1.0f, 0.1f}, Case{"explosion", 0.9f, 0.5f, 1.2f, 0.3f},
                          Case{"ost_menu", 0.6f, 0, 1.0f, 0}}) {
        SCOPED_TRACE(c.Name);
        Random::InitState(1234);
        // Start outside any possible draw, so that the first one sets both limits.
        float minVolume = INFINITY, maxVolume = -INFINITY, minPitch = INFINITY, maxPitch = -INFINITY;
        for (int i = 0; i < 500; ++i) {
            service->Play(c.Name);
            Frames(1);
            const engine::AudioSource& source = Source(c.Name);
            minVolume = std::min(minVolume, source.Volume);
            maxVolume = std::max(maxVolume, source.Volume);
            minPitch = std::min(minPitch, source.Pitch);
            maxPitch = std::max(maxPitch, source.Pitch);
        }
        // Absorbs float rounding at the ends of a range. With a variance of 0 both limits equal
        // the base, so "ost_menu" must sit on it within this margin.
        const float eps = 1e-5f;
        EXPECT_GE(minVolume, c.Volume * (1 - c.VolumeVariance / 2) - eps);
        EXPECT_LE(maxVolume, c.Volume * (1 + c.VolumeVariance / 2) + eps);
        EXPECT_GE(minPitch, c.Pitch * (1 - c.PitchVariance / 2) - eps);
        EXPECT_LE(maxPitch, c.Pitch * (1 + c.PitchVariance / 2) + eps);
        // The draws spread over (nearly) the whole range rather than sitting on one value.
        EXPECT_GE(maxVolume - minVolume, 0.9f * c.Volume * c.VolumeVariance - eps);
        // For "explosion" the full width is 1.2 * 0.3 = 0.36, and the 500 draws must cover at
        // least 0.324 of it.
        EXPECT_GE(maxPitch - minPitch, 0.9f * c.Pitch * c.PitchVariance - eps);
        // The mixer plays what the source says.
        ASSERT_EQ(audio.Mixer().PlayingVoices().size(), 1u);
        EXPECT_FLOAT_EQ(audio.Mixer().PlayingVoices()[0].Volume, Source(c.Name).Volume);
        EXPECT_FLOAT_EQ(audio.Mixer().PlayingVoices()[0].Pitch, Source(c.Name).Pitch);
        // The check above counts every voice in the mixer, so one left playing here would break
        // the next case.
        service->StopAllSounds();
    }
    // The same seed gives the same draws.
    Random::InitState(99);
    service->Play("dig");
    const float first = Source("dig").Volume;
    // Seeding again right before Play makes it take the same draws as the first time.
    Random::InitState(99);
    service->Play("dig");
    EXPECT_FLOAT_EQ(Source("dig").Volume, first);
}

TEST_F(AudioServiceTest, StackSoundPitchRisesWithTheStreakWithoutSpread) {
    engine::AudioSource& stack = *audioData.stackSound.source;
    // Read before the first play, so the loop shows that the volume keeps its initial value in
    // spite of the sound's variance.
    const float volume = stack.Volume;
    struct Case {
        int Stack;
        float Pitch;
    };
    // The pitch starts at 0.5 and rises by 0.125 a step until it reaches 3 at 20, so 10 gives 0.5
    // + 1.25 = 1.75. Counts outside 0 to 20 are held at the nearer end: 40 gives 3 and -3 gives
    // 0.5.
    for (const Case& c :
         {Case{0, 0.5f}, Case{1, 0.625f}, Case{10, 1.75f}, Case{20, 3.0f}, Case{40, 3.0f}, Case{-3, 0.5f}}) {
        SCOPED_TRACE(c.Stack);
        service->DoStackSound(c.Stack);
        EXPECT_FLOAT_EQ(AudioService::StackPitch(c.Stack), c.Pitch);
        EXPECT_FLOAT_EQ(stack.Pitch, c.Pitch);
        EXPECT_FLOAT_EQ(stack.Volume, volume);
        ASSERT_EQ(audio.Mixer().PlayingVoices().size(), 1u);
        EXPECT_EQ(audio.Mixer().PlayingVoices()[0].Clip, "sounds/stack");
        EXPECT_FLOAT_EQ(audio.Mixer().PlayingVoices()[0].Pitch, c.Pitch);
    }
}

TEST_F(AudioServiceTest, SwitchesAndSlidersWriteTheGroupVolume) {
    struct Case {
        const char* What;
        std::function<void(AudioService&)> Act;
        AudioGroup Group;
        float Decibels;
    };
    // A slider value becomes 20 * log10(value) decibels: 0.5 gives about -6.02 and 0.1 gives -20.
    // By that rule 0.05 would give about -26, yet it is expected at -80 like 0, which also keeps
    // the logarithm of zero out. The switches do not use the scale: on is -5 and off is -80.
    const std::vector<Case> cases = {
        {"music slider 1", [](AudioService& s) { s.ChangeMusicVolume(1); }, AudioGroup::Music, 0},
        {"music slider 0.5", [](AudioService& s) { s.ChangeMusicVolume(0.5f); }, AudioGroup::Music, -6.0206f},
        {"music slider 0.1", [](AudioService& s) { s.ChangeMusicVolume(0.1f); }, AudioGroup::Music, -20},
        {"music slider 0.05", [](AudioService& s) { s.ChangeMusicVolume(0.05f); }, AudioGroup::Music, -80},
        {"music slider 0", [](AudioService& s) { s.ChangeMusicVolume(0); }, AudioGroup::Music, -80},
        {"effects slider 1", [](AudioService& s) { s.ChangeEffectsVolume(1); }, AudioGroup::Effects, 0},
        {"effects slider 0.1", [](AudioService& s) { s.ChangeEffectsVolume(0.1f); }, AudioGroup::Effects,
         -20},
        {"effects slider 0.05", [](AudioService& s) { s.ChangeEffectsVolume(0.05f); }, AudioGroup::Effects,
         -80},
        {"music on", [](AudioService& s) { s.ToggleMusic(true); }, AudioGroup::Music, -5},
        {"music off", [](AudioService& s) { s.ToggleMusic(false); }, AudioGroup::Music, -80},
        {"effects on", [](AudioService& s) { s.ToggleEffects(true); }, AudioGroup::Effects, -5},
        {"effects off", [](AudioService& s) { s.ToggleEffects(false); }, AudioGroup::Effects, -80},
        // The switch and the slider share the parameter: the last one applied wins.
        {"music off, then slider 0.5",
         [](AudioService& s) {
             s.ToggleMusic(false);
             s.ChangeMusicVolume(0.5f);
         },
         AudioGroup::Music, -6.0206f},
        {"effects slider 1, then on",
         [](AudioService& s) {
             s.ChangeEffectsVolume(1);
             s.ToggleEffects(true);
         },
         AudioGroup::Effects, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Start both groups from a known value so a write to the wrong group shows.
        audio.Mixer().SetFloat("Music", "AudioVolume", 7);
        audio.Mixer().SetFloat("Effects", "AudioVolume", 7);
        c.Act(*service);
        EXPECT_NEAR(Mixer(c.Group, "AudioVolume"), c.Decibels, 1e-3f);
        AudioGroup other = c.Group == AudioGroup::Music ? AudioGroup::Effects : AudioGroup::Music;
        EXPECT_FLOAT_EQ(Mixer(other, "AudioVolume"), 7);
    }
}

TEST_F(AudioServiceTest, LowpassAmountGivesTheCutoffShapedByTheCurve) {
    // The curve runs from 0.5 at amount 0 to 0.8 at amount 1.
    struct Case {
        float Amount;
        float Cutoff;
    };
    // The cutoff is 22000 times the amount times the curve's value there: 0.5 gives 11000 * 0.65 =
    // 7150. Amounts outside 0 to 1 count as the nearer end, so -1 gives 0 and 2 gives 17600.
    for (const Case& c :
         {Case{0, 0}, Case{0.5f, 11000 * 0.65f}, Case{1, 22000 * 0.8f}, Case{-1, 0}, Case{2, 22000 * 0.8f}}) {
        SCOPED_TRACE(c.Amount);
        EXPECT_NEAR(service->CutoffForAmount(c.Amount), c.Cutoff, 0.01f);

        // Marks the other group, so that a write meant for the music but landing on the effects
        // shows. The second half does the same the other way round.
        audio.Mixer().SetFloat("Effects", "LowpassCutoff", 1234);
        service->MusicSetLowpassCutoff(c.Amount);
        // The mixer keeps at least its lowest cutoff.
        EXPECT_NEAR(Mixer(AudioGroup::Music, "LowpassCutoff"),
                    std::max(c.Cutoff, engine::AudioMixer::kMinCutoff), 0.01f);
        EXPECT_FLOAT_EQ(Mixer(AudioGroup::Effects, "LowpassCutoff"), 1234);

        audio.Mixer().SetFloat("Music", "LowpassCutoff", 1234);
        service->EffectSetLowpassCutoff(c.Amount);
        EXPECT_NEAR(Mixer(AudioGroup::Effects, "LowpassCutoff"),
                    std::max(c.Cutoff, engine::AudioMixer::kMinCutoff), 0.01f);
        EXPECT_FLOAT_EQ(Mixer(AudioGroup::Music, "LowpassCutoff"), 1234);
    }
}

TEST_F(AudioServiceTest, LowpassFadesReachTheMixerOverTime) {
    // Opens the effects filter fully, so that the check after the music fade can show it was left
    // alone.
    service->EffectSetLowpassCutoff(1);
    // The arguments are the start amount, the end amount and the seconds.
    engine::tween::Tween fade = service->FadeMusicLowpass(0, 1, 5);
    EXPECT_TRUE(fade.IsActive());
    std::vector<float> cutoffs;
    // Two frames more than the five seconds, so that rounding in the summed steps cannot leave the
    // fade just short of its end.
    for (int i = 0; i < 5 * 60 + 2; ++i) {
        Frames(1);
        cutoffs.push_back(Mixer(AudioGroup::Music, "LowpassCutoff"));
    }
    EXPECT_TRUE(std::is_sorted(cutoffs.begin(), cutoffs.end()));
    EXPECT_LT(cutoffs.front(), 1000);
    // Entry 150 lies halfway through the fade. Together with the next check it rules out a cutoff
    // that jumps straight to its end value.
    EXPECT_GT(cutoffs[150], cutoffs.front());
    EXPECT_LT(cutoffs[150], cutoffs.back());
    EXPECT_NEAR(cutoffs.back(), service->CutoffForAmount(1), 0.01f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_NEAR(Mixer(AudioGroup::Effects, "LowpassCutoff"), service->CutoffForAmount(1), 0.01f);

    // Muffling the effects ends at the mixer's lowest cutoff; a killed fade stops where it is.
    service->FadeEffectsLowpass(1, 0, 5);
    Frames(5 * 60 + 2);
    EXPECT_FLOAT_EQ(Mixer(AudioGroup::Effects, "LowpassCutoff"), engine::AudioMixer::kMinCutoff);
    engine::tween::Tween muffle = service->FadeMusicLowpass(1, 0, 5);
    // One of the five seconds, so the cutoff is on its way down but still above the lowest value
    // when the fade is killed.
    Frames(60);
    muffle.Kill();
    const float held = Mixer(AudioGroup::Music, "LowpassCutoff");
    EXPECT_GT(held, engine::AudioMixer::kMinCutoff);
    Frames(60);
    EXPECT_FLOAT_EQ(Mixer(AudioGroup::Music, "LowpassCutoff"), held);
}

TEST_F(AudioServiceTest, FadesStopWithTheService) {
    service->FadeMusicLowpass(0, 1, 5);
    // Ten frames leave the five-second fade far from done, so a tween that survived the service
    // would still be changing the cutoff afterwards. The tweens and the audio engine belong to the
    // fixture, which is why both can be checked once the service is gone.
    Frames(10);
    const float cutoff = Mixer(AudioGroup::Music, "LowpassCutoff");
    service.reset();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Frames(10);
    EXPECT_FLOAT_EQ(Mixer(AudioGroup::Music, "LowpassCutoff"), cutoff);
}

TEST_F(AudioServiceTest, StopsTheNamedSoundTheSoundtracksOrEveryPlayableSound) {
    // Brings the same five sounds back before each check. The stack sound needs its own call
    // because it cannot be played by name. No frames run in this test, so no clip can end by
    // itself.
    auto playAll = [&] {
        for (const char* name : {"ost", "ost_menu", "ui_click", "dig"}) {
            service->Play(name);
        }
        service->DoStackSound(3);
    };
    playAll();
    service->Stop("ost_menu");
    EXPECT_EQ(Playing(),
              (std::vector<std::string>{"sounds/dig", "sounds/ost", "sounds/stack", "sounds/ui_click"}));
    service->Stop("ost_menu");  // stopping what is not playing is fine
    EXPECT_TRUE(Warnings().empty());

    playAll();
    // The second playAll has started "ost_menu" again, so both soundtracks must go here.
    service->StopAllSoundtracks();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sounds/dig", "sounds/stack", "sounds/ui_click"}));
    // The stack sound is kept apart from the playable sounds.
    service->StopAllSounds();
    EXPECT_EQ(Playing(), std::vector<std::string>{"sounds/stack"});

    // Sources that are gone are skipped.
    scene.Destroy(*service->AudioSourcesContainer());
    scene.FlushDestroyed();
    EXPECT_NO_THROW(service->StopAllSounds());
    EXPECT_NO_THROW(service->Play("dig"));
    EXPECT_TRUE(Playing().empty());
}

TEST(SoundsTest, RandomCarHitPicksBothHitNamesAndNothingElse) {
    Random::InitState(5);
    std::set<std::string_view> seen;
    // With 200 draws a name that can be picked is all but certain to turn up, and the fixed seed
    // gives the same result on each run. Comparing the whole set also catches a third name.
    for (int i = 0; i < 200; ++i) {
        seen.insert(Sounds::GetRandomCarHit());
    }
    EXPECT_EQ(seen, (std::set<std::string_view>{"car_hit_1", "car_hit_2"}));
}

}  // namespace
}  // namespace game
