#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/text/FontFace.h"
#include "engine/text/Text.h"

namespace engine::text {
namespace {

using testing_support::TextFixture;

class FontAtlasTest : public TextFixture {
protected:
    // The largest atlas alpha under a quad's UV rectangle.
    int PeakAlpha(const TextQuad& quad) {
        const engine::Image& pixels = Atlas().Pixels();
        // Rounded, not truncated, because the float product can land just below the whole texel it
        // stands for.
        const int x0 = static_cast<int>(std::lround(quad.UV.X * pixels.Width));
        const int y0 = static_cast<int>(std::lround(quad.UV.Y * pixels.Height));
        const int x1 = static_cast<int>(std::lround((quad.UV.X + quad.UV.Width) * pixels.Width));
        const int y1 = static_cast<int>(std::lround((quad.UV.Y + quad.UV.Height) * pixels.Height));
        // The loops exclude the right and bottom edges, so an empty rectangle gives a peak of 0.
        int peak = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                peak = std::max(peak, static_cast<int>(pixels.At(x, y).w));
            }
        }
        return peak;
    }
};

TEST_F(FontAtlasTest, GlyphsAreWhiteDistanceFields) {
    const TextLayout layout = Atlas().Layout("A", TopLeft());
    ASSERT_EQ(layout.Quads.size(), 1u);
    const TextQuad& a = layout.Quads[0];
    EXPECT_GT(a.UV.Width, 0.0f);
    EXPECT_GT(a.UV.Height, 0.0f);
    EXPECT_LE(a.UV.X + a.UV.Width, 1.0f);
    EXPECT_LE(a.UV.Y + a.UV.Height, 1.0f);
    // Inside the outline the field is past the edge value, and the padding fades out to nothing.
    EXPECT_GT(PeakAlpha(a), 128 + 40);
    const engine::Image& pixels = Atlas().Pixels();
    const int left = static_cast<int>(std::lround(a.UV.X * pixels.Width));
    const int top = static_cast<int>(std::lround(a.UV.Y * pixels.Height));
    EXPECT_LT(pixels.At(left, top).w, 40);
    // White is checked in the nearly transparent padding and again 20 texels further in, so the
    // colour channels don't follow the alpha.
    EXPECT_EQ(pixels.At(left, top).x, 255);
    EXPECT_EQ(pixels.At(left + 20, top + 20).y, 255);
    // The quad is the glyph's field scaled from the atlas's pixel size.
    EXPECT_NEAR(a.Box.Width, a.UV.Width * pixels.Width * 40.0f / kAtlasGlyphPixels, 1e-3f);
}

TEST_F(FontAtlasTest, SpacesHaveNoQuads) {
    EXPECT_TRUE(Atlas().Layout(" ", TopLeft()).Quads.empty());
    EXPECT_EQ(Atlas().Layout("a b", TopLeft()).Quads.size(), 2u);
    // A space still moves the pen.
    EXPECT_GT(WidthOf("a b"), WidthOf("ab") + 5.0f);
}

TEST_F(FontAtlasTest, VersionBumpsOnlyWhenNewGlyphsArrive) {
    // A private atlas: the shared one holds what other tests drew.
    FontAtlas atlas(FontAtlas::FontFolder());
    const uint64_t start = atlas.Version();
    atlas.Layout("Hello", TopLeft());
    const uint64_t afterHello = atlas.Version();
    EXPECT_GT(afterHello, start) << "a glyph is drawn the first time text uses it";
    atlas.Layout("HelloHello oleH", TopLeft());
    EXPECT_EQ(atlas.Version(), afterHello);

    atlas.Layout("\xC3\xB0", TopLeft());  // ð
    const uint64_t afterNew = atlas.Version();
    EXPECT_GT(afterNew, afterHello);
    atlas.Layout("\xC3\xB0\xC3\xB0", TopLeft());
    EXPECT_EQ(atlas.Version(), afterNew);
    atlas.Layout("<b>\xC3\xB0</b>", TopLeft());
    EXPECT_GT(atlas.Version(), afterNew) << "the bold face has its own glyphs";
}

