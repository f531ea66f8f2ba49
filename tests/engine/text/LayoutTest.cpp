/*
 * Lays out short strings with the shared font atlas and checks the line count, total size and
 * quads that come back. Expected widths are mostly measured from the same font through WidthOf
 * rather than written as numbers, so a test compares one layout with another. Spaces and line
 * breaks produce no quad, which is why quad indexes and GlyphsPerLine count visible glyphs and
 * sprites. The fixture suites skip themselves when the fonts are absent; the last test builds its
 * own atlas on a folder that does not exist and so runs anywhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/log/Log.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"

namespace engine::text {
namespace {

using testing_support::TextFixture;

class TextLayoutTest : public TextFixture {};

TEST_F(TextLayoutTest, OneLineMeasuresItsGlyphs) {
    const TextLayout layout = Atlas().Layout("Dig", TopLeft(40.0f));
    EXPECT_EQ(layout.Lines, 1);
    EXPECT_EQ(layout.FontSize, 40.0f);
    ASSERT_EQ(layout.Quads.size(), 3u);
    // Three letters at size 40 must measure between one and three ems, 40 to 120, which leaves
    // room for the font's own advances.
    EXPECT_GT(layout.Size.x, 40.0f);
    EXPECT_LT(layout.Size.x, 3 * 40.0f);
    // DejaVu's line is a little taller than its em.
    EXPECT_NEAR(layout.Size.y, 40.0f * 1.16f, 2.0f);
    for (size_t i = 1; i < layout.Quads.size(); ++i) {
        EXPECT_GT(layout.Quads[i].Box.X, layout.Quads[i - 1].Box.X);
    }
    // Twice the size, twice the extent.
    const TextLayout bigger = Atlas().Layout("Dig", TopLeft(80.0f));
    EXPECT_NEAR(bigger.Size.x, 2 * layout.Size.x, 1e-3f);
    EXPECT_NEAR(bigger.Size.y, 2 * layout.Size.y, 1e-3f);
}

TEST_F(TextLayoutTest, EmptyTextAndBadSizesGiveNothing) {
    // Size 40 is paired with empty text, while 0 and -3 are paired with real text, so each pass
    // has one reason to give nothing.
    for (float size : {40.0f, 0.0f, -3.0f}) {
        const TextLayout layout = Atlas().Layout(size > 0 ? "" : "text", TopLeft(size));
        EXPECT_TRUE(layout.Quads.empty());
        EXPECT_EQ(layout.Lines, 0);
        EXPECT_EQ(layout.Size, glm::vec2(0.0f));
    }
}

// One wrapping example. The box width is measured from FitsOn at run time, so a case says which
// text just fits and Slack tips it to one side: 0.5 more lets that text stay on the line, 0.5 less
// forces a break.
struct WrapCase {
    const char* Name;
    const char* Text;
    const char* FitsOn;  // the box is as wide as this text on one line ...
    float Slack;         // ... plus this
    std::vector<int> GlyphsPerLine;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.Name;
}

class TextWrapTest : public TextFixture, public testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapTest, BreaksWhereExpected) {
    const WrapCase& c = GetParam();
    // WidthOf measures at its default size of 40, so the layout below has to use 40 as well, or
    // the box would no longer match FitsOn.
    const float width = WidthOf(c.FitsOn) + c.Slack;
    const TextLayout layout = Atlas().Layout(c.Text, TopLeft(40.0f, {width, 0.0f}));
    EXPECT_EQ(GlyphsPerLine(layout), c.GlyphsPerLine);
    // GlyphsPerLine sees a line by its quads and would miss a blank one, so this comparison holds
    // for cases in which every line has a visible glyph.
    EXPECT_EQ(layout.Lines, static_cast<int>(c.GlyphsPerLine.size()));
    EXPECT_LE(layout.Size.x, width + 1e-3f);
}

// In the third row of letters, ten a's in a box four wide give 4, 4 and 2, since a word too long
// for a line is split between letters. "well-known thing" in a box half a unit too narrow for
// "well-known" breaks after the hyphen, giving "well-", "known" and "thing", five glyphs each.
// "aa\nbb cc" in the width of "bb c" breaks once at the newline and once at the space, giving 2,
// 2, 2.
INSTANTIATE_TEST_SUITE_P(
    Words, TextWrapTest,
    testing::Values(WrapCase{"TwoWordsFit", "aaa bbb ccc", "aaa bbb", 0.5f, {6, 3}},
                    WrapCase{"JustTooNarrow", "aaa aaa aaa", "aaa aaa", -0.5f, {3, 3, 3}},
                    WrapCase{"EverythingFits", "aaa bbb ccc", "aaa bbb ccc", 0.0f, {9}},
                    WrapCase{"LongWordBreaks", "aaaaaaaaaa", "aaaa", 0.5f, {4, 4, 2}},
                    WrapCase{"LongWordAfterShortOne", "a bbbbbbbb", "bbbb", 0.5f, {1, 4, 4}},
                    WrapCase{"AfterHyphen", "well-known thing", "well-known", -0.5f, {5, 5, 5}},
                    WrapCase{"SpacesVanishAtTheBreak", "aaa      aaa", "aaa", 0.5f, {3, 3}},
                    WrapCase{"TrailingSpacesDoNotOverflow", "aaa      ", "aaa", 0.5f, {3}},
                    WrapCase{"HardBreaksToo", "aa\nbb cc", "bb c", 0.5f, {2, 2, 2}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.Name); });

// Two separate ways to get one line: a box width of 0 means no limit, and Wrap = false ignores a
// width that is set. In the second case the text runs past the 50 units of the box, and Size
// reports that full extent instead of cutting it to the box.
TEST_F(TextLayoutTest, NoWrappingWithoutWidthOrWhenOff) {
    EXPECT_EQ(Atlas().Layout("aaa bbb ccc ddd", TopLeft(40.0f)).Lines, 1);
    TextSettings settings = TopLeft(40.0f, {50.0f, 0.0f});
    settings.Wrap = false;
    const TextLayout layout = Atlas().Layout("aaa bbb ccc ddd", settings);
    EXPECT_EQ(layout.Lines, 1);
    EXPECT_GT(layout.Size.x, 50.0f);
}

TEST_F(TextLayoutTest, LinesAndLineSpacing) {
    const TextLayout one = Atlas().Layout("a", TopLeft());
    const TextLayout three = Atlas().Layout("a\n\nb", TopLeft());
    EXPECT_EQ(three.Lines, 3);
    // The blank middle line adds to Lines and to the height but has no quad, so two entries stand
    // for three lines.
    EXPECT_EQ(GlyphsPerLine(three), (std::vector<int>{1, 1}));
    EXPECT_NEAR(three.Size.y, 3 * one.Size.y, 1e-3f);
    // A newline at the very end opens an empty second line.
    EXPECT_EQ(Atlas().Layout("a\n", TopLeft()).Lines, 2);

    TextSettings spaced = TopLeft();
    spaced.LineSpacing = 1.5f;
    const TextLayout wide = Atlas().Layout("a\nb", spaced);
    // The spacing factor applies to every line, the last included: two lines at 1.5 are as tall as
    // three plain ones, not two and a half.
    EXPECT_NEAR(wide.Size.y, 2 * 1.5f * one.Size.y, 1e-3f);
}

// Spaces are dropped where wrapping breaks a line, but those after a hard break are indentation
// and must push the glyph right. Subtracting WidthOf("a") from WidthOf("   a") leaves just the
// advance of the three spaces.
TEST_F(TextLayoutTest, LeadingSpacesOfALineStay) {
    const TextLayout layout = Atlas().Layout("a\n   a", TopLeft());
    ASSERT_EQ(layout.Quads.size(), 2u);
    EXPECT_NEAR(layout.Quads[1].Box.X - layout.Quads[0].Box.X, WidthOf("   a") - WidthOf("a"), 1e-3f);
}

// One pair of alignments with the share of the free space it should put before the text: 0 for
// left or top, 0.5 for the middle, 1 for right or bottom.
struct AlignCase {
    HorizontalAlign Horizontal;
    VerticalAlign Vertical;
    float ExpectedX;  // offset of the text's left edge from the box's, as a share of the free width
    float ExpectedY;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "horizontal " << static_cast<int>(c.Horizontal) << ", vertical " << static_cast<int>(c.Vertical);
}

class TextAlignTest : public TextFixture, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, OffsetsTheTextInsideTheBox) {
    const AlignCase& c = GetParam();
    const glm::vec2 box{300.0f, 200.0f};
    // The top-left layout is the origin that offsets are measured from. Comparing the first quads
    // of both layouts cancels the glyph's own bearing.
    const TextLayout reference = Atlas().Layout("Dig", TopLeft(40.0f, box));
    for (const glm::vec2 size : {box, glm::vec2(0.0f)}) {
        TextSettings settings = TopLeft(40.0f, size);
        settings.Horizontal = c.Horizontal;
        settings.Vertical = c.Vertical;
        const TextLayout layout = Atlas().Layout("Dig", settings);
        ASSERT_EQ(layout.Quads.size(), reference.Quads.size());
        // A zero box is a point the text aligns around.
        const glm::vec2 free = size - reference.Size;
        EXPECT_NEAR(layout.Quads[0].Box.X - reference.Quads[0].Box.X, c.ExpectedX * free.x, 1e-3f);
        EXPECT_NEAR(layout.Quads[0].Box.Y - reference.Quads[0].Box.Y, c.ExpectedY * free.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextAlignTest,
    testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top, 0.0f, 0.0f},
                    AlignCase{HorizontalAlign::Center, VerticalAlign::Top, 0.5f, 0.0f},
                    AlignCase{HorizontalAlign::Right, VerticalAlign::Top, 1.0f, 0.0f},
                    AlignCase{HorizontalAlign::Left, VerticalAlign::Middle, 0.0f, 0.5f},
                    AlignCase{HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
                    AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f, 1.0f}));

// Quad 0 is the lone 'a' of the first line and quads 1 to 3 are the second line, so equal X for
// quads 0 and 3 shows that each line is shifted by its own free width. Moving the block as a whole
// would line up quads 0 and 1 instead.
TEST_F(TextLayoutTest, EachLineAlignsOnItsOwn) {
    TextSettings settings = TopLeft(40.0f, {400.0f, 0.0f});
    settings.Horizontal = HorizontalAlign::Right;
    const TextLayout layout = Atlas().Layout("a\naaa", settings);
    ASSERT_EQ(layout.Quads.size(), 4u);
    // The last 'a' of both lines ends at the box's right edge.
    EXPECT_NEAR(layout.Quads[0].Box.X, layout.Quads[3].Box.X, 1e-3f);
    // Size covers the widest line, not the 400 units of the box.
    EXPECT_NEAR(layout.Size.x, WidthOf("aaa"), 1e-3f);
}

TEST_F(TextLayoutTest, SpriteIsASquareInTheLine) {
    const TextLayout plain = Atlas().Layout("ab", TopLeft());
    const TextLayout layout = Atlas().Layout("a<sprite=2>b", TopLeft());
    ASSERT_EQ(layout.Quads.size(), 3u);
    const TextQuad& sprite = layout.Quads[1];
    EXPECT_EQ(sprite.Sprite, 2);
    // A Sprite of -1 marks a quad that holds a glyph; 0 is a valid sprite number.
    EXPECT_EQ(layout.Quads[0].Sprite, -1);
    EXPECT_NEAR(sprite.Box.Width, sprite.Box.Height, 1e-4f);
    EXPECT_NEAR(sprite.Box.Height, layout.Size.y, 1e-3f);  // as tall as the line
    EXPECT_NEAR(sprite.Box.Y, 0.0f, 1e-3f);
    EXPECT_NEAR(layout.Size.x, plain.Size.x + sprite.Box.Width, 0.5f);
    EXPECT_GT(sprite.Box.X, layout.Quads[0].Box.X);
    // A glyph's quad may begin a little left of where the sprite ends, so up to 8 units (0.2 * 40)
    // of overlap are allowed.
    EXPECT_GE(layout.Quads[2].Box.X, sprite.Box.X + sprite.Box.Width - 0.2f * 40.0f);

    const TextLayout big = Atlas().Layout("<size=200%><sprite=0>", TopLeft());
    ASSERT_EQ(big.Quads.size(), 1u);
    EXPECT_NEAR(big.Quads[0].Box.Height, 2 * sprite.Box.Height, 1e-3f);
    // A sprite alone on a line is still a line.
    EXPECT_EQ(Atlas().Layout("<sprite=1>", TopLeft()).Lines, 1);
}

TEST_F(TextLayoutTest, SizeTagsScaleGlyphsAndTheLine) {
    const TextLayout small = Atlas().Layout("m", TopLeft(40.0f));
    // A plain number in the tag is an absolute size: 80 on a label of 40 doubles both the glyph
    // and the line that holds it.
    const TextLayout tagged = Atlas().Layout("<size=80>m</size>", TopLeft(40.0f));
    ASSERT_EQ(tagged.Quads.size(), 1u);
    EXPECT_NEAR(tagged.Quads[0].Box.Width, 2 * small.Quads[0].Box.Width, 1e-3f);
    EXPECT_NEAR(tagged.Size.y, 2 * small.Size.y, 1e-3f);
    // Mixed sizes share a baseline B: a glyph's quad edges lie at B + k * size, so with sizes s and 2s,
    // B = 2 * edge(s) - edge(2s) for the top and the bottom alike; the taller text sets it.
    const TextLayout mixed = Atlas().Layout("m<size=200%>m", TopLeft(40.0f));
    ASSERT_EQ(mixed.Quads.size(), 2u);
    const Rect& a = mixed.Quads[0].Box;
    const Rect& b = mixed.Quads[1].Box;
    // With tops at B + 40k and B + 80k, twice the first minus the second leaves B. The bottoms
    // give B by the same sum, so the two agree only if both glyphs stand on one baseline.
    const float fromTops = 2 * a.Y - b.Y;
    const float fromBottoms = 2 * (a.Y + a.Height) - (b.Y + b.Height);
    EXPECT_NEAR(fromTops, fromBottoms, 1e-3f);
    // The larger text puts the baseline about 0.928 * 80 = 74 below the top; had the smaller text
    // set it, the value would be near 37.
    EXPECT_NEAR(fromTops, 0.928f * 80.0f, 1.0f);
}

// The first markup asks for one enormous size, the second multiplies three percentages whose
// product no float can hold. The scale is clamped at each tag, so both end at kMaxRichTextScale
// and everything computed from it stays finite.
TEST_F(TextLayoutTest, SizesPastFloatRangeGiveFiniteQuadsAHundredTimesTheLabel) {
    const TextLayout plain = Atlas().Layout("W", TopLeft(40.0f));
    ASSERT_EQ(plain.Quads.size(), 1u);
    for (const char* markup : {"<size=1e38>W", "<size=1e30%><size=1e30%><size=1e30%>W"}) {
        SCOPED_TRACE(markup);
        const TextLayout huge = Atlas().Layout(markup, TopLeft(40.0f));
        ASSERT_EQ(huge.Quads.size(), 1u);
        const Rect& box = huge.Quads[0].Box;
        for (float v : {box.X, box.Y, box.Width, box.Height, huge.Size.x, huge.Size.y}) {
            EXPECT_TRUE(std::isfinite(v)) << v;
        }
        // The tolerance is wider than elsewhere because rounding error grows with the enlarged
        // box.
        EXPECT_NEAR(box.Height, kMaxRichTextScale * plain.Quads[0].Box.Height, 1e-2f);
    }
}

TEST_F(TextLayoutTest, BoldUsesTheBoldFace) {
    EXPECT_GT(WidthOf("<b>mmmm</b>"), WidthOf("mmmm"));
    TextSettings bold = TopLeft();
    bold.Style = FontStyle::Bold;
    // The label's Bold style and a <b> tag around the whole text must pick the same face and so
    // measure the same.
    EXPECT_NEAR(Atlas().Layout("mmmm", bold).Size.x, WidthOf("<b>mmmm</b>"), 1e-3f);
    const TextLayout both = Atlas().Layout("x<b>x", TopLeft());
    ASSERT_EQ(both.Quads.size(), 2u);
    // Adds both coordinates into one number, because two glyphs may share a row or a column of the
    // atlas and comparing X or Y alone could then find no difference.
    EXPECT_NE(both.Quads[0].UV.X + 10 * both.Quads[0].UV.Y, both.Quads[1].UV.X + 10 * both.Quads[1].UV.Y);
}

TEST_F(TextLayoutTest, TintsFollowTheTags) {
    TextSettings settings = TopLeft();
    settings.BaseColor = Color{0.2f, 0.4f, 0.6f, 1.0f};
    const TextLayout layout = Atlas().Layout("a<color=red>b</color>c", settings);
    ASSERT_EQ(layout.Quads.size(), 3u);
    EXPECT_EQ(layout.Quads[0].Tint, settings.BaseColor);
    EXPECT_EQ(layout.Quads[1].Tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(layout.Quads[2].Tint, settings.BaseColor);
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
    // DejaVu kerns "AV"; laid out as one word it is narrower than its letters apart.
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V") - 0.5f);
}

// Shrinking looks for the largest size that fits the box, between the requested size and a third
// of it, here 60 down to 20. The test brackets the result: the fitted size stays inside the box,
// and 5% more spills over in at least one direction.
TEST_F(TextLayoutTest, ShrinkToFit) {
    const std::string text = "Dig deeper to find the old captain's treasure chest";
    TextSettings settings = TopLeft(60.0f, {300.0f, 120.0f});
    settings.ShrinkToFit = true;
    const TextLayout fitted = Atlas().Layout(text, settings);
    EXPECT_LT(fitted.FontSize, 60.0f);
    EXPECT_GE(fitted.FontSize, 20.0f);
    EXPECT_LE(fitted.Size.x, 300.0f + 1e-3f);
    EXPECT_LE(fitted.Size.y, 120.0f + 1e-3f);
    // Not much larger would still fit.
    TextSettings larger = settings;
    larger.ShrinkToFit = false;
    larger.FontSize = fitted.FontSize * 1.05f;
    const TextLayout tooBig = Atlas().Layout(text, larger);
    EXPECT_TRUE(tooBig.Size.y > 120.0f || tooBig.Size.x > 300.0f);

    // Text that fits keeps its size; text that fits at no size stops at a third.
    EXPECT_EQ(Atlas().Layout("Dig", settings).FontSize, 60.0f);
    TextSettings tiny = settings;
    // A box 5 units high cannot hold even one line at size 20, so the size stops at the floor of
    // 60 / 3 and the text overflows.
    tiny.Box = {300.0f, 5.0f};
    const TextLayout smallest = Atlas().Layout(text, tiny);
    EXPECT_NEAR(smallest.FontSize, 20.0f, 1e-4f);
    // Without wrapping, the width decides.
    TextSettings oneLine = settings;
    oneLine.Wrap = false;
    // A height of 0 sets no limit, which leaves the width of 200 to decide. Ending above 190 shows
    // the text was not shrunk much further than needed.
    oneLine.Box = {200.0f, 0.0f};
    const TextLayout narrow = Atlas().Layout("Treasure", oneLine);
    EXPECT_LE(narrow.Size.x, 200.0f + 1e-3f);
    EXPECT_GT(narrow.Size.x, 190.0f);
}

// Quads are counted per character, not per byte: the first string has 12 bytes and 5 characters.
// The broken string is written as two literals because a hex escape takes in every hex digit that
// follows, so the 'b' after \xFF would become part of it.
TEST_F(TextLayoutTest, Utf8TextAndBrokenBytes) {
    const TextLayout accents = Atlas().Layout("\xC3\xA9\xC3\xBC\xC3\x97\xE2\x80\x93\xE2\x80\xA6", TopLeft());
    EXPECT_EQ(accents.Quads.size(), 5u);  // é ü × – …
    const TextLayout e = Atlas().Layout("e\xC3\xA9", TopLeft());
    ASSERT_EQ(e.Quads.size(), 2u);
    EXPECT_NE(e.Quads[0].UV.X + 10 * e.Quads[0].UV.Y, e.Quads[1].UV.X + 10 * e.Quads[1].UV.Y);
    // A bad byte shows as the replacement character between the good ones.
    const TextLayout broken = Atlas().Layout(
        "a\xFF"
        "b\xE2\x80",
        TopLeft());
    // The five quads are a, a replacement, b, and one replacement for each of the two bytes of the
    // cut-off sequence at the end.
    EXPECT_EQ(broken.Quads.size(), 5u);
    const TextLayout replacement = Atlas().Layout("\xEF\xBF\xBD", TopLeft());
    ASSERT_EQ(replacement.Quads.size(), 1u);
    EXPECT_EQ(broken.Quads[1].UV.X, replacement.Quads[0].UV.X);
    EXPECT_EQ(broken.Quads[1].UV.Y, replacement.Quads[0].UV.Y);
}

// Two different characters landing on the same atlas rectangle shows that both fell back to one
// glyph. The width check rules out an empty rectangle, so the gap is visible to the reader.
TEST_F(TextLayoutTest, CharactersTheFontLacksDrawItsMissingGlyph) {
    // Two CJK ideographs DejaVu Sans does not have.
    const TextLayout layout = Atlas().Layout("\xE4\xB8\x80\xE4\xB8\x81", TopLeft());
    ASSERT_EQ(layout.Quads.size(), 2u);
    EXPECT_EQ(layout.Quads[0].UV.X, layout.Quads[1].UV.X);
    EXPECT_EQ(layout.Quads[0].UV.Y, layout.Quads[1].UV.Y);
    EXPECT_GT(layout.Quads[0].UV.Width, 0.0f);
}

TEST_F(TextLayoutTest, MalformedMarkupNeverBreaksLayout) {
    for (const char* markup : {"<", ">", "<<<", "</size></b></color>", "<size=99999999999999999999>x",
                               "<size=1e-30>x", "<sprite=99999999999>", "<color=#FFF", "\n\n\n", "\t<b>\t"}) {
        TextSettings settings = TopLeft(40.0f, {100.0f, 50.0f});
        settings.ShrinkToFit = true;
        const TextLayout layout = Atlas().Layout(markup, settings);
        EXPECT_GE(layout.Lines, 1) << markup;
        // A glyph or sprite uses up at least one byte of markup, even when that byte is invalid,
        // so the byte count bounds the number of quads.
        EXPECT_LE(layout.Quads.size(), std::string_view(markup).size()) << markup;
    }
}

// Uses TEST instead of the fixture, so it also runs where the fonts are missing. The constructor
// logs the one error; the layout that follows works from estimated sizes, still wraps at 250, and
// must not log again.
TEST(TextLayoutWithoutFonts, EstimatesSizesAndLogsOnce) {
    // Errors are compared with this starting count, so those logged earlier in the process do not
    // matter.
    const uint64_t errorsBefore = engine::Log::Count(engine::LogLevel::Error);
    FontAtlas atlas("/nonexistent/fonts");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errorsBefore + 1);
    EXPECT_FALSE(atlas.HasFont(FontStyle::Regular));
    EXPECT_FALSE(atlas.HasFont(FontStyle::Bold));
    TextSettings settings;
    settings.FontSize = 40.0f;
    settings.Box = {250.0f, 0.0f};
    const TextLayout layout = atlas.Layout("Dig deeper <sprite=1>", settings);
    EXPECT_EQ(layout.Quads.size(), 10u);  // nine letters and the sprite
    EXPECT_EQ(layout.Lines, 2);
    EXPECT_GT(layout.Size.x, 0.0f);
    EXPECT_GT(layout.Size.y, 40.0f);
    for (const TextQuad& quad : layout.Quads) {
        EXPECT_GT(quad.Box.Width, 0.0f);
        if (quad.Sprite < 0) {
            // Without a font a letter still takes up room in the layout but has no picture in the
            // atlas, hence a real box with a zero-width UV.
            EXPECT_EQ(quad.UV.Width, 0.0f);
        }
    }
    EXPECT_FALSE(atlas.Pixels().Empty());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), errorsBefore + 1);
}

}  // namespace
}  // namespace engine::text
