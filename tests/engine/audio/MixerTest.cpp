/*
 * Checks an AudioMixer by rendering it offline and measuring the samples that come out: level,
 * peak, zero crossings and the biggest jump between neighbouring frames. A test starts voices with
 * Play, changes them or their group through setters, then calls Render, which is what moves
 * playback on. Rendered buffers are interleaved stereo, so vector offsets count samples while the
 * range helpers take frame numbers: at 48000 frames per second, 0.1 s is frame 4800 but offset
 * 9600. Tests that render once per case build a fresh mixer each time, so tones of an earlier case
 * can't add to the level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioTestSignals.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

using namespace audiotest;

// Gain is 10^(dB/20), cut to zero at the bottom of the scale. The -79.9 row pins where the cut
// begins: a result of 0 there would miss 1.0116e-4 by slightly more than the 1e-4 tolerance and
// fail.
TEST(DecibelsToGain, FollowsTheDecibelScaleDownToSilence) {
    struct Case {
        float Db;
        float Gain;
    };
    for (Case c : std::vector<Case>{{0, 1},
                                    {-6.0206f, 0.5f},
                                    {-20, 0.1f},
                                    {6.0206f, 2},
                                    {-79.9f, 1.0116e-4f},
                                    {-80, 0},
                                    {-200, 0}}) {
        EXPECT_NEAR(DecibelsToGain(c.Db), c.Gain, 1e-4) << c.Db << " dB";
    }
    // NaN fails every ordered comparison, so a plain "at or below the floor" check would let it
    // through and it would spread to each sample it multiplies. It has to come out as exact
    // silence.
    EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
}

class MixerTest : public ::testing::Test {
protected:
    // Starts a voice on a newly built buffer and returns its handle. Nothing is heard until the
    // next Render, so a test can still change the mixer in between.
    VoiceHandle PlaySine(double hz, double seconds, AudioGroup group = AudioGroup::Effects, float pitch = 1,
                         bool loop = false) {
        VoiceStart start;
        start.Buffer = SineBuffer(hz, seconds);
        start.Clip = "sine";
        start.Group = group;
        start.Pitch = pitch;
        start.Loop = loop;
        return mixer.Play(start);
    }

    // Level of a 0.5-amplitude sine after it settled (the second half of a 0.4 s render), relative to the
    // sine itself, in dB.
    double SettledLevelDb(AudioGroup group, double hz) {
        // The voice lasts 1 s but only 0.4 s is rendered, so it is still sounding after the
        // return. A second call on the same mixer measures both voices unless the first is muted
        // or stopped.
        PlaySine(hz, 1.0, group);
        std::vector<float> out = Render(mixer, 0.4);
        // A 0.4 s render holds 19200 frames in 38400 samples, so size / 4 and size / 2 are frames
        // 9600 and 19200. Dividing by 0.5 / sqrt(2), the RMS of the untouched sine, makes 0 dB
        // mean "unchanged".
        return ToDecibels(LeftRms(out, out.size() / 4, out.size() / 2) / (0.5 / std::sqrt(2.0)));
    }

    // Largest change between neighbouring frames of the left channel, over frames [from, to). Each
    // frame is compared with the one before it, hence the start at 1 at the earliest; `to` must
    // not exceed the frame count, which is half the vector's size.
    static double MaxStep(const std::vector<float>& stereo, size_t from, size_t to) {
        double step = 0;
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
            step = std::max(step, double(std::fabs(stereo[2 * i] - stereo[2 * i - 2])));
        }
        return step;
    }

    AudioMixer mixer;
};

TEST_F(MixerTest, GroupVolumeScalesTheRenderedLevel) {
    struct Case {
        float Db;
        double Expected;
    };
    for (Case c : std::vector<Case>{{0, 1.0}, {-6.02f, 0.5}, {-20, 0.1}, {-80, 0.0}}) {
        AudioMixer fresh;
        ASSERT_TRUE(fresh.SetFloat("Effects", "AudioVolume", c.Db));
        VoiceStart start;
        start.Buffer = SineBuffer(500, 1.0);
        fresh.Play(start);
        std::vector<float> out = Render(fresh, 0.2);
        // Only the second half of the 0.2 s render is measured, which leaves the first 0.1 s for
        // the gain to settle.
        double rms = LeftRms(out, 4800, 9600);
        EXPECT_NEAR(rms / (0.5 / std::sqrt(2.0)), c.Expected, 0.01) << c.Db << " dB";
        if (c.Expected == 0) {
            // Sample offset 9600 is frame 4800, the same window as the RMS above. The peak must be
            // exactly zero, which the 0.01 tolerance on the ratio would not prove.
            EXPECT_EQ(PeakAbs(std::vector<float>(out.begin() + 9600, out.end())), 0.0) << "-80 dB is silence";
        }
    }
}

// Measures one steady tone per cutoff, after 0.2 s of settling. The 20 dB demanded two octaves up
// rules out a single-pole filter, which loses only about 12 dB at four times its cutoff.
TEST_F(MixerTest, LowpassPassesBelowAndCutsAboveTheCutoff) {
    struct Case {
        float Cutoff;
        double Tone;
        double MinDb;
        double MaxDb;
    };
    for (Case c : std::vector<Case>{{1000, 100, -1, 0.2},      // well below: passes
                                    {1000, 4000, -200, -20},   // two octaves above: at least 20 dB down
                                    {250, 1000, -200, -20},    //
                                    {5000, 5000, -4, -2},      // at the cutoff: about -3 dB
                                    {22000, 12000, -1, 0.2},   // wide open: the top of the band stays
                                    {10, 2000, -200, -60}}) {  // closed
        AudioMixer fresh;
        ASSERT_TRUE(fresh.SetFloat("Effects", "LowpassCutoff", c.Cutoff));
        VoiceStart start;
        start.Buffer = SineBuffer(c.Tone, 1.0);
        fresh.Play(start);
        std::vector<float> out = Render(fresh, 0.4);
        // The lower limit of 1e-12 keeps the argument above zero, as the logarithm of complete
        // silence would be minus infinity.
        double db = ToDecibels(std::max(1e-12, LeftRms(out, 9600, 19200)) / (0.5 / std::sqrt(2.0)));
        EXPECT_GE(db, c.MinDb) << c.Tone << " Hz through " << c.Cutoff << " Hz";
        EXPECT_LE(db, c.MaxDb) << c.Tone << " Hz through " << c.Cutoff << " Hz";
    }
}

TEST_F(MixerTest, GroupsAreMixedIndependently) {
    mixer.SetFloat("Music", "AudioVolume", -80);
    mixer.SetFloat("Effects", "LowpassCutoff", 200);
    EXPECT_LT(SettledLevelDb(AudioGroup::Music, 440), -60);
    // The Music voice from the line above is still playing here, but at -80 dB it adds nothing
    // that matters to this measurement.
    EXPECT_LT(SettledLevelDb(AudioGroup::Effects, 3200), -20);
    // Both earlier voices would otherwise sound into the last measurement. The short render after
    // the stop gives their fade-outs time to finish.
    mixer.StopAll();
    Render(mixer, 0.05);
    mixer.SetFloat("Music", "AudioVolume", 0);
    // Uses the same 3200 Hz that the Effects cutoff has just pushed down by over 20 dB, so a
    // filter shared between the groups would show up as a clear drop.
    EXPECT_NEAR(SettledLevelDb(AudioGroup::Music, 3200), 0, 0.5) << "the Effects cutoff leaves Music alone";
}

TEST_F(MixerTest, ParameterChangesGlideWithoutClicks) {
    // A 100 Hz sine of amplitude 0.5 moves at most 0.0066 per sample; a jump in gain or filter state would
    // show as a much bigger step.
    PlaySine(100, 2.0);
    Render(mixer, 0.1);
    mixer.SetFloat("Effects", "LowpassCutoff", 150);
    std::vector<float> closing = Render(mixer, 0.2);
    mixer.SetFloat("Effects", "LowpassCutoff", 22000);
    // Opening the filter and muting are asked for together, so both glides run over the same
    // frames and their combined step has to stay small.
    mixer.SetFloat("Effects", "AudioVolume", -80);
    std::vector<float> muting = Render(mixer, 0.2);
    mixer.SetFloat("Effects", "AudioVolume", 6);
    std::vector<float> rising = Render(mixer, 0.2);
    EXPECT_LT(MaxStep(closing, 0, closing.size() / 2), 0.01);
    EXPECT_LT(MaxStep(muting, 0, muting.size() / 2), 0.01);
    // The limit is wider because +6 dB nearly doubles the sine: its own steepest step grows from
    // about 0.0066 to 0.0131, which the 0.01 used above would reject.
    EXPECT_LT(MaxStep(rising, 0, rising.size() / 2), 0.015);
}

// Forty equal sines started together are in phase and would add up to a peak of 40 * 0.9 = 36, far
// outside the range of -1 to 1.
TEST_F(MixerTest, ManyLoudVoicesAreLimitedNotWrapped) {
    for (int i = 0; i < 40; ++i) {
        VoiceStart start;
        start.Buffer = SineBuffer(200, 1.0, 0.9f);
        mixer.Play(start);
    }
    std::vector<float> out = Render(mixer, 0.5);
    for (float v : out) {
        // Checked before the peak, because comparisons with NaN are false and a maximum can pass
        // over it. ASSERT stops at the first bad sample instead of reporting thousands.
        ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_LT(PeakAbs(out), 1.0);
    EXPECT_GT(LeftRms(out, 4800, 24000), 0.4) << "limited, still loud";
}

TEST_F(MixerTest, PitchChangesPlayingTimeAndFrequency) {
    struct Case {
        float Pitch;
    };
    for (Case c : std::vector<Case>{{0.5f}, {1.0f}, {2.0f}}) {
        AudioMixer fresh;
        VoiceStart start;
        start.Buffer = SineBuffer(440, 1.0);
        start.Pitch = c.Pitch;
        VoiceHandle voice = fresh.Play(start);
        // Long enough for the slowest case: at pitch 0.5 the 1 s buffer lasts 2 s.
        std::vector<float> out = Render(fresh, 2.5);
        double played = double(AudibleFrames(out)) / kRate;
        EXPECT_NEAR(played, 1.0 / c.Pitch, 0.005) << "pitch " << c.Pitch;
        int crossings = LeftZeroCrossings(out, 0, kRate / 4);
        // A sine crosses zero twice per cycle, so a quarter second at pitch 1 has 2 * 440 / 4 =
        // 220 crossings, at pitch 0.5 there are 110 and at pitch 2 there are 440.
        EXPECT_NEAR(crossings, 2 * 440 * c.Pitch / 4, 2) << "pitch " << c.Pitch;
        EXPECT_FALSE(fresh.IsPlaying(voice));
    }
}

// Time counts seconds within the buffer, not seconds rendered. At pitch 2, rendering 0.125 s moves
// it by 0.25, from 0.25 to 0.5.
TEST_F(MixerTest, TimeFollowsPlaybackAndSeeking) {
    VoiceHandle voice = PlaySine(440, 1.0);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "playing as soon as asked";
    EXPECT_EQ(mixer.Time(voice), 0.0);
    Render(mixer, 0.25);
    EXPECT_NEAR(mixer.Time(voice), 0.25, 1e-6);
    mixer.SetPitch(voice, 2);
    Render(mixer, 0.125);
    EXPECT_NEAR(mixer.Time(voice), 0.5, 1e-6);
    mixer.SetTime(voice, 0.1);
    EXPECT_NEAR(mixer.Time(voice), 0.5, 1e-6) << "a seek lands with the next render";
    Render(mixer, 0.01);
    // The pitch is still 2 after the seek, so 0.01 s of output moves the position from 0.1 to
    // 0.12.
    EXPECT_NEAR(mixer.Time(voice), 0.12, 1e-6);
}

TEST_F(MixerTest, LoopingVoiceWrapsUntilLoopingIsTurnedOff) {
    // 480 Hz for 0.1 s is exactly 48 cycles, so the end of the buffer meets its start without a
    // jump and any dip in level comes from the looping itself.
    VoiceHandle voice = PlaySine(480, 0.1, AudioGroup::Effects, 1, true);
    std::vector<float> out = Render(mixer, 0.35);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // 0.35 s is three laps of 0.1 s plus 0.05 s.
    EXPECT_NEAR(mixer.Time(voice), 0.05, 1e-6);
    EXPECT_NEAR(LeftRms(out, 0, out.size() / 2), 0.5 / std::sqrt(2.0), 0.01) << "no gaps at the seam";
    mixer.SetLoop(voice, false);
    // With 0.05 s of the current lap left, 0.1 s is enough for the voice to run out by itself.
    Render(mixer, 0.1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// The handle reads as stopped before anything more is rendered, while the sound still fades over
// the following frames. The two views differ on purpose: callers see the stop at once and
// listeners hear no click.
TEST_F(MixerTest, StopFadesOutQuicklyAndReadsStoppedAtOnce) {
    VoiceHandle voice = PlaySine(100, 1.0);
    Render(mixer, 0.1);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Time(voice), 0.0);
    std::vector<float> out = Render(mixer, 0.05);
    EXPECT_EQ(PeakAbs(std::vector<float>(out.begin() + 2 * 480, out.end())), 0.0) << "silent within 10 ms";
    EXPECT_LT(MaxStep(out, 0, 480), 0.01) << "faded, not cut";
    mixer.RetireFinished();
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST_F(MixerTest, StaleHandlesNeverReachTheVoiceThatReusedTheirSlot) {
    VoiceHandle first = PlaySine(440, 0.01);
    Render(mixer, 0.02);
    mixer.RetireFinished();
    VoiceHandle second = PlaySine(440, 1.0);
    // The rest of the test means something only if the slot really was reused, so a mixer that
    // picks another slot ends it here.
    ASSERT_EQ(first.Slot, second.Slot);
    mixer.Stop(first);
    mixer.SetVolume(first, 0);
    Render(mixer, 0.05);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    // Had the stale Stop or SetVolume reached the new voice, it would be silent by now; full level
    // shows that neither did.
    EXPECT_NEAR(LeftRms(Render(mixer, 0.05), 0, 2400), 0.5 / std::sqrt(2.0), 0.01);
}

// The loop is started first and is the oldest voice of all, so choosing a victim by age alone
// would take it. Together with the one-shots it fills the mixer exactly.
TEST_F(MixerTest, FullMixerStealsTheOldestOneShotButNeverALoop) {
    VoiceHandle music = PlaySine(110, 1.0, AudioGroup::Music, 1, true);
    std::vector<VoiceHandle> shots;
    for (int i = 1; i < AudioMixer::kMaxVoices; ++i) {
        shots.push_back(PlaySine(440, 1.0));
    }
    Render(mixer, 0.01);
    VoiceHandle extra = PlaySine(880, 1.0);
    ASSERT_TRUE(extra);
    EXPECT_TRUE(mixer.IsPlaying(extra));
    EXPECT_FALSE(mixer.IsPlaying(shots.front())) << "the oldest one-shot made room";
    // One start takes one voice: the second oldest one-shot keeps playing.
    EXPECT_TRUE(mixer.IsPlaying(shots[1]));
    EXPECT_TRUE(mixer.IsPlaying(music));
    Render(mixer, 0.01);
    EXPECT_TRUE(mixer.IsPlaying(extra));

    AudioMixer loops;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        VoiceStart start;
        start.Buffer = SineBuffer(110, 0.1);
        start.Loop = true;
        ASSERT_TRUE(loops.Play(start));
    }
    VoiceStart one;
    one.Buffer = SineBuffer(440, 0.1);
    // With loops in all slots the new voice is refused with a handle that tests false, rather than
    // a loop being cut.
    EXPECT_FALSE(loops.Play(one)) << "nothing to take from";
}

// Volume is held to -80..20 dB and the cutoff to 10..22000 Hz, and an out-of-range value is
// clamped yet still reported as accepted. Names must match exactly, including case.
TEST_F(MixerTest, ExposedParametersAreNamedClampedAndRead) {
    struct Case {
        const char* Group;
        const char* Name;
        float Value;
        bool Known;
        float Read;
    };
    for (Case c : std::vector<Case>{{"Music", "AudioVolume", -12, true, -12},
                                    {"Effects", "AudioVolume", 50, true, 20},
                                    {"Effects", "AudioVolume", -300, true, -80},
                                    {"Music", "LowpassCutoff", 800, true, 800},
                                    {"Music", "LowpassCutoff", 1, true, 10},
                                    {"Effects", "LowpassCutoff", 1e6f, true, 22000},
                                    {"Master", "AudioVolume", 0, false, 0},
                                    {"Music", "Pitch", 1, false, 0},
                                    {"music", "AudioVolume", 0, false, 0}}) {
        EXPECT_EQ(mixer.SetFloat(c.Group, c.Name, c.Value), c.Known) << c.Group << "/" << c.Name;
        // A marker that none of the known cases reads back, so an unknown name is shown to leave
        // the output untouched.
        float read = -1;
        EXPECT_EQ(mixer.GetFloat(c.Group, c.Name, &read), c.Known) << c.Group << "/" << c.Name;
        EXPECT_EQ(read, c.Known ? c.Read : -1.0f) << c.Group << "/" << c.Name;
    }
    // Refused outright, since NaN has no place in a range and could slip through a clamp made of
    // comparisons.
    EXPECT_FALSE(mixer.SetFloat("Music", "AudioVolume", std::nanf("")));
    EXPECT_FALSE(mixer.GetFloat("Music", "AudioVolume", nullptr));
}

TEST_F(MixerTest, PlayingVoicesReportWhatTheMainThreadAskedFor) {
    VoiceStart start;
    start.Buffer = SineBuffer(440, 1.0);
    start.Clip = "sounds/ost";
    start.Owner = "Music/Player";
    start.Group = AudioGroup::Music;
    start.Volume = 0.7f;
    start.Pitch = 1.25f;
    start.Loop = true;
    VoiceHandle voice = mixer.Play(start);
    Render(mixer, 0.2);
    // Nothing is rendered after this, so the 0.35 read below must come from the request itself and
    // not from what the render has reached.
    mixer.SetVolume(voice, 0.35f);
    std::vector<VoiceInfo> voices = mixer.PlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].Clip, "sounds/ost");
    EXPECT_EQ(voices[0].Owner, "Music/Player");
    EXPECT_EQ(voices[0].Group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(voices[0].Volume, 0.35f);
    EXPECT_FLOAT_EQ(voices[0].Pitch, 1.25f);
    EXPECT_TRUE(voices[0].Loop);
    // 0.2 s rendered at pitch 1.25 is 0.25 s of the clip.
    EXPECT_NEAR(voices[0].Time, 0.25, 1e-6);
}

// Covers a start with no buffer set and one whose buffer holds no samples. Both give a handle that
// tests false, and refused starts don't count as started.
TEST_F(MixerTest, EmptyBuffersPlayNothing) {
    EXPECT_FALSE(mixer.Play(VoiceStart{}));
    VoiceStart empty;
    empty.Buffer = std::make_shared<AudioBuffer>();
    EXPECT_FALSE(mixer.Play(empty));
    EXPECT_EQ(PeakAbs(Render(mixer, 0.01)), 0.0);
    EXPECT_EQ(mixer.StartedCount(), 0u);
}

// The started count only grows: neither the early stop nor retiring takes anything off it.
// PlayingCount drops as soon as a voice is stopped, before any render.
TEST_F(MixerTest, StartedCountHasEveryStartEvenOnesStoppedBeforeTheyWereHeard) {
    VoiceHandle first = PlaySine(440, 1.0);
    mixer.Stop(first);
    PlaySine(440, 1.0);
    EXPECT_EQ(mixer.PlayingCount(), 1);
    EXPECT_EQ(mixer.StartedCount(), 2u);
    Render(mixer, 0.02);
    mixer.RetireFinished();
    EXPECT_EQ(mixer.StartedCount(), 2u);
}

}  // namespace
}  // namespace engine
