/*
 * Checks how markup is cut into runs of text or sprites, each with a tint, a bold flag and a scale
 * relative to the label's size. ExpectRuns passes the markup through Describe, which calls
 * ParseRichText and turns the runs into plain values to compare one by one. Other tests call
 * Describe, NamedColor or PlainText directly. A recurring rule is that whatever fails to parse as
 * a tag is kept as visible text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/text/Text.h"

namespace engine::text {
namespace {

// A run as the tests describe it: its text, or "[sprite N]".
struct ExpectedRun {
    std::string Text;
    Color Tint;
    bool Bold = false;
    float Scale = 1.0f;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// The default base size of 40 is what the expected scales below are worked out from: <size=20>
// gives 20 / 40 = 0.5. The label itself is passed as not bold, so a bold run owes it to a tag.
std::vector<ExpectedRun> Describe(std::string_view markup, Color base = kWhite, float baseSize = 40.0f) {
    std::vector<ExpectedRun> runs;
    for (const RichRun& run : ParseRichText(markup, base, false, baseSize)) {
        std::string text =
            run.Sprite >= 0 ? "[sprite " + std::to_string(run.Sprite) + "]" : std::string(run.Text);
        runs.push_back({text, run.Tint, run.Bold, run.Scale});
    }
    return runs;
}

// The traces name the markup and the run, since a failure is otherwise reported at a line in this
// helper and not at the call.
void ExpectRuns(std::string_view markup, const std::vector<ExpectedRun>& expected, Color base = kWhite) {
    SCOPED_TRACE(std::string(markup));
    const std::vector<ExpectedRun> actual = Describe(markup, base);
    // Stops before the loop could index past the shorter list. It returns from this helper only,
    // so the calling test goes on to its next markup.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(actual[i].Text, expected[i].Text);
        EXPECT_NEAR(actual[i].Tint.r, expected[i].Tint.r, 1e-3f);
        EXPECT_NEAR(actual[i].Tint.g, expected[i].Tint.g, 1e-3f);
        EXPECT_NEAR(actual[i].Tint.b, expected[i].Tint.b, 1e-3f);
        EXPECT_NEAR(actual[i].Tint.a, expected[i].Tint.a, 1e-3f);
        EXPECT_EQ(actual[i].Bold, expected[i].Bold);
        EXPECT_NEAR(actual[i].Scale, expected[i].Scale, 1e-4f);
    }
}

// Six hex digits leave alpha at 1, eight set it: 80 is 128, giving 128 / 255. Letter case does not
// matter in digits or names. A tag's alpha is multiplied by the label's, so red on a label of
// alpha 0.5 comes out at 0.5.
TEST(RichText, Colours) {
    ExpectRuns("<color=#FF0000>red</color> rest", {{"red", kRed}, {" rest", kWhite}});
    ExpectRuns("<color=#0000ff80>half</color>", {{"half", {0, 0, 1, 128 / 255.0f}}});
    ExpectRuns("<color=blue>b</color><color=Orange>o</color><color=grey>g</color><color=gray>y</color>",
               {{"b", kBlue},
                {"o", {1, 128 / 255.0f, 0, 1}},
                {"g", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
                {"y", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}}});
    // The label's alpha fades tagged words too.
    ExpectRuns("a<color=red>b", {{"a", {1, 1, 1, 0.5f}}, {"b", {1, 0, 0, 0.5f}}}, Color{1, 1, 1, 0.5f});
}

TEST(RichText, NamedColoursAllKnown) {
    for (const char* name : {"white", "black", "red", "green", "blue", "yellow", "orange", "purple", "grey",
                             "gray", "cyan", "magenta"}) {
        // Starts from an alpha of 0.3 so the check for 1 proves that NamedColor writes alpha too.
        Color c{0.3f, 0.3f, 0.3f, 0.3f};
        EXPECT_TRUE(NamedColor(name, c)) << name;
        EXPECT_EQ(c.a, 1.0f) << name;
    }
    Color c;
    EXPECT_FALSE(NamedColor("mauve", c));
}

TEST(RichText, BoldSizeAndSprites) {
    ExpectRuns("a<b>b</b>c", {{"a", kWhite}, {"b", kWhite, true}, {"c", kWhite}});
    ExpectRuns("<size=20>s</size><size=150%>p</size>",
               {{"s", kWhite, false, 0.5f}, {"p", kWhite, false, 1.5f}});
    // Fractional sizes are accepted: 2.5 / 40 = 0.0625.
    ExpectRuns("<size=2.5>t", {{"t", kWhite, false, 2.5f / 40.0f}});
    ExpectRuns("x<sprite=3>y", {{"x", kWhite}, {"[sprite 3]", kWhite}, {"y", kWhite}});
    // A sprite run takes on the bold flag and scale around it, here 80 / 40 = 2.
    ExpectRuns("<b><size=80><sprite=0></size></b>", {{"[sprite 0]", kWhite, true, 2.0f}});
}

TEST(RichText, TagsNestAndLastToTheEnd) {
    // A closing tag brings back the colour that was in force before its opening tag, not the
    // label's.
    ExpectRuns("<color=red>r<color=blue>b</color>r</color>w",
               {{"r", kRed}, {"b", kBlue}, {"r", kRed}, {"w", kWhite}});
    // Percent sizes scale the enclosing size.
    ExpectRuns("<size=80><size=50%>n</size>o", {{"n", kWhite, false, 1.0f}, {"o", kWhite, false, 2.0f}});
    // Bold nests as well: the first </b> closes the inner tag and y stays bold. x and y are
    // separate runs although their style is the same.
    ExpectRuns("<b><b>x</b>y</b>z", {{"x", kWhite, true}, {"y", kWhite, true}, {"z", kWhite}});
    // Tags may cross. </b> ends bold while the colour opened after it carries on over y.
    ExpectRuns("<b><color=red>x</b>y</color>z", {{"x", kRed, true}, {"y", kRed}, {"z", kWhite}});
    ExpectRuns("<color=red><b>never closed", {{"never closed", kRed, true}});
}

// Clamping happens at each tag, before the next percentage is applied. In the last case 400% gives
// 4, the inner tag is cut to the maximum, and closing it returns to 4, so the enclosing scale is
// kept and not recomputed.
TEST(RichText, SizesStayWithinAHundredthAndAHundredTimesTheLabel) {
    ExpectRuns("<size=1e38>x", {{"x", kWhite, false, kMaxRichTextScale}});
    ExpectRuns("<size=0.0001>t", {{"t", kWhite, false, kMinRichTextScale}});
    // Nested percentages multiply the clamped size, so no depth of nesting reaches an endless scale.
    ExpectRuns("<size=1e30%>a<size=1e30%>b</size>c</size>d", {{"a", kWhite, false, kMaxRichTextScale},
                                                              {"b", kWhite, false, kMaxRichTextScale},
                                                              {"c", kWhite, false, kMaxRichTextScale},
                                                              {"d", kWhite}});
    ExpectRuns("<size=1e-30%><size=1e-30%>u", {{"u", kWhite, false, kMinRichTextScale}});
    ExpectRuns("<size=400%><size=1e30%>v</size>w",
               {{"v", kWhite, false, kMaxRichTextScale}, {"w", kWhite, false, 4.0f}});
}

TEST(RichText, MalformedTagsStayAsText) {
    // Each of these is shown exactly as written, in the base style.
    for (const char* markup : {"<color=#zz>x", "<color=#12345>x", "<color=>x",    "<color=chartreuse>x",
                               "<b",           "a < b > c",       "<size=abc>x",  "<size=-4>x",
                               "<size=0>x",    "<size=%>x",       "<size=12px>x", "<sprite=x>",
                               "<sprite=-1>",  "<sprite>",        "</b>x",        "</color>x",
                               "</size>x",     "<i>x</i>",        "<>",           "<<>>",
                               "1 < 2",        "<b=1>x",          "</b=>x"}) {
        SCOPED_TRACE(markup);
        const std::vector<ExpectedRun> runs = Describe(markup);
        // A single run means the rejected tag was not even split off from the text around it.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Text, markup);
        EXPECT_FALSE(runs[0].Bold);
        EXPECT_EQ(runs[0].Scale, 1.0f);
        EXPECT_EQ(PlainText(markup), markup);
    }
}

// A second '<' before any '>' ends the first attempt. "<b" becomes text and scanning resumes at
// the new '<', so the real tag still works.
TEST(RichText, BrokenTagBeforeARealOne) {
    ExpectRuns("<b<b>x</b>", {{"<b", kWhite}, {"x", kWhite, true}});
    ExpectRuns("<color=red<b>x", {{"<color=red", kWhite}, {"x", kWhite, true}});
}

// Removal follows the parser: in "</b><b>x" the first tag closes nothing and stays, while the
// second is a real tag and goes. A sprite leaves nothing behind, so the space after it remains.
TEST(RichText, PlainTextRemovesTagsAndSprites) {
    const struct {
        const char* Markup;
        const char* Plain;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"<b>Dig</b> <color=#FFD700>deeper</color>!", "Dig deeper!"},
        {"<sprite=0> 120", " 120"},
        {"<size=60%>small</size>\nline", "small\nline"},
        {"</b><b>x", "</b>x"},
        {"caf\xC3\xA9 <b>\xE2\x80\x93</b>", "caf\xC3\xA9 \xE2\x80\x93"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainText(c.Markup), c.Plain) << c.Markup;
    }
}

}  // namespace
}  // namespace engine::text