// The printable ASCII glyphs have their places from the start, so text looks the same whatever was drawn
// before it: same quads, same pixels under them.
TEST_F(FontAtlasTest, AsciiGlyphsKeepTheirPlacesWhicheverTextComesFirst) {
    const std::string text = "Level 12: <b>PLAY</b> 0:59 ~{}";
    FontAtlas fresh(FontAtlas::FontFolder());
    FontAtlas used(FontAtlas::FontFolder());
    used.Layout("zyxwvutsrqp <b>ZYX 987</b> \xC3\xB0", TopLeft());
    const TextLayout a = fresh.Layout(text, TopLeft());
    const TextLayout b = used.Layout(text, TopLeft());
    ASSERT_EQ(a.Quads.size(), b.Quads.size());
    for (size_t i = 0; i < a.Quads.size(); ++i) {
        SCOPED_TRACE("quad " + std::to_string(i));
        EXPECT_EQ(a.Quads[i].UV.X, b.Quads[i].UV.X);
        EXPECT_EQ(a.Quads[i].UV.Y, b.Quads[i].UV.Y);
        EXPECT_EQ(a.Quads[i].Box.X, b.Quads[i].Box.X);
        const int x0 = static_cast<int>(std::lround(a.Quads[i].UV.X * fresh.Pixels().Width));
        const int y0 = static_cast<int>(std::lround(a.Quads[i].UV.Y * fresh.Pixels().Height));
        const int w = static_cast<int>(std::lround(a.Quads[i].UV.Width * fresh.Pixels().Width));
        const int h = static_cast<int>(std::lround(a.Quads[i].UV.Height * fresh.Pixels().Height));
        int differing = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                differing += fresh.Pixels().At(x, y) != used.Pixels().At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(FontAtlasTest, GrowsKeepingWhatItHolds) {
    // A private atlas so the shared one stays small; Cyrillic and Greek fill the first page.
    FontAtlas atlas(FontAtlas::FontFolder());
    const TextLayout before = atlas.Layout("A", TopLeft());
    // Held by value, because the size and texels from before the growth are compared further down.
    const engine::Image first = atlas.Pixels();
    const uint64_t generation = atlas.Generation();
    std::string many;
    for (char32_t code = 0x391; code < 0x3CA; ++code) {
        // Encodes the code point as two UTF-8 bytes, which works from U+0080 to U+07FF. U+0391
        // gives 0xC0 | 14 = 0xCE and 0x80 | 17 = 0x91.
        many += static_cast<char>(0xC0 | (code >> 6));
        many += static_cast<char>(0x80 | (code & 0x3F));
    }
    // Adds 32 new characters a round, in both faces, and stops at the first change of generation.
    // The Greek part is new in the first round and repeats afterwards.
    for (char32_t code = 0x400; code < 0x500 && atlas.Generation() == generation; code += 32) {
        std::string run = many;
        for (char32_t c = code; c < code + 32; ++c) {
            run += static_cast<char>(0xC0 | (c >> 6));
            run += static_cast<char>(0x80 | (c & 0x3F));
        }
        atlas.Layout(run, TopLeft());
        atlas.Layout("<b>" + run + "</b>", TopLeft());
    }
    ASSERT_GT(atlas.Generation(), generation) << "expected the glyphs to outgrow the first page";
    const engine::Image& grown = atlas.Pixels();
    EXPECT_GT(static_cast<size_t>(grown.Width) * grown.Height,
              static_cast<size_t>(first.Width) * first.Height);

    // 'A' still covers the same texels, now at new UVs.
    const TextLayout after = atlas.Layout("A", TopLeft());
    ASSERT_EQ(after.Quads.size(), 1u);
    const Rect& was = before.Quads[0].UV;
    const Rect& now = after.Quads[0].UV;
    // UV times image size is the texel position, which must survive the growth even though the UV
    // itself shrinks as the image gets larger.
    EXPECT_NEAR(now.X * grown.Width, was.X * first.Width, 1e-2f);
    EXPECT_NEAR(now.Y * grown.Height, was.Y * first.Height, 1e-2f);
    EXPECT_NEAR(now.Width * grown.Width, was.Width * first.Width, 1e-2f);
    // A point some way into the glyph's rectangle, to show that the pixels were carried over and
    // not just the bookkeeping.
    const int x = static_cast<int>(was.X * first.Width) + 10;
    const int y = static_cast<int>(was.Y * first.Height) + 20;
    EXPECT_EQ(grown.At(x, y), first.At(x, y));
}

// The atlas keeps places for glyphs it has not rasterised yet by measuring them: the measure must be the
// box the rasteriser then fills, or a glyph would be cut or spill into its neighbour.
TEST(FontFaceMeasure, GivesTheBoxRasteriseFills) {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(file);
        FontFace face;
        std::string error;
        ASSERT_TRUE(face.Load(FontAtlas::FontFolder() + "/" + file, &error)) << error;
        std::vector<char32_t> codes = {0xF0, 0x416, 0x3A9, 0x20AC};
        for (char32_t code = 32; code <= 126; ++code) {
            codes.push_back(code);
        }
        for (char32_t code : codes) {
            const int glyph = face.GlyphIndex(code);
            const GlyphBitmap measured = face.Measure(glyph, kAtlasGlyphPixels, kAtlasDistancePixels);
            const GlyphBitmap drawn = face.Rasterise(glyph, kAtlasGlyphPixels, kAtlasDistancePixels);
            SCOPED_TRACE("code " + std::to_string(code));
            EXPECT_TRUE(measured.Pixels.empty());
            EXPECT_EQ(measured.Width, drawn.Width);
            EXPECT_EQ(measured.Height, drawn.Height);
            EXPECT_EQ(measured.OffsetX, drawn.OffsetX);
            EXPECT_EQ(measured.OffsetY, drawn.OffsetY);
        }
    }
}

TEST(AtlasCoverage, ReadsTheFieldLikeTheShader) {
    // Coverage is bounded by a range, not an exact value. Alpha 128 sits on the outline and gives
    // about half at either scale, while 140 is fully covered at scale 4 and partly covered at 0.3.
    const struct {
        uint8_t Alpha;
        float Scale;
        float Low, High;
    } cases[] = {
        {255, 1.0f, 1.0f, 1.0f},   {0, 1.0f, 0.0f, 0.0f},   {128, 1.0f, 0.45f, 0.55f},
        {128, 0.3f, 0.45f, 0.55f}, {140, 4.0f, 1.0f, 1.0f},  // big text: a sharp edge
        {140, 0.3f, 0.55f, 0.95f},                           // small text: a soft one
        {100, 0.3f, 0.0f, 0.45f},
    };
    for (const auto& c : cases) {
        const float coverage = CoverageFromAtlas(c.Alpha, c.Scale);
        EXPECT_GE(coverage, c.Low) << int(c.Alpha) << " at " << c.Scale;
        EXPECT_LE(coverage, c.High) << int(c.Alpha) << " at " << c.Scale;
    }
    // Ties the shader text to the name and signature its users call; the formula inside the
    // snippet is not compared with the C++ one.
    EXPECT_NE(std::string(kAtlasFragmentSnippet).find("float TextCoverage(float atlasAlpha)"),
              std::string::npos);
}

}  // namespace
}  // namespace engine::text
