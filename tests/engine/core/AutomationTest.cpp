#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Automation.h"

namespace engine {
namespace {

// A driver with one verb that records the arguments it was run with.
class AutomationDriver : public ::testing::Test {
protected:
    void SetUp() override {
        automation.AddVerb("echo", "echo WORDS...: answers with its words", [this](const auto& args) {
            runs.push_back(args);
            return Json{{"words", args}};
        });
    }

    Automation automation;
    std::vector<std::vector<std::string>> runs;
};

struct BadBytesCase {
    const char* Line;
    const char* Shown;  // the line as the answer shows it
    const char* Verb;
};

class AutomationBadBytes : public AutomationDriver, public ::testing::WithParamInterface<BadBytesCase> {};

// A line that is not UTF-8 cannot be written into a JSON answer as it is: it is refused whole, with its bytes
// escaped so that the answer can be written, and nothing of it runs.
TEST_P(AutomationBadBytes, AreRefusedWithTheLineEscapedAndNothingRuns) {
    const BadBytesCase& c = GetParam();
    std::optional<Json> answer = automation.Execute(c.Line);
    ASSERT_TRUE(answer.has_value());
    std::string written;
    ASSERT_NO_THROW(written = answer->dump());
    EXPECT_EQ((*answer)["ok"], false) << written;
    EXPECT_EQ((*answer)["verb"], c.Verb) << written;
    EXPECT_EQ((*answer)["line"], c.Shown) << written;
    EXPECT_NE((*answer)["error"].get<std::string>().find("not valid UTF-8"), std::string::npos) << written;
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ((*automation.Execute("echo on"))["ok"], true) << "the driver goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutomationBadBytes,
    ::testing::Values(
        BadBytesCase{"echo \xff\xfe", "echo \\xff\\xfe", "echo"},
        // backslashes are doubled, so an escape cannot be mistaken for text that looked like one
        BadBytesCase{"echo a\\xff\xff", "echo a\\\\xff\\xff", "echo"},
        BadBytesCase{"echo \xc0\xaf", "echo \\xc0\\xaf", "echo"},                    // an overlong '/'
        BadBytesCase{"echo \xed\xa0\x80", "echo \\xed\\xa0\\x80", "echo"},           // a surrogate
        BadBytesCase{"echo \xf4\x90\x80\x80", "echo \\xf4\\x90\\x80\\x80", "echo"},  // > U+10FFFF
        BadBytesCase{"echo \xe2\x82", "echo \\xe2\\x82", "echo"},                    // cut off at the end
        BadBytesCase{"\xe2\x82\xac\x80 echo", "\xe2\x82\xac\\x80 echo", "\xe2\x82\xac\\x80"}));

TEST_F(AutomationDriver, WellFormedUtf8RunsAsWritten) {
    const std::string words =
        "P\xc3\xa4"
        "ck \xe6\x97\xa5 \xf0\x9f\x99\x82 a\\b";  // Päck 日 🙂 a\b
    std::optional<Json> answer = automation.Execute("echo " + words);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ((*answer)["ok"], true) << answer->dump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"P\xc3\xa4"
                                                 "ck",
                                                 "\xe6\x97\xa5", "\xf0\x9f\x99\x82", "a\\b"}));
    EXPECT_FALSE(automation.Execute("# a comment with \xff in it").has_value()) << "comments get no answer";
}

// Number arguments: finite decimal numbers only, and within the range a verb asks for.
TEST(AutomationNumber, RefusesWhatIsNotAFiniteNumberInRange) {
    struct Case {
        const char* Word;
        bool Accepted;
        const char* ErrorPart;
    };
    const Case cases[] = {{"12.5", true, ""},
                          {"-100", true, ""},
                          {"1e2", true, ""},
                          {"nan", false, "must be a number"},
                          {"inf", false, "must be a number"},
                          {"-infinity", false, "must be a number"},
                          {"1e400", false, "must be a number"},
                          {"100.5", false, "from -100 to 100"},
                          {"-1e308", false, "from -100 to 100"},
                          {"12x", false, "must be a number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        const std::vector<std::string> args{c.Word};
        if (c.Accepted) {
            EXPECT_DOUBLE_EQ(Automation::Number(args, 0, "the size", -100, 100), std::stod(c.Word));
            continue;
        }
        try {
            Automation::Number(args, 0, "the size", -100, 100);
            ADD_FAILURE() << "accepted";
        } catch (const AutomationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.ErrorPart), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
