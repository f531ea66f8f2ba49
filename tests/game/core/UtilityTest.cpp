/*
 * Checks the game's helpers for number and time text, rounding, integer sequences, rotations,
 * shuffling, enum tables and float comparison. Inputs with their expected results sit in small
 * tables, which a parameterised test or a loop walks through, and a failing row prints its input.
 * Three things are shared across the process: the enum registry, filled before the tests run, the
 * random generator, seeded where a repeatable result matters, and the storage folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <numeric>

#include "engine/storage/Storage.h"
#include "game/core/FloatExtensions.h"
#include "game/core/Utility.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// The numbers skip 2, so a table built by counting upwards would differ from one built from the
// registered values.
enum class Medal : int { Bronze = 0, Silver = 1, Gold = 3 };
// Left out of the registration below on purpose; FillDefaultValues has to refuse it.
enum class Unregistered : int { A, B };

const bool kRegistered = [] {
    engine::RegisterEnum<Medal>(
        "TestMedal", {{"Bronze", Medal::Bronze}, {"Silver", Medal::Silver}, {"Gold", Medal::Gold}});
    return true;
}();

struct FormatCase {
    // Used for values below MaxValue, and also for the shortened number when Auto is off: 1500
    // becomes 1.5, which "N0" prints as "2k".
    double Target;
    const char* LowDecimalFormat;
    // From this value up the number is shortened and gets a suffix. The limit itself counts, so
    // 1000 gives "1.00k".
    double MaxValue;
    // Bounds the small-value rule on both sides. The bounds are outside the range, so -1000 keeps
    // its decimals.
    double MinValue;
    // Turns the small-value rule on: 12.75 becomes "13". Zero is an exception and stays "0.00".
    bool IgnoreLowDecimals;
    // Picks the decimals so that three digits show: 1.50k, 12.3k, 123k.
    bool Auto;
    const char* Expected;
};

class UtilityFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(UtilityFormat, ShortNumberFormat) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(
        Utility::Format(c.Target, c.LowDecimalFormat, c.MaxValue, c.MinValue, c.IgnoreLowDecimals, c.Auto),
        c.Expected)
        << c.Target;
}

// Two rows are easy to misread. 999999 is 999.999 thousand, which would round to a four-digit
// 1000k, so "1.00M" is expected instead. -1500 lies below MaxValue like any negative number, so it
// is written in full with no suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilityFormat,
    ::testing::Values(
        // The worked examples: thresholds 1000, "N0", small-value rule off, automatic decimals.
        FormatCase{999, "N0", 1000, 1000, false, true, "999"},
        FormatCase{1500, "N0", 1000, 1000, false, true, "1.50k"},
        FormatCase{12345, "N0", 1000, 1000, false, true, "12.3k"},
        FormatCase{123456, "N0", 1000, 1000, false, true, "123k"},
        FormatCase{999999, "N0", 1000, 1000, false, true, "1.00M"},
        FormatCase{1000, "N0", 1000, 1000, false, true, "1.00k"},
        FormatCase{2.5e9, "N0", 1000, 1000, false, true, "2.50B"},
        FormatCase{-1500, "N0", 1000, 1000, false, true, "-1,500"},
        // Without automatic decimals the given format is kept.
        FormatCase{1500, "N0", 1000, 1000, false, false, "2k"},
        FormatCase{12346, "N2", 1000, 1000, false, false, "12.35k"},
        // Below maxValue with the small-value rule off: the low-decimal format and no suffix, whatever the
        // size.
        FormatCase{123456.789, "N2", 1e6, 1000, false, true, "123,456.79"},
        FormatCase{0.5, "N2", 1000, 1000, false, true, "0.50"},
        // The small-value rule drops the decimals of values strictly between -minValue and minValue.
        FormatCase{12.75, "N2", 1000, 1000, true, true, "13"},
        FormatCase{-12.75, "N2", 1000, 1000, true, true, "-13"},
        FormatCase{0, "N2", 1000, 1000, true, true, "0.00"},
        FormatCase{-1000, "N2", 1000, 1000, true, true, "-1,000.00"},
        // Beyond the last suffix the result is empty.
        FormatCase{1e66, "N0", 1000, 1000, false, true, "1.00nn"},
        FormatCase{1e69, "N0", 1000, 1000, false, true, ""}));

TEST(Utility, FormatNumberWritesGroupsAndRoundsHalvesAwayFromZero) {
    for (auto [value, format, expected] :
         std::initializer_list<std::tuple<double, const char*, const char*>>{{1234567, "N0", "1,234,567"},
                                                                             {0.125, "N2", "0.13"},
                                                                             {-2.5, "N0", "-3"},
                                                                             {999.999, "N2", "1,000.00"},
                                                                             {-0.001, "N2", "0.00"},
                                                                             {1234.56, "F1", "1234.6"},
                                                                             {7, "N", "7.00"}}) {
        // 0.125 and -2.5 are exact in binary, so they are true halves; rounding to even would give
        // 0.12 and -2. A negative number that rounds to zero loses its minus sign, "F" writes no
        // group separators, and "N" without a digit count means two decimals.
        EXPECT_EQ(Utility::FormatNumber(value, format), expected) << value << " " << format;
    }
    EXPECT_THROW(Utility::FormatNumber(1, "X2"), std::invalid_argument);
    EXPECT_THROW(Utility::FormatNumber(1, ""), std::invalid_argument);
}

TEST(Utility, ConvertToTime) {
    for (auto [seconds, expected] : std::initializer_list<std::pair<float, const char*>>{
             {0, "00:00"},
             {5, "00:05"},
             {125, "02:05"},
             {59.4f, "00:59"},
             {59.9996f, "01:00"},  // taken to the millisecond first
             {3599, "59:59"},
             {3600, "1:00:00"},
             {3700, "1:01:40"},
             {25 * 3600, "25:00:00"},
             {-3, "00:00"}}) {
        // Hours appear only from 3600 on and are not wrapped into days, so 25 hours reads
        // "25:00:00". Part seconds are cut off, 59.4 giving 59, and negative times become zero.
        // 3700 is 3600 + 60 + 40.
        EXPECT_EQ(Utility::ConvertToTime(seconds), expected) << seconds;
    }
}

TEST(Utility, ToLayerOfAOneLayerMask) {
    for (auto [mask, layer] : std::initializer_list<std::pair<uint32_t, int>>{
             {1u, 0}, {1u << 8, 8}, {1u << 31, 31}, {3u, 1}, {0u, -1}}) {
        // The mask 3 has bits 0 and 1 set and gives the higher one. An empty mask gives -1, which
        // is no valid layer.
        EXPECT_EQ(Utility::ToLayer(mask), layer) << mask;
    }
}

TEST(Utility, GetDataPathIsTheSaveFolderOfTheDataFolder) {
    std::string folder = (engine::testing_support::ProcessTempFolder() / "spadework-utility-test").string();
    engine::Storage::SetDataFolder(folder);
    EXPECT_EQ(Utility::GetDataPath(), folder + "/SaveData");
    // The folder setting is shared by the whole process, so it must not be left pointing at the
    // folder deleted next.
    engine::Storage::SetDataFolder("");
    std::filesystem::remove_all(folder);
}

TEST(Utility, GetNumberFromStringTakesTheFirstDigits) {
    EXPECT_EQ(Utility::GetNumberFromString("level_12"), 12);
    EXPECT_EQ(Utility::GetNumberFromString("a7b88"), 7);
    // A minus sign is not part of the digits, so the result is 5, not -5.
    EXPECT_EQ(Utility::GetNumberFromString("-5"), 5);
    EXPECT_THROW(Utility::GetNumberFromString("no digits"), std::invalid_argument);
    // The digits are found but do not fit an int, which is a different error from finding none.
    EXPECT_THROW(Utility::GetNumberFromString("x99999999999"), std::out_of_range);
}

TEST(Utility, RoundingHelpers) {
    // The result has passed through a float, so the expected value does too: 1.23f widened to
    // double is not the double 1.23. Negative values are cut towards zero.
    EXPECT_DOUBLE_EQ(Utility::Truncate2(1.239, 2), static_cast<double>(1.23f));
    EXPECT_DOUBLE_EQ(Utility::Truncate2(-1.239, 2), static_cast<double>(-1.23f));
    EXPECT_DOUBLE_EQ(Utility::Truncate2(5.9, 0), 5.0);

    // The second argument counts significant digits, not decimals. Keeping two of 12345 leaves
    // 12000.
    EXPECT_DOUBLE_EQ(Utility::RoundToX(12345, 2), 12000);
    EXPECT_DOUBLE_EQ(Utility::RoundToX(15500, 2), 16000);  // 15.5 -> 16
    EXPECT_DOUBLE_EQ(Utility::RoundToX(14500, 2), 14000);  // 14.5 -> 14, halves to even
    EXPECT_DOUBLE_EQ(Utility::RoundToX(987, 3), 987);
    EXPECT_DOUBLE_EQ(Utility::RoundToX(98.7, 3), 98.7);
    // Zero has no leading digit to scale by, so it needs its own case.
    EXPECT_DOUBLE_EQ(Utility::RoundToX(0, 2), 0);
}

TEST(Utility, FibonacciAndFactorial) {
    for (auto [n, fib] : std::initializer_list<std::pair<int, int64_t>>{{-1, 0},
                                                                        {0, 0},
                                                                        {1, 1},
                                                                        {2, 1},
                                                                        {3, 2},
                                                                        {10, 55},
                                                                        {50, 12586269025},
                                                                        {92, 7540113804746346429}}) {
        // 92 is the last index whose Fibonacci number fits a signed 64-bit integer; a negative
        // index gives 0.
        EXPECT_EQ(Utility::Fib(n), fib) << n;
    }
    for (auto [x, fac] : std::initializer_list<std::pair<int, int64_t>>{
             {0, 1}, {1, 1}, {5, 120}, {20, 2432902008176640000}}) {
        // 20 is likewise the largest argument whose factorial fits 64 signed bits.
        EXPECT_EQ(Utility::Fac(x), fac) << x;
    }
}

TEST(Utility, ApproximatelyQuaternionsIgnoresTheSign) {
    glm::quat a = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation describe the same rotation, so the two must count as equal.
    EXPECT_TRUE(Utility::ApproximatelyQuaternions(a, -a, 1e-5f));
    EXPECT_TRUE(Utility::ApproximatelyQuaternions(a, a, 1e-5f));
    glm::quat b = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
    // Half angles of 15 and 20 degrees give a dot product of cos 5°, about 0.9962. That is 0.0038
    // short of 1, between the tolerances 0.001 and 0.01 used here.
    EXPECT_FALSE(Utility::ApproximatelyQuaternions(a, b, 1e-3f));
    EXPECT_TRUE(Utility::ApproximatelyQuaternions(a, b, 0.01f));
}

TEST(Utility, ShufflesKeepTheElements) {
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);

    Random::InitState(7);
    std::vector<int> copy = Utility::GetShuffleList(original);
    EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), original.begin()));
    // Holds because seed 7 is fixed; with a free seed a shuffle could, very rarely, return the
    // original order.
    EXPECT_NE(copy, original);
    EXPECT_EQ(original[5], 5);  // the input is untouched

    // The same seed shuffles the same way.
    Random::InitState(7);
    std::vector<int> inPlace = original;
    Utility::Shuffle(inPlace);
    // This also ties the two functions together: both must draw the same random numbers in the
    // same order.
    EXPECT_EQ(inPlace, copy);

    std::array<int, 20> array{};
    std::iota(array.begin(), array.end(), 0);
    Utility::ShuffleArray(std::span<int>(array));
    EXPECT_TRUE(std::is_permutation(array.begin(), array.end(), original.begin()));

    std::vector<int> single = {4};
    Utility::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{4});
}

TEST(Utility, FillDefaultValuesHasEveryEnumValueInOrder) {
    auto table = Utility::FillDefaultValues<Medal, int>();
    std::vector<std::pair<Medal, int>> entries(table.begin(), table.end());
    EXPECT_EQ(entries,
              (std::vector<std::pair<Medal, int>>{{Medal::Bronze, 0}, {Medal::Silver, 0}, {Medal::Gold, 0}}));
    // The values of an enum can only come from its registration. The extra parentheses keep the
    // macro from splitting the call at the template comma.
    EXPECT_THROW((Utility::FillDefaultValues<Unregistered, int>()), std::logic_error);
}

TEST(FloatExtensions, RemapAndCompare) {
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(5, 0, 10, 100, 200), 150);
    // Input outside the source range is not clamped: 15 is one and a half times the way from 0 to
    // 10, which maps to 250.
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(FloatExtensions::Remap01(3, 2, 6), 0.25f);
    EXPECT_TRUE(FloatExtensions::ApproximatelyEqual(0.5f, 0.5f));
    // With no tolerance given, even the next representable float counts as different.
    EXPECT_FALSE(FloatExtensions::ApproximatelyEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(FloatExtensions::ApproximatelyEqual(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(FloatExtensions::ApproximatelyEqual(1.0f, 1.2f, 0.1f));
}

}  // namespace
}  // namespace game
