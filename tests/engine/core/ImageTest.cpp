#include <gtest/gtest.h>

#include "engine/core/Image.h"

namespace engine {
namespace {

// A 3 × 2 picture whose pixels count up, so every average can be worked out by hand.
Image Counting() {
    Image image(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint8_t v = static_cast<uint8_t>(10 * (y * 3 + x));
            image.Set(x, y, glm::u8vec4(v, 255 - v, 7, 255));
        }
    }
    return image;
}

TEST(ImageDownscale, EachPixelAveragesItsBlockAndEdgeBlocksWhatIsThere) {
    Image small = Counting().Downscaled(2);
    ASSERT_EQ(small.Width, 2);
    ASSERT_EQ(small.Height, 1);
    // (0 + 10 + 30 + 40) / 4 = 20; the right column holds only 20 and 50, so 35.
    EXPECT_EQ(small.At(0, 0), glm::u8vec4(20, 235, 7, 255));
    EXPECT_EQ(small.At(1, 0), glm::u8vec4(35, 220, 7, 255));
}

TEST(ImageDownscale, AFactorBelowTwoOrAnEmptyPictureGivesACopy) {
    Image image = Counting();
    for (int factor : {1, 0, -3}) {
        Image copy = image.Downscaled(factor);
        EXPECT_EQ(copy.Width, 3) << factor;
        EXPECT_EQ(copy.Pixels, image.Pixels) << factor;
    }
    EXPECT_TRUE(Image().Downscaled(4).Empty());
}

}  // namespace
}  // namespace engine
