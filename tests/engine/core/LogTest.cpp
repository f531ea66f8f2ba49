/*
 * Checks the log's text conversion and two of its sinks. Tagged text is either stripped to plain
 * text or turned into terminal escapes, while the sinks must keep the tags exactly as logged. The
 * memory sink is registered with the shared Log and read by position, so it has to be removed
 * again at the end of its test. The file sink is written to directly, in a folder made for the
 * running test, and its tests compare the bytes left on disk after appending and moving full files
 * aside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "support/TempFolder.h"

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

// Just known, complete tags vanish: a lone '<', an unknown tag name and a tag without its '>' all
// stay as text. The sprite tag has no closing partner, and the space after it is kept.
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
    // Text without tags must come back unchanged, without even a trailing reset.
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
    // Read returns the position to pass next time. Here it stands after "two", so the later call
    // yields just "three" and "four", although "one" has been dropped by then.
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
    Log::RemoveSink(sink.get());
}

// A log file of its own for one test.
class FileLogSinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::ProcessTempFolder() /
                 ("log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that never reached TearDown may have left; the sink appends, so old
        // lines would spoil the comparisons.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "spadework.log").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(FileLogSink& sink, const std::string& text, uint64_t frame = 0) {
        sink.Write(LogRecord{LogLevel::Info, text, frame});
    }
    // Number 1 is the file moved aside last; higher numbers are older.
    std::string Older(int n) const { return FileLogSink::RotatedPath(path, n); }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(FileLogSinkFixture, LinesKeepTheirTagsAfterFrameAndLevel) {
    {
        FileLogSink sink(path);
        ASSERT_TRUE(sink.IsOpen());
        sink.Write(LogRecord{LogLevel::Warning, "<color=red>hot</color>", 42});
    }
    FileLogSink again(path);
    Write(again, "next");
    EXPECT_EQ(Read(path), "[42] warning: <color=red>hot</color>\n[0] info: next\n");
}

// A game that saves for days keeps a log of a few files of bounded size, the newest lines in the file itself.
TEST_F(FileLogSinkFixture, TheFileMovesAsideAtItsCapAndOnlyTheNewestFilesStay) {
    constexpr size_t kCap = 200;
    FileLogSink sink(path, kCap, 2);
    for (int i = 0; i < 1000; ++i) {
        Write(sink, "line " + std::to_string(i) + " of the soak", static_cast<uint64_t>(i));
    }
    EXPECT_EQ(FileLogSink::RotatedPath("/data/log.txt", 1), "/data/log.1.txt");
    ASSERT_TRUE(std::filesystem::exists(Older(1)));
    ASSERT_TRUE(std::filesystem::exists(Older(2)));
    EXPECT_FALSE(std::filesystem::exists(Older(3)));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 3u);
    for (const std::string& file : {path, Older(1), Older(2)}) {
        EXPECT_LE(std::filesystem::file_size(file), kCap) << file;
    }
    // The three files read oldest to newest as one run of the last lines, none cut.
    const std::string all = Read(Older(2)) + Read(Older(1)) + Read(path);
    EXPECT_TRUE(Read(path).ends_with("[999] info: line 999 of the soak\n"));
    std::istringstream lines(all);
    std::string line;
    std::getline(lines, line);
    // Skips the '[' and lets stoi stop at ']'. The first surviving frame number starts the count,
    // and each following line must be exactly one higher.
    int number = std::stoi(line.substr(1));
    for (; std::getline(lines, line);) {
        EXPECT_EQ(line, "[" + std::to_string(number + 1) + "] info: line " + std::to_string(number + 1) +
                            " of the soak");
        ++number;
    }
    EXPECT_EQ(number, 999);
}

// "before" moves aside though it is far below the cap, because the long line would not fit behind
// it. The long line then exceeds the cap alone, so "after" moves it aside too.
TEST_F(FileLogSinkFixture, ALineLongerThanTheCapGetsAFileOfItsOwn) {
    FileLogSink sink(path, 100, 3);
    Write(sink, "before");
    const std::string save(500, 'x');
    Write(sink, save);
    Write(sink, "after");
    EXPECT_EQ(Read(Older(2)), "[0] info: before\n");
    EXPECT_EQ(Read(Older(1)), "[0] info: " + save + "\n");
    EXPECT_EQ(Read(path), "[0] info: after\n");
}

// A log left full by an earlier run moves aside at the first line of the next one.
TEST_F(FileLogSinkFixture, AFullLogFromAnEarlierRunMovesAsideAtTheFirstLine) {
    std::ofstream(path) << std::string(300, 'o') << "\n";
    // The sink has to count the 301 bytes already there; counting from zero would append "fresh"
    // to the old log.
    FileLogSink sink(path, 200, 1);
    Write(sink, "fresh");
    EXPECT_EQ(Read(path), "[0] info: fresh\n");
    EXPECT_EQ(std::filesystem::file_size(Older(1)), 301u);
}

}  // namespace
}  // namespace engine
