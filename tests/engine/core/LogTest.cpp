/*
 * Checks that rich-text tags are stripped for plain output or turned into terminal escapes, and
 * that a memory sink stores raw lines and serves them through a read cursor.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct RichCase {
    const char* Text;
    const char* Plain;
};

class RichTextStrip : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextStrip, KeepsTheTextWithoutTags) {
    EXPECT_EQ(StripRichText(GetParam().Text), GetParam().Plain);
}

// A known, complete tag vanishes while the text around it stays, spaces included: "<sprite=0> 100"
// leaves " 100". Unknown tags, a bare "<" and a tag without its ">" stay as literal text.
INSTANTIATE_TEST_SUITE_P(Table, RichTextStrip,
                         ::testing::Values(RichCase{"<color=white><b>Start</b></color>", "Start"},
                                           RichCase{"<color=#3AC400>+5</color> coins", "+5 coins"},
                                           RichCase{"a < b and c > d", "a < b and c > d"},
                                           RichCase{"<unknown>kept", "<unknown>kept"},
                                           RichCase{"unclosed <color=red", "unclosed <color=red"},
                                           RichCase{"<sprite=0> 100", " 100"}));

TEST(RichTextAnsi, ColoursAndBoldBecomeEscapesAndEndReset) {
    std::string ansi = RichTextToAnsi("<color=red><b>Error</b></color>");
    EXPECT_NE(ansi.find("\x1b[38;2;255;64;64m"), std::string::npos);
    EXPECT_NE(ansi.find("\x1b[1m"), std::string::npos);
    EXPECT_NE(ansi.find("Error"), std::string::npos);
    // Text without tags gets no trailing reset, so it comes back unchanged.
    EXPECT_EQ(RichTextToAnsi("plain"), "plain");
    // An unclosed colour is reset at the end of the line.
    std::string open = RichTextToAnsi("<color=#FF0000>x");
    EXPECT_TRUE(open.ends_with("\x1b[0m"));
}

TEST(LogSinks, MemorySinkKeepsLinesAsWrittenAndReadsNewOnes) {
    auto sink = std::make_shared<MemoryLogSink>(3);
    Log::AddSink(sink);
    Log::Info("<b>one</b>");
    Log::Warning("two");
    std::vector<LogRecord> lines;
    // The returned value is the cursor for the next Read: 0 asks for whatever is still held,
    // `last` for the lines written after "two".
    uint64_t last = sink->Read(0, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "<b>one</b>");
    EXPECT_EQ(lines[1].Level, LogLevel::Warning);
    Log::Error("three");
    Log::Error("four");
    lines.clear();
    sink->Read(last, lines);
    EXPECT_EQ(lines.size(), 2u);
    lines.clear();
    sink->Read(0, lines);
    EXPECT_EQ(lines.size(), 3u);  // capacity keeps the newest three
    // Sinks are registered through Log's static interface, so without this the sink would go on
    // collecting lines after the test.
    Log::RemoveSink(sink.get());
}

}  // namespace
}  // namespace engine
