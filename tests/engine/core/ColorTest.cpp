/*
 * Checks the lookup of colours by name: letter case is ignored, and an unknown name, an empty one
 * or a hex string gives no colour rather than a default. Each row of the table runs as a test of
 * its own.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace engine {
namespace {

struct NameCase {
    const char* Name;
    // Holds nullopt where the name must be refused.
    std::optional<Color> Expected;
};

class NamedColorTest : public ::testing::TestWithParam<NameCase> {};

// Content files and rich-text markup read one table: names either of them knew, in any letter case.
TEST_P(NamedColorTest, ReadsTheSharedTable) {
    const NameCase& c = GetParam();
    std::optional<Color> got = ParseNamedColor(c.Name);
    // Stops the test on a mismatch, so inside the branch below Expected is known to hold a value.
    ASSERT_EQ(got.has_value(), c.Expected.has_value()) << c.Name;
    if (got) {
        // The tolerance is finer than one 8-bit step, 1/255 or about 0.004, so a channel off by
        // one byte value fails.
        EXPECT_NEAR(got->r, c.Expected->r, 1e-3f) << c.Name;
        EXPECT_NEAR(got->g, c.Expected->g, 1e-3f) << c.Name;
        EXPECT_NEAR(got->b, c.Expected->b, 1e-3f) << c.Name;
        EXPECT_EQ(got->a, c.Expected->a) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedColorTest,
    ::testing::Values(NameCase{"white", Color{1, 1, 1, 1}}, NameCase{"Red", Color{1, 0, 0, 1}},
                      NameCase{"yellow", Color{1, 0.92f, 0.016f, 1}},
                      NameCase{"ORANGE", Color::FromHex(0xFF8000)},
                      NameCase{"purple", Color::FromHex(0xA020F0)},
                      NameCase{"gray", Color::FromHex(0x808080)}, NameCase{"clear", Color{0, 0, 0, 0}},
                      NameCase{"mauve", std::nullopt}, NameCase{"", std::nullopt},
                      NameCase{"#FF0000", std::nullopt}, NameCase{"whitey", std::nullopt}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        std::string n = info.param.Name;
        for (char& ch : n) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        // The index keeps names distinct and non-empty: the empty string, at index 8, becomes 8_.
        return std::to_string(info.index) + "_" + n;
    });

}  // namespace
}  // namespace engine
