/*
 * Decodes whole byte strings and compares the code points with a table of expected ones. A byte
 * that begins no valid sequence yields one replacement character and is consumed alone, so
 * decoding picks up again at the very next byte.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine::text {
namespace {

std::vector<char32_t> DecodeAll(std::string_view bytes) {
    std::vector<char32_t> codes;
    size_t pos = 0;
    // DecodeUtf8 moves pos past what it consumed; an empty string yields no codes.
    while (pos < bytes.size()) {
        const size_t before = pos;
        codes.push_back(DecodeUtf8(bytes, pos));
        EXPECT_GT(pos, before) << "decoding must always move on";
    }
    return codes;
}

struct Utf8Case {
    const char* Name;
    std::string Bytes;
    std::vector<char32_t> Codes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// struct.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.Name;
}

constexpr char32_t kBad = kReplacementCharacter;

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, YieldsTheCodePoints) {
    EXPECT_EQ(DecodeAll(GetParam().Bytes), GetParam().Codes);
}

// The literals are split where a hex escape would swallow the next letter: "\x80b" would read as
// one escape. Surrogate encodes U+D800, AboveUnicode 0x110000, one past the last code point, and
// Overlong '/' in two bytes.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    testing::Values(Utf8Case{"Ascii", "Dig!", {'D', 'i', 'g', '!'}},
                    Utf8Case{"TwoBytes", "\xC3\xA9\xC3\xBC", {0xE9, 0xFC}},          // é ü
                    Utf8Case{"ThreeBytes", "\xE2\x80\x93\xC3\x97", {0x2013, 0xD7}},  // – ×
                    Utf8Case{"FourBytes", "\xF0\x9F\x92\x8E", {0x1F48E}},
                    Utf8Case{"StrayContinuation",
                             "a\x80"
                             "b",
                             {'a', kBad, 'b'}},
                    Utf8Case{"TruncatedAtEnd", "a\xE2\x80", {'a', kBad, kBad}},
                    Utf8Case{"LeadWithoutContinuation",
                             "\xC3"
                             "A",
                             {kBad, 'A'}},
                    Utf8Case{"Overlong", "\xC0\xAF", {kBad, kBad}},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
                    Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
                    Utf8Case{"InvalidLead",
                             "\xFF"
                             "x",
                             {kBad, 'x'}}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace engine::text
