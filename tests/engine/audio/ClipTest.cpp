/*
 * Checks the path of a sound from file bytes to a playable clip: decoding WAV and Ogg, resampling
 * to the mixer rate, and loading AudioClip documents that name a sound file. The early tests feed
 * the decoders and the resampler buffers built in memory, so each expected length, level or error
 * text follows from the numbers used to build them. The ClipContentTest cases put real sound files
 * in a temporary content folder, because a document's File is looked up on disk. Bad input is
 * expected to end in a ContentError whose text names the source and the reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSignals.h"
#include "OggTestStream.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/Resampler.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using namespace audiotest;
namespace fs = std::filesystem;

TEST(WavDecoding, ReadsEverySampleFormat) {
    struct Case {
        int Bits;
        int Format;
        int Channels;
        double Tolerance;
    };
    // The tolerances follow the rounding in WavBytes. At 8 bits a step is 1/127, so rounding costs
    // up to about 0.004, and 1/100 also leaves room for a decoder that divides by 128. Float
    // samples are copied bit for bit, so their tolerance is 0.
    for (Case c : std::vector<Case>{{8, 1, 1, 1.0 / 100},
                                    {16, 1, 1, 1.0 / 16000},
                                    {16, 1, 2, 1.0 / 16000},
                                    {24, 1, 2, 1e-6},
                                    {32, 1, 1, 1e-7},
                                    {32, 3, 2, 0}}) {
        std::vector<float> samples = SineSamples(1000, 0.01, 0.7f, 44100, c.Channels);
        PcmData pcm = DecodeWav(WavBytes(samples, c.Channels, 44100, c.Bits, c.Format), "test.wav");
        SCOPED_TRACE(std::to_string(c.Bits) + " bits, format " + std::to_string(c.Format) + ", " +
                     std::to_string(c.Channels) + " channels");
        EXPECT_EQ(pcm.Channels, c.Channels);
        EXPECT_EQ(pcm.SampleRate, 44100);
        // Has to be an ASSERT, since the loop below indexes both vectors by the same count.
        ASSERT_EQ(pcm.Samples.size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            ASSERT_NEAR(pcm.Samples[i], samples[i], c.Tolerance) << "sample " << i;
        }
    }
}

TEST(WavDecoding, SkipsUnknownChunksAndSanitisesFloats) {
    std::vector<uint8_t> wav = WavBytes({0.25f, std::nanf(""), INFINITY, -0.5f}, 1, 8000, 32, 3);
    // A LIST chunk with an odd size (and its pad byte) before the format chunk.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past "WAVE", where the first chunk starts. The chunk's size says 3 but it
    // takes 4 bytes with its pad, so a reader that ignored the pad would look for "fmt " one byte
    // early.
    wav.insert(wav.begin() + 12, list.begin(), list.end());
    PcmData pcm = DecodeWav(wav, "odd.wav");
    // NaN and infinity must come out as silence, while finite values stay exact.
    EXPECT_EQ(pcm.Samples, (std::vector<float>{0.25f, 0.0f, 0.0f, -0.5f}));
}

TEST(WavDecoding, CutShortDataPlaysWhatIsThereWithAWarning) {
    auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    std::vector<uint8_t> wav = WavBytes(std::vector<float>(100, 0.5f), 1, 22050, 16);
    // 100 samples of 2 bytes make 200 bytes of data. Taking 50 away leaves 150, or 75 samples,
    // while the header still announces 200.
    wav.resize(wav.size() - 50);
    PcmData pcm = DecodeWav(wav, "short.wav");
    // The sink comes off before the checks, since a failing ASSERT returns at once and would leave
    // it registered for later tests.
    Log::RemoveSink(sink.get());
    EXPECT_EQ(pcm.Samples.size(), 75u);
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, LogLevel::Warning);
    EXPECT_NE(lines[0].Text.find("short.wav"), std::string::npos);
}

TEST(AudioDecoding, DamagedFilesFailWithTheirNameAndTheReason) {
    std::vector<uint8_t> good = WavBytes(SineSamples(440, 0.01, 0.5f, 22050), 1, 22050, 16);
    // Overwrites bytes of a copy from offset `at` on, leaving the length as it was, so each
    // patched case differs from a valid file in one header field. Values are low byte first: {6,
    // 0} is 6.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    std::vector<uint8_t> ogg = SilentOggVorbis(1, 22050, 8);
    std::vector<uint8_t> badOggHeader = ogg;
    // An Ogg page header with one segment entry takes 28 bytes, and the packet's type byte comes
    // before the word, so this hits the "v".
    badOggHeader[28 + 1] = 'X';  // "vorbis" of the identification packet
    std::vector<uint8_t> badSetup = ogg;
    // The first page is 28 + 30 = 58 bytes, so a cut at 90 keeps the identification whole and
    // breaks off within the headers after it.
    badSetup.resize(90);
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    };
    // The cut points follow the WavBytes layout: the format body runs from 20 to 36, so 30 bytes
    // leave it incomplete and 36 bytes end right before the data tag. Each reason is text the
    // message must contain, so rewording an error in the decoder means changing it here.
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "neither a WAV nor an Ogg"},
        {"bare RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a RIFF WAVE"},
        {"no chunks", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "missing 'fmt '"},
        {"format cut", std::vector<uint8_t>(good.begin(), good.begin() + 30), "truncated 'fmt '"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "missing 'data'"},
        {"ADPCM", patched(20, {2, 0}), "unsupported WAVE encoding 2"},
        {"six channels", patched(22, {6, 0}), "6 channels"},
        {"12 bits", patched(34, {12, 0}), "12 bits"},
        {"zero rate", patched(24, {0, 0, 0, 0}), "sample rate 0"},
        {"Ogg garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Ogg"},
        {"Ogg bad identification", badOggHeader, "Ogg"},
        {"Ogg cut in the setup", badSetup, "Vorbis"},
    };
    for (const Case& c : cases) {
        // Returning normally is a failure too, and an exception of another type is not caught here
        // and fails the test.
        try {
            DecodeAudioFile(c.Bytes, "sounds/broken.x");
            ADD_FAILURE() << c.What << ": decoded";
        } catch (const ContentError& e) {
            std::string message = e.what();
            EXPECT_TRUE(message.starts_with("sounds/broken.x: ")) << c.What << ": " << message;
            EXPECT_NE(message.find(c.Reason), std::string::npos) << c.What << ": " << message;
        }
    }
}

TEST(OggDecoding, DecodesAValidStreamToItsLengthChannelsAndRate) {
    struct Case {
        int Channels;
        uint32_t Rate;
        int Packets;
    };
    for (Case c : std::vector<Case>{{1, 22050, 101}, {2, 44100, 40}}) {
        PcmData pcm = DecodeOgg(SilentOggVorbis(c.Channels, c.Rate, c.Packets), "silence.ogg");
        EXPECT_EQ(pcm.Channels, c.Channels);
        EXPECT_EQ(pcm.SampleRate, static_cast<int>(c.Rate));
        // The first Vorbis audio packet gives no output, because each block is overlapped with the
        // one before it. Each later packet adds 128 frames, so 101 packets give 12800 and 40 give
        // 4992.
        EXPECT_EQ(pcm.Frames(), static_cast<size_t>(c.Packets - 1) * 128);
        EXPECT_EQ(PeakAbs(pcm.Samples), 0.0);
    }
    AudioClip clip;
    clip.Decode(SilentOggVorbis(2, 22050, 101), "silence.ogg");
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SourceRate(), 22050);
    // The clip's length is counted in whole frames at the mixer rate, so it may differ slightly
    // from the source length; one source frame is allowed.
    EXPECT_NEAR(clip.Length(), 12800.0 / 22050, 1.0 / 22050);
}

TEST(Resampling, KeepsPitchAndLevelAcrossRates) {
    for (int rate : {8000, 22050, 32000, 44100, 96000}) {
        std::vector<float> in = SineSamples(440, 1.0, 0.5f, rate);
        std::vector<float> out = Resample(in, 1, rate, kRate, false);
        SCOPED_TRACE(rate);
        EXPECT_NEAR(double(out.size()), kRate, 1);
        std::vector<float> stereo;  // the measurement helpers read interleaved stereo
        for (float v : out) {
            stereo.push_back(v);
            stereo.push_back(v);
        }
        // The first and last 0.1 s are left out, because a one-shot is filtered against silence at
        // its ends. A sine's RMS is its amplitude over the square root of 2, here about 0.354.
        EXPECT_NEAR(LeftRms(stereo, 4800, 43200), 0.5 / std::sqrt(2.0), 0.002);
        // A sine crosses zero twice per cycle, so 440 Hz over one second gives 880; a wrong ratio
        // would shift the pitch and this count.
        EXPECT_NEAR(LeftZeroCrossings(stereo, 0, kRate), 880, 2);
    }
}

TEST(Resampling, RemovesWhatTheMixerRateCannotHold) {
    std::vector<float> in = SineSamples(30000, 0.5, 0.5f, 96000);
    std::vector<float> out = Resample(in, 1, 96000, kRate, false);
    double peak = 0;
    // Skips 2000 frames at each end, where the sudden start and stop of the tone can leave a
    // remnant that is not aliasing. The unsigned subtraction needs at least 2000 samples; half a
    // second gives about 24000.
    for (size_t i = 2000; i < out.size() - 2000; ++i) {
        peak = std::max(peak, double(std::fabs(out[i])));
    }
    EXPECT_LT(ToDecibels(peak / 0.5), -60) << "a 30 kHz tone must not fold back to 18 kHz";
}

TEST(Resampling, SeamlessLoopsStayCleanAcrossTheSeam) {
    // A 250 Hz cosine at 32 kHz: exactly 40 cycles in 0.16 s, loud at the seam and seamless across it.
    std::vector<float> in;
    for (int i = 0; i < 5120; ++i) {
        float v = 0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * 250 * i / 32000.0));
        in.push_back(v);
        in.push_back(-v);
    }
    std::vector<float> looped = Resample(in, 2, 32000, kRate, true);
    std::vector<float> plain = Resample(in, 2, 32000, kRate, false);
    ASSERT_EQ(looped.size(), size_t(0.16 * kRate) * 2);
    // Compares with the cosine computed directly at the mixer rate. The right channel was written
    // inverted, so its error is the sum with the ideal value, not the difference.
    auto worstError = [](const std::vector<float>& s, size_t from, size_t to) {
        double worst = 0;
        for (size_t i = from; i < to; ++i) {
            double ideal = 0.5 * std::cos(2 * std::numbers::pi * 250 * double(i) / kRate);
            worst = std::max(worst, std::fabs(s[2 * i] - ideal));
            worst = std::max(worst, std::fabs(s[2 * i + 1] + ideal));
        }
        return worst;
    };
    size_t frames = looped.size() / 2;
    EXPECT_LT(worstError(looped, 0, 40), 1e-3);
    EXPECT_LT(worstError(looped, frames - 40, frames), 1e-3);
    // The same 40 frames of the one-shot must be clearly off, which shows that the window is near
    // enough to the end for the loop flag to matter.
    EXPECT_GT(worstError(plain, frames - 40, frames), 1e-2) << "a one-shot fades into the silence after it";
}

TEST(AudioClipSamples, RejectsWhatTheMixerCannotPlay) {
    AudioClip clip;
    EXPECT_THROW(clip.SetSamples(std::vector<float>(12, 0.0f), 3, 48000), ContentError);
    EXPECT_THROW(clip.SetSamples(std::vector<float>(12, 0.0f), 1, 0), ContentError);
    // The file itself is well formed but holds no samples, and an empty clip is refused as well.
    EXPECT_THROW(clip.Decode(WavBytes({}, 1, 22050, 16), "empty.wav"), ContentError);
    EXPECT_FALSE(clip.Buffer());
    clip.SetSamples(std::vector<float>(24000, 0.25f), 1, 24000);
    // One second at 24000 Hz becomes 48000 frames; Frames counts at the mixer rate, not the source
    // rate.
    EXPECT_EQ(clip.Frames(), 48000u);
    EXPECT_DOUBLE_EQ(clip.Length(), 1.0);
}

TEST(AudioClipSamples, AreResampledOnlyWhenTheFileHasAnotherRate) {
    for (int rate : {48000, 32000, 44100, 96000}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        std::vector<float> samples = SineSamples(440, 0.1, 0.5f, rate, 2);
        AudioClip clip;
        // 32-bit float keeps the samples exact in the file. With integer PCM the rounding would
        // make the comparison below fail even at the mixer rate.
        clip.Decode(WavBytes(samples, 2, rate, 32, 3), "sine.wav");
        EXPECT_EQ(clip.SourceRate(), rate);
        EXPECT_EQ(clip.Frames(), 4800u);
        // Compares two booleans, so it checks both directions: equal samples at 48000 Hz and
        // different ones at the other rates.
        EXPECT_EQ(clip.Buffer()->Samples == samples, rate == AudioMixer::kSampleRate)
            << "a file at the mixer rate plays exactly as written";
    }
}

// Content folders on disk: AudioClip documents next to the sounds they name.
class ClipContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests do not share a folder, and whatever an
        // earlier run left there is removed before the new tree is made.
        root = engine::testing_support::ProcessTempFolder() /
               ("spadework-audio-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "sounds");
    }
    void TearDown() override { fs::remove_all(root); }

    void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Gives just the path a document would have; no file is written. Tests pass it to
    // LoadDocuments along with the text.
    std::string Document(const std::string& id) { return (root / "content" / (id + ".json")).string(); }

    fs::path root;
};

// The document sits in content/sounds and names "sounds/blip.wav", so resolving File against the
// document's own folder would look in content/sounds/sounds and fail.
TEST_F(ClipContentTest, LoadsTheFileRelativeToTheContentFolder) {
    WriteFile(root / "content" / "sounds" / "blip.wav",
              WavBytes(SineSamples(440, 0.5, 0.5f, 24000), 1, 24000, 16));
    Assets assets;
    assets.LoadDocuments(
        {{"sounds/blip", Document("sounds/blip"), R"({"type": "AudioClip", "File": "sounds/blip.wav"})"},
         {"sounds/blip_loop", Document("sounds/blip_loop"),
          R"({"type": "AudioClip", "File": "sounds/blip.wav", "SeamlessLoop": true})"},
         {"player", Document("player"), R"({"type": "Template", "root": {"name": "Player",
                              "components": [{"type": "AudioSource", "Clip": "sounds/blip", "Volume": 0.5,
                                              "Pitch": 1.5, "Loop": true, "PlayOnAwake": false,
                                              "Output": "Music"}]}})"}});
    AudioClip& clip = assets.Get<AudioClip>("sounds/blip");
    EXPECT_EQ(clip.Name(), "sounds/blip");
    EXPECT_EQ(clip.SourceRate(), 24000);
    // Half a second at 24000 Hz is 12000 source frames, doubled by resampling to 48000 Hz.
    EXPECT_EQ(clip.Frames(), 24000u);
    EXPECT_FALSE(clip.SeamlessLoop());
    EXPECT_TRUE(assets.Get<AudioClip>("sounds/blip_loop").SeamlessLoop());

    auto* source = assets.Get<Template>("player").Root().GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // Compares addresses: the component's reference must lead to the very clip that Get returns,
    // not to a second copy.
    EXPECT_EQ(source->Clip.Get(), &clip);
    EXPECT_FLOAT_EQ(source->Volume, 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch, 1.5f);
    EXPECT_TRUE(source->Loop);
    EXPECT_FALSE(source->PlayOnAwake);
    EXPECT_EQ(source->Output, AudioGroup::Music);
}

TEST_F(ClipContentTest, LoadFolderFindsClipsByTheirIds) {
    WriteFile(root / "content" / "sounds" / "pop.wav", WavBytes(std::vector<float>(480, 0.1f), 1, 48000, 16));
    // The temporary stream closes at the end of this statement, so the document is fully on disk
    // before LoadFolder reads it.
    std::ofstream(root / "content" / "sounds" / "pop.json")
        << R"({"type": "AudioClip", "File": "sounds/pop.wav"})";
    Assets assets;
    assets.LoadFolder((root / "content").string());
    EXPECT_EQ(assets.Get<AudioClip>("sounds/pop").Frames(), 480u);
}

TEST_F(ClipContentTest, BadDocumentsAreContentErrorsNamingTheDocumentAndTheFile) {
    // Seven bytes that start like a WAV file, so the failure comes from the decoder and not from
    // opening the file.
    WriteFile(root / "content" / "sounds" / "noise.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    struct Case {
        const char* Text;
        std::vector<std::string> Mentions;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"type": "AudioClip"})", {"sounds/bad.json", "'File'", "needs the sound file"}},
             {R"({"type": "AudioClip", "File": 3})", {"sounds/bad.json", "'File'", "a string"}},
             {R"({"type": "AudioClip", "File": "sounds/missing.wav"})",
              {"sounds/bad.json", "'File'", "cannot open", "sounds/missing.wav"}},
             {R"({"type": "AudioClip", "File": "sounds/noise.wav"})",
              {"sounds/bad.json", "noise.wav", "not a RIFF WAVE"}},
             {R"({"type": "AudioClip", "File": "sounds/noise.wav", "Volume": 2})",
              {"sounds/bad.json", "'Volume'", "unknown field"}},
             {R"({"type": "Template", "root": {"components": [{"type": "AudioSource", "Output": "Voice"}]}})",
              {"sounds/bad.json", "'Output'", "unknown AudioGroup 'Voice'"}}}) {
        // A fresh Assets for each case, since they all load under the same id.
        Assets assets;
        try {
            assets.LoadDocuments({{"sounds/bad", Document("sounds/bad"), c.Text}});
            ADD_FAILURE() << c.Text << ": loaded";
        } catch (const ContentError& e) {
            for (const std::string& m : c.Mentions) {
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what() << "\nlacks: " << m;
            }
        }
    }
}

}  // namespace
}  // namespace engine
