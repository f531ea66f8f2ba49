/*
 * Checks which JSON numbers Codec<T> accepts for integers, enums and floating-point types, and
 * what it writes for floats that JSON cannot express. ReadsAs runs a text through the codec and
 * turns a ContentError into false, so the tables can state acceptance as one flag per type. The
 * error tests also look at the message and at the target, which a refused read leaves as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {
namespace {

// Reads `text` into a fresh T through its codec; true when it was taken, with the value in `out`.
template <class T>
bool ReadsAs(const char* text, T& out, std::string* error = nullptr) {
    // The error tests search the message for this field path, so changing "Value" here breaks
    // them.
    ReadContext ctx;
    ctx.File = "save.json";
    ctx.FieldPath = "Value";
    try {
        // Only a ContentError counts as a refusal. Any other exception passes through and fails
        // the test.
        Codec<T>::Read(Json::parse(text), out, ctx);
        return true;
    } catch (const ContentError& e) {
        // Written on a refusal only; after a successful read the string still holds its earlier
        // text.
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

// One number as JSON text, and whether each of the four integer types must accept it.
struct IntegerCase {
    const char* Text;
    bool AsInt;
    bool AsInt64;
    bool AsUnsigned;
    bool AsByte;
};

class IntegerRange : public ::testing::TestWithParam<IntegerCase> {};

// Each integer kind takes exactly the whole numbers it can hold, given as integers or as whole floats.
TEST_P(IntegerRange, TakesOnlyWhatTheTypeHolds) {
    const IntegerCase& c = GetParam();
    int i = 0;
    long long l = 0;
    unsigned u = 0;
    std::int8_t b = 0;
    EXPECT_EQ(ReadsAs(c.Text, i), c.AsInt) << c.Text;
    EXPECT_EQ(ReadsAs(c.Text, l), c.AsInt64) << c.Text;
    EXPECT_EQ(ReadsAs(c.Text, u), c.AsUnsigned) << c.Text;
    EXPECT_EQ(ReadsAs(c.Text, b), c.AsByte) << c.Text;
    if (c.AsInt) {
        // Compares as double, which holds every 32-bit int exactly, so the same line serves
        // "2147483647" and "2147483647.0".
        EXPECT_EQ(static_cast<double>(i), Json::parse(c.Text).get<double>()) << c.Text;
    }
}

// The rows sit on both sides of each limit. 4294967297 is 2^32 + 1 and would become 1 if cut to 32
// bits. 9223372036854775808.0 is 2^63, one past the largest 64-bit value; that largest value
// rounds up to 2^63 as a double, so a plain "not greater than the maximum" check would let it in.
// Its negative is exactly the minimum and fits.
INSTANTIATE_TEST_SUITE_P(Numbers, IntegerRange,
                         ::testing::Values(IntegerCase{"0", true, true, true, true},
                                           IntegerCase{"-128", true, true, false, true},
                                           IntegerCase{"128", true, true, true, false},
                                           IntegerCase{"2147483647", true, true, true, false},
                                           IntegerCase{"2147483648", false, true, true, false},
                                           IntegerCase{"-2147483648", true, true, false, false},
                                           IntegerCase{"-2147483649", false, true, false, false},
                                           IntegerCase{"4294967297", false, true, false, false},
                                           IntegerCase{"9223372036854775807", false, true, false, false},
                                           IntegerCase{"18446744073709551615", false, false, false, false},
                                           IntegerCase{"2147483647.0", true, true, true, false},
                                           IntegerCase{"2147483648.0", false, true, true, false},
                                           IntegerCase{"-2147483648.0", true, true, false, false},
                                           IntegerCase{"9223372036854775808.0", false, false, false, false},
                                           IntegerCase{"-9223372036854775808.0", false, true, false, false},
                                           IntegerCase{"1e20", false, false, false, false},
                                           IntegerCase{"-1e300", false, false, false, false},
                                           IntegerCase{"2.5", false, false, false, false}));

TEST(IntegerRangeError, NamesTheFieldAndTheRange) {
    // Starts at 7 to show that a refusal leaves the target alone; a truncating read would store 1.
    int i = 7;
    std::string error;
    ASSERT_FALSE(ReadsAs("4294967297", i, &error));
    EXPECT_EQ(i, 7);
    EXPECT_NE(error.find("field 'Value'"), std::string::npos) << error;
    EXPECT_NE(error.find("from -2147483648 to 2147483647"), std::string::npos) << error;
}

// An enum that content gives by number only.
enum class Unnamed : std::int8_t {};

// Integers inside other kinds are held to the same ranges: a number past the range is refused, naming the
// field, instead of being cut down to another value.
TEST(IntegerRangeError, HoldsInsideIntegerVectorsAndEnums) {
    std::string error;
    glm::ivec2 cell{0};
    // The bad number is first in one text and second in the other, so both components are checked.
    // Cut to 32 bits they would read as 1 and -1.
    EXPECT_FALSE(ReadsAs("[4294967297, 0]", cell, &error));
    EXPECT_NE(error.find("field 'Value'"), std::string::npos) << error;
    EXPECT_FALSE(ReadsAs("[0, 18446744073709551615]", cell));
    ASSERT_TRUE(ReadsAs("[-2147483648, 2147483647]", cell));
    EXPECT_EQ(cell, glm::ivec2(-2147483648, 2147483647));

    // Unnamed has no enumerators, but its fixed underlying type lets it hold any value from -128
    // to 127, so -100 is valid.
    Unnamed kind{};
    // Makes sure the range found below comes from this read and not from the vector's message.
    error.clear();
    EXPECT_FALSE(ReadsAs("300", kind, &error));
    EXPECT_NE(error.find("from -128 to 127"), std::string::npos) << error;
    ASSERT_TRUE(ReadsAs("-100", kind));
    EXPECT_EQ(static_cast<int>(kind), -100);
}

struct FloatCase {
    const char* Text;
    bool AsFloat;
    bool AsDouble;
};

class FloatRange : public ::testing::TestWithParam<FloatCase> {};

// A float field refuses what would become infinity; a double takes every finite number.
TEST_P(FloatRange, TakesOnlyFiniteValuesOfTheType) {
    const FloatCase& c = GetParam();
    float f = 0.5f;
    double d = 0.5;
    EXPECT_EQ(ReadsAs(c.Text, f), c.AsFloat) << c.Text;
    EXPECT_EQ(ReadsAs(c.Text, d), c.AsDouble) << c.Text;
    // Holds for refused rows too: f must not have been set to infinity before the refusal.
    EXPECT_TRUE(std::isfinite(f));
}

// 3.4028235e38 rounds to the largest float, while 3.4028236e38 lies past the halfway point to the
// next step and would round to infinity. The 30-digit integer is too big for any 64-bit type but
// is only about 1.2e29, so both types take it, rounded.
INSTANTIATE_TEST_SUITE_P(Numbers, FloatRange,
                         ::testing::Values(FloatCase{"0.25", true, true}, FloatCase{"3.4e38", true, true},
                                           FloatCase{"-3.4e38", true, true},
                                           FloatCase{"3.4028235e38", true, true},
                                           FloatCase{"3.4028236e38", false, true},
                                           FloatCase{"1e39", false, true}, FloatCase{"-1e60", false, true},
                                           FloatCase{"1e308", false, true},
                                           FloatCase{"123456789012345678901234567890", true, true}));

// What is written always reads back: a value with no JSON form is written as the nearest one that has.
TEST(FloatWrite, NonFiniteValuesBecomeTheNearestFiniteOnes) {
    struct Case {
        float Value;
        float Written;
    };
    const float kMax = std::numeric_limits<float>::max();
    // NaN has no nearest number and becomes 0. The 0.1f row shows that an ordinary value comes
    // back exactly, bit for bit.
    for (const Case& c : {Case{std::numeric_limits<float>::infinity(), kMax},
                          Case{-std::numeric_limits<float>::infinity(), -kMax},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{0.1f, 0.1f}}) {
        Json written = Codec<float>::Write(c.Value);
        ASSERT_TRUE(written.is_number()) << written.dump();
        // Starts at a value that no row expects, so a read that stored nothing would be noticed.
        float back = 1.0f;
        // Goes through text on purpose: an infinity left inside the Json value still counts as a
        // number, but it is dumped as null and would not read back.
        ASSERT_TRUE(ReadsAs(written.dump().c_str(), back)) << written.dump();
        EXPECT_EQ(back, c.Written);
    }
    Json written = Codec<double>::Write(std::numeric_limits<double>::infinity());
    EXPECT_EQ(written.get<double>(), std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace engine
