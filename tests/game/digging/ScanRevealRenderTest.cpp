// The scanner's reveal as drawn: the game offscreen at a phone size, the sensor started on the first level,
// and the frame's counters and pixels read back.

#include <gtest/gtest.h>

#include <string>

#include "game/core/Providers.h"
#include "game/digging/SensorDetector.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/OffscreenGameFixture.h"

namespace game {
namespace {

class ScanReveal : public OffscreenGameFixture {
protected:
    void SetUp() override {
        OffscreenGameFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_NE(Run("tap GameUI/MainMenuScreen/PlayButton")["ok"], false);
        for (int i = 0; i < 300 && !Runtime().IsReadyToDig; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig);
        Frames(40);  // the camera settles on the shovel
    }
    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }
    int ImageEffects() { return Run("get render")["imageEffects"].get<int>(); }
    std::string SensorState() { return Run("get boosters")["sensor"]["state"].get<std::string>(); }
};

TEST_F(ScanReveal, PassIsDrawnOnlyWhileSweepingOrFading) {
    EXPECT_EQ(ImageEffects(), 0) << "idle: no pass";
    Run("key E press");
    Frames(2);
    ASSERT_EQ(SensorState(), "sweeping");
    EXPECT_EQ(ImageEffects(), 1);
    int frames = 0;
    while (SensorState() == "sweeping" && frames++ < 600) {
        Frames(1);
    }
    ASSERT_EQ(SensorState(), "fading");
    EXPECT_EQ(ImageEffects(), 1);
    while (SensorState() == "fading" && frames++ < 600) {
        Frames(1);
    }
    ASSERT_EQ(SensorState(), "idle");
    Frames(1);
    EXPECT_EQ(ImageEffects(), 0) << "idle again: the pass is gone";
}

TEST_F(ScanReveal, RingShowsOverTheGroundAroundTheShovel) {
    // The same spot before the sweep and while the ring crosses it: the ring turns the sand blue.
    engine::Image before = Shot("scan_before");
    Run("key E press");
    Frames(14);  // the ring about 1.7 from the shovel
    engine::Image during = Shot("scan_ring");
    ASSERT_EQ(before.Width, during.Width);
    int bluer = 0;
    for (int y = 0; y < during.Height; y += 4) {
        for (int x = 0; x < during.Width; x += 4) {
            glm::u8vec4 a = before.At(x, y), b = during.At(x, y);
            if (b.z > a.z + 40 && b.z > b.x) {
                ++bluer;
            }
        }
    }
    EXPECT_GT(bluer, 100) << "pixels the ring turned blue";
}

}  // namespace
}  // namespace game
