#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoder.h"

namespace engine {
namespace {

// The sounds the build synthesises into <build>/content/sounds (target `sounds`), read back the way the game
// reads them (the music's samples straight from its files, since the game streams them). Skipped when that
// target has not been built.
class GeneratedSoundsTest : public ::testing::Test {
protected:
    // Only the sounds' documents: the rest of the content folder is the game's, whose types this engine
    // test program does not know.
    static void SetUpTestSuite() {
        const std::filesystem::path folder =
            std::filesystem::path(SPADEWORK_BINARY_DIR) / "content" / "sounds";
        if (!std::filesystem::exists(folder / "ost.json")) {
            return;
        }
        std::vector<Assets::Document> documents;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path());
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                documents.push_back({"sounds/" + entry.path().stem().string(), entry.path().string(), text});
            }
        }
        assets = new Assets();
        assets->LoadDocuments(documents);
    }
    static void TearDownTestSuite() {
        delete assets;
        assets = nullptr;
    }
    void SetUp() override {
        if (!assets) {
            GTEST_SKIP() << "the generated sounds are not built (cmake --build <dir> --target sounds)";
        }
    }

    static double Peak(const std::vector<float>& samples) {
        float peak = 0;
        for (float v : samples) {
            peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    // Every sample of a generated file, decoded as the game decodes it.
    static PcmData FileSamples(const std::string& name) {
        std::ifstream in(std::string(SPADEWORK_BINARY_DIR) + "/content/sounds/" + name + ".wav",
                         std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return DecodeWav(bytes, name);
    }

    static Assets* assets;
};

Assets* GeneratedSoundsTest::assets = nullptr;

TEST_F(GeneratedSoundsTest, EverySoundIsMadeAtTheMixerRateSoNoneIsResampledAtStart) {
    for (const AudioClip* clip : assets->All<AudioClip>()) {
        SCOPED_TRACE(clip->Name());
        EXPECT_EQ(clip->SourceRate(), AudioMixer::kSampleRate);
        // The music streams from its files; the effects are small enough to keep.
        EXPECT_EQ(clip->Streams(), clip->SeamlessLoop());
    }
}

TEST_F(GeneratedSoundsTest, EveryEffectIsShortLevelledAndEndsInSilence) {
    for (const char* name :
         {"ui_click", "ui_upgrade", "explosion", "death", "dig", "dug", "pop", "powerup", "disable_powerup",
          "level_complete", "level_failed", "scan", "buff", "car_hit_1", "car_hit_2", "stack"}) {
        SCOPED_TRACE(name);
        const AudioClip& clip = assets->Get<AudioClip>(std::string("sounds/") + name);
        const AudioBuffer& b = *clip.Buffer();
        EXPECT_FALSE(clip.SeamlessLoop());
        EXPECT_GT(clip.Length(), 0.03);
        EXPECT_LT(clip.Length(), 4.0);
        double peak = Peak(b.Samples);
        EXPECT_GT(peak, 0.2) << "audible";
        EXPECT_LT(peak, 0.6) << "leaves headroom for the mix";
        // No tail cut off while still sounding: the last 10 ms are far below the peak.
        size_t tail = AudioMixer::kSampleRate / 100 * static_cast<size_t>(b.Channels);
        double sum = 0;
        for (size_t i = b.Samples.size() - tail; i < b.Samples.size(); ++i) {
            sum += double(b.Samples[i]) * b.Samples[i];
        }
        EXPECT_LT(20 * std::log10(std::sqrt(sum / double(tail)) / peak + 1e-12), -45);
    }
    EXPECT_LT(assets->Get<AudioClip>("sounds/dig").Length(), 0.3) << "dig repeats every 0.3 s";
}

TEST_F(GeneratedSoundsTest, MusicLoopsAreStereoAndSeamless) {
    for (const char* name : {"ost", "ost_menu"}) {
        SCOPED_TRACE(name);
        const AudioClip& clip = assets->Get<AudioClip>(std::string("sounds/") + name);
        const PcmData b = FileSamples(name);
        EXPECT_TRUE(clip.SeamlessLoop());
        EXPECT_EQ(b.Channels, 2);
        EXPECT_EQ(clip.Channels(), 2);
        EXPECT_EQ(b.Frames(), clip.Frames());
        EXPECT_GE(clip.Length(), 30.0);
        EXPECT_LE(clip.Length(), 60.0);
        EXPECT_LT(Peak(b.Samples), 0.8);
        // The step from the last frame to the first is no bigger than the loop's own sharp onsets.
        for (int c = 0; c < 2; ++c) {
            std::vector<float> steps;
            for (size_t i = 1; i < b.Frames(); ++i) {
                steps.push_back(std::fabs(b.Samples[2 * i + c] - b.Samples[2 * (i - 1) + c]));
            }
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            float seam = std::fabs(b.Samples[c] - b.Samples[2 * (b.Frames() - 1) + c]);
            EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << "channel " << c;
        }
    }
}

}  // namespace
}  // namespace engine
