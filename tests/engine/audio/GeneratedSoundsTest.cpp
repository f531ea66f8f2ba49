/*
 * Checks sounds produced by the build against the limits the game relies on: length, peak level, a
 * quiet ending for effects and a smooth seam for music. The content folder is loaded once for the
 * whole suite into a shared static pointer that the tests only read. That pointer stays null when
 * the sounds were not built, and then each test is skipped before its body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {
namespace {

// The sounds the build synthesises into <build>/content/sounds (target `sounds`), read back the way the game
// reads them. Skipped when that target has not been built.
class GeneratedSoundsTest : public ::testing::Test {
protected:
    // The document of one music track stands for the whole target: if it exists, the folder is
    // loaded, and a sound missing from it then shows up as a failure rather than a skip.
    static void SetUpTestSuite() {
        std::string folder = std::string(SPADEWORK_BINARY_DIR) + "/content";
        if (std::filesystem::exists(folder + "/sounds/ost.json")) {
            assets = new Assets();
            assets->LoadFolder(folder);
        }
    }
    static void TearDownTestSuite() {
        delete assets;
        assets = nullptr;
    }
    // A skip in SetUp keeps the test body from running, so the tests may use the pointer without
    // checking it.
    void SetUp() override {
        if (!assets) {
            GTEST_SKIP() << "the generated sounds are not built (cmake --build <dir> --target sounds)";
        }
    }

    static double Peak(const AudioBuffer& b) {
        float peak = 0;
        for (float v : b.Samples) {
            peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    static Assets* assets;
};

Assets* GeneratedSoundsTest::assets = nullptr;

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
        double peak = Peak(b);
        EXPECT_GT(peak, 0.2) << "audible";
        EXPECT_LT(peak, 0.6) << "leaves headroom for the mix";
        // No tail cut off while still sounding: the last 10 ms are far below the peak.
        size_t tail = AudioMixer::kSampleRate / 100 * static_cast<size_t>(b.Channels);
        double sum = 0;
        for (size_t i = b.Samples.size() - tail; i < b.Samples.size(); ++i) {
            sum += double(b.Samples[i]) * b.Samples[i];
        }
        // The small constant keeps the logarithm finite when the tail is pure silence, which then
        // reads -240 dB. With a peak of 0.4, the tail's RMS has to stay below about 0.00225.
        EXPECT_LT(20 * std::log10(std::sqrt(sum / double(tail)) / peak + 1e-12), -45);
    }
    EXPECT_LT(assets->Get<AudioClip>("sounds/dig").Length(), 0.3) << "dig repeats every 0.3 s";
}

TEST_F(GeneratedSoundsTest, MusicLoopsAreStereoAndSeamless) {
    for (const char* name : {"ost", "ost_menu"}) {
        SCOPED_TRACE(name);
        const AudioClip& clip = assets->Get<AudioClip>(std::string("sounds/") + name);
        const AudioBuffer& b = *clip.Buffer();
        EXPECT_TRUE(clip.SeamlessLoop());
        EXPECT_EQ(b.Channels, 2);
        EXPECT_GE(clip.Length(), 30.0);
        EXPECT_LE(clip.Length(), 60.0);
        EXPECT_LT(Peak(b), 0.8);
        // The step from the last frame to the first is no bigger than the loop's own sharp onsets.
        for (int c = 0; c < 2; ++c) {
            std::vector<float> steps;
            for (size_t i = 1; i < b.Frames; ++i) {
                steps.push_back(std::fabs(b.Samples[2 * i + c] - b.Samples[2 * (i - 1) + c]));
            }
            // Takes the step that about 99.9 % of the others do not exceed, not the largest, so a
            // lone click in the music cannot raise the limit. For 30 s that is index 1438559 of
            // 1439999 steps. The call sorts just enough to settle this one index, so the check
            // below must read the same one.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            // When the loop wraps, the last frame is followed by frame 0, so this is the one step
            // the loop above could not collect.
            float seam = std::fabs(b.Samples[c] - b.Samples[2 * (b.Frames - 1) + c]);
            EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << "channel " << c;
        }
    }
}

}  // namespace
}  // namespace engine
