/*
 * Checks that a clip streamed from its file sounds like the same clip decoded into memory, by
 * playing both through separate mixers and comparing the renders. A streamed voice plays out of a
 * ring of limited size that FeedStreams refills, so the order of calls matters: feed first, then
 * render a short piece. Other tests break that rhythm on purpose, by seeking, by not feeding at
 * all or by shortening the file during playback. The last one covers files that fall back to
 * decoding in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSignals.h"
#include "OggTestStream.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioStream.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using namespace audiotest;
namespace fs = std::filesystem;

// A stereo track longer than a stream's ring, written to disk at the mixer rate, and loaded twice: decoded
// into memory and streamed from its file. Played the same way, the two must sound the same sample for sample.
class StreamTest : public ::testing::Test {
protected:
    // 1.5 rings: a lap refills the ring more than once and wraps it round.
    static constexpr size_t kFrames = StreamRing::kCapacity * 3 / 2;

    // Builds the track, writes it as a 16-bit WAV and loads both clips from that one file, so
    // rounding to 16 bits affects them alike and can't cause a difference. The test's name is part
    // of the path, which keeps tests from overwriting each other's file.
    void SetUp() override {
        path = engine::testing_support::ProcessTempFolder() /
               ("stream-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".wav");
        // No two neighbouring frames alike, the channels different: a frame read from the wrong place shows.
        std::vector<float> samples(kFrames * 2);
        // A fixed seed gives the same track on every run, so a reported frame number can be
        // reproduced.
        uint32_t noise = 12345;
        for (size_t i = 0; i < kFrames; ++i) {
            noise = noise * 1664525u + 1013904223u;
            // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 and
            // subtracting 0.5 gives noise in [-0.5, 0.5), so samples stay within about 0.35 and
            // don't clip.
            float n = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) - 0.5f;
            samples[2 * i] = 0.3f * static_cast<float>(std::sin(i * 0.01)) + 0.1f * n;
            samples[2 * i + 1] = 0.3f * static_cast<float>(std::cos(i * 0.0037)) - 0.1f * n;
        }
        std::vector<uint8_t> bytes = WavBytes(samples, 2, kRate, 16);
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the clips below read it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        inMemory.LoadFile(path.string(), true, false);
        streamed.LoadFile(path.string(), true, true);
    }
    void TearDown() override { fs::remove(path); }

    // Renders `seconds` of a mixer in pieces the size of a 60 Hz frame, reading ahead before each piece as
    // the engine does every frame.
    static std::vector<float> RenderFed(AudioMixer& mixer, double seconds) {
        std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
        // `done` counts samples, two per frame. A piece is at most 800 frames, which is 48000 /
        // 60, and the last one is cut to what is left.
        for (size_t done = 0; done < out.size();) {
            size_t frames = std::min<size_t>(800, (out.size() - done) / 2);
            // Has to come before the render: the render takes from the ring what this call has put
            // there.
            mixer.FeedStreams();
            mixer.RenderOffline(frames, out.data() + done);
            done += frames * 2;
        }
        return out;
    }

    // Serves both kinds of clip, so two voices under comparison differ only in where their samples
    // come from. `startTime` is in seconds.
    static VoiceStart Start(const AudioClip& clip, bool loop, float pitch, double startTime) {
        VoiceStart start;
        start.Buffer = clip.Buffer();
        start.Loop = loop;
        start.Pitch = pitch;
        start.StartTime = startTime;
        return start;
    }

    // The first frame where two renders differ, or -1.
    static long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            // Exact comparison is intended: the same samples going through the same arithmetic
            // must give identical floats. Halving the sample index gives the frame.
            if (a[i] != b[i]) {
                return static_cast<long>(i / 2);
            }
        }
        // Renders that agree but differ in length count as differing at the first frame the
        // shorter one lacks.
        return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()) / 2);
    }

    double TrackSeconds() const { return static_cast<double>(kFrames) / kRate; }

    fs::path path;
    AudioClip inMemory;
    AudioClip streamed;
};

TEST_F(StreamTest, OnlyTheHeaderIsReadAtLoad) {
    EXPECT_TRUE(streamed.Streams());
    EXPECT_FALSE(inMemory.Streams());
    // Streaming shows in the empty sample store, while length, channels and rate are already known
    // and must agree with the decoded clip.
    EXPECT_TRUE(streamed.Buffer()->Samples.empty());
    EXPECT_EQ(streamed.Frames(), kFrames);
    EXPECT_EQ(streamed.Channels(), 2);
    EXPECT_EQ(streamed.SourceRate(), kRate);
    EXPECT_DOUBLE_EQ(streamed.Length(), inMemory.Length());
}

TEST_F(StreamTest, PlaysTheWholeTrackAsTheDecodedClipDoes) {
    struct Case {
        const char* Name;
        bool Loop;
        float Pitch;
        double StartTime;
        double Laps;  // of the track, rendered
    };
    // The cases without looping render past the end of the track, so the silence after it is
    // compared too. The uneven pitches make positions fall between frames, where neighbours on
    // both sides of a ring refill are needed.
    for (const Case& c : std::vector<Case>{{"once to its end", false, 1.0f, 0.0, 1.2},
                                           {"looping over laps", true, 1.0f, 0.0, 2.6},
                                           {"between frames", true, 1.37f, 0.0, 2.2},
                                           {"slowed down", true, 0.61f, 0.0, 1.1},
                                           {"from midway", true, 1.0f, 2.0, 1.5},
                                           {"from near the end", false, 1.0f, 3.9, 1.0}}) {
        SCOPED_TRACE(c.Name);
        AudioMixer memoryMixer;
        AudioMixer streamMixer;
        VoiceHandle memoryVoice = memoryMixer.Play(Start(inMemory, c.Loop, c.Pitch, c.StartTime));
        VoiceHandle streamVoice = streamMixer.Play(Start(streamed, c.Loop, c.Pitch, c.StartTime));
        std::vector<float> expected = RenderFed(memoryMixer, c.Laps * TrackSeconds());
        std::vector<float> played = RenderFed(streamMixer, c.Laps * TrackSeconds());
        EXPECT_EQ(FirstDifference(played, expected), -1);
        // Two silent renders would also be equal, so this makes sure something was heard.
        EXPECT_GT(PeakAbs(played), 0.1);
        EXPECT_EQ(streamMixer.StreamUnderruns(), 0u);
        memoryMixer.RetireFinished();
        streamMixer.RetireFinished();
        // Compared after retiring, so both mixers must also agree on whether the voice has ended
        // and, below, on where it stands.
        EXPECT_EQ(streamMixer.IsPlaying(streamVoice), memoryMixer.IsPlaying(memoryVoice));
        EXPECT_NEAR(streamMixer.Time(streamVoice), memoryMixer.Time(memoryVoice), 1e-9);
    }
}

// Seeks forward, back and forward again in a voice that is already playing. Whatever the ring had
// read ahead for the old place must not be heard after the jump.
TEST_F(StreamTest, ASeekPlaysOnFromTheNewPlace) {
    AudioMixer memoryMixer;
    AudioMixer streamMixer;
    VoiceHandle memoryVoice = memoryMixer.Play(Start(inMemory, true, 1.0f, 0.0));
    VoiceHandle streamVoice = streamMixer.Play(Start(streamed, true, 1.0f, 0.0));
    std::vector<float> expected = RenderFed(memoryMixer, 0.5);
    std::vector<float> played = RenderFed(streamMixer, 0.5);
    for (double to : {3.2, 0.7, 2.5}) {
        memoryMixer.SetTime(memoryVoice, to);
        streamMixer.SetTime(streamVoice, to);
        std::vector<float> a = RenderFed(memoryMixer, 3.0);
        std::vector<float> b = RenderFed(streamMixer, 3.0);
        expected.insert(expected.end(), a.begin(), a.end());
        played.insert(played.end(), b.begin(), b.end());
        memoryMixer.RetireFinished();
        streamMixer.RetireFinished();
    }
    // All pieces are joined and compared as one, so the number counts from the very start: frames
    // below 24000 lie before the first seek, and each seek adds 144000 more.
    EXPECT_EQ(FirstDifference(played, expected), -1);
    EXPECT_EQ(streamMixer.StreamUnderruns(), 0u);
}

TEST_F(StreamTest, AStarvedVoicePlaysSilenceThenGoesOnInTime) {
    AudioMixer memoryMixer;
    AudioMixer streamMixer;
    memoryMixer.Play(Start(inMemory, true, 1.0f, 0.0));
    streamMixer.Play(Start(streamed, true, 1.0f, 0.0));
    // Nothing reads ahead for 3.5 s (a stalled main thread): the ring filled at the start runs out.
    std::vector<float> expected = Render(memoryMixer, 3.5);
    // Render doesn't call FeedStreams, unlike RenderFed, so the voice has only what was read when
    // it started.
    std::vector<float> played = Render(streamMixer, 3.5);
    const size_t ringEnd = static_cast<size_t>(StreamRing::kCapacity) - 2;  // it starts a frame early
    const size_t settled = kRate / 100;  // the group filters forget a jump within a few milliseconds
    // Up to the end of the ring the sound must match exactly; running short later may not disturb
    // what was read in time.
    EXPECT_EQ(FirstDifference(std::vector<float>(played.begin(), played.begin() + 2 * ringEnd),
                              std::vector<float>(expected.begin(), expected.begin() + 2 * ringEnd)),
              -1);
    // 480 frames (10 ms) are skipped after the ring runs out, since the filters still ring from
    // the sudden stop. After that only silence is allowed.
    EXPECT_LT(PeakAbs(std::vector<float>(played.begin() + 2 * (ringEnd + settled), played.end())), 1e-6);
    EXPECT_GT(streamMixer.StreamUnderruns(), 0u);

    // Read ahead again: the sound comes back where the track has got to, not where it stopped.
    expected = RenderFed(memoryMixer, 1.0);
    played = RenderFed(streamMixer, 1.0);
    double worst = 0;
    for (size_t i = 2 * settled; i < played.size(); ++i) {
        // Compared within a tolerance rather than exactly, because the filters of the two mixers
        // have been through different input and what remains of that fades instead of vanishing.
        worst = std::max(worst, double(std::fabs(played[i] - expected[i])));
    }
    EXPECT_LT(worst, 1e-4);
}

TEST_F(StreamTest, AFileCutShortWhilePlayingGoesSilentWithOneError) {
    auto sink = std::make_shared<MemoryLogSink>();
    // Added after SetUp has loaded the clips, so only messages from playback are collected.
    Log::AddSink(sink);
    AudioMixer mixer;
    mixer.Play(Start(streamed, true, 1.0f, 0.0));
    // Rebuilt in place while the game plays: the file is written anew and shorter.
    fs::resize_file(path, 1000);
    // Two and a half laps make the loop come back to the missing part repeatedly, which would
    // repeat the error if it were logged on each failed read.
    std::vector<float> played = RenderFed(mixer, 2.5 * TrackSeconds());
    // Taken out before the checks, since a failing ASSERT returns at once and would leave the sink
    // registered for later tests.
    Log::RemoveSink(sink.get());
    EXPECT_GT(PeakAbs(std::vector<float>(played.begin(), played.begin() + kRate)), 0.2)
        << "what was read before plays";
    // The last 2 * kRate samples are the final second of stereo output.
    EXPECT_LT(PeakAbs(std::vector<float>(played.end() - 2 * kRate, played.end())), 1e-6);
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, LogLevel::Error);
    EXPECT_NE(lines[0].Text.find(path.filename().string()), std::string::npos) << lines[0].Text;
}

// Streaming is requested but not possible, so the clip must end up in memory with the right
// length. 0.5 s becomes 0.5 * 48000 = 24000 frames after resampling; of the 101 Vorbis packets the
// first yields nothing and the others 128 each, 12800 in all.
TEST(AudioClipStreaming, FilesThatCannotStreamAreDecodedIntoMemory) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        size_t Frames;
    };
    const fs::path folder = engine::testing_support::ProcessTempFolder();
    for (const Case& c : std::vector<Case>{
             {"another rate (resampled)", WavBytes(SineSamples(440, 0.5, 0.5f, 32000), 1, 32000, 16), 24000},
             {"Ogg Vorbis", SilentOggVorbis(2, 48000, 101), 12800}}) {
        SCOPED_TRACE(c.Name);
        // The Ogg case is written under the .wav name as well, so the format has to be recognised
        // from the content.
        const fs::path file = folder / "cannot-stream.wav";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.Bytes.data()),
                   static_cast<std::streamsize>(c.Bytes.size()));
        AudioClip clip;
        clip.LoadFile(file.string(), false, true);
        EXPECT_FALSE(clip.Streams());
        EXPECT_EQ(clip.Frames(), c.Frames);
        fs::remove(file);
    }
}

}  // namespace
}  // namespace engine
