/*
 * Checks the triangles the UI emits for images and labels: how much they cover, where they lie,
 * their colours and UVs, and how they are split into texture runs. Each test builds a canvas tree,
 * calls BuildDrawList and reads the vertices, indices and runs directly, without rendering a
 * frame. Several tests build into the same list twice, so their later checks rely on a build
 * replacing the old contents. Expected figures use the fixture's half scale, where one canvas unit
 * is half a window pixel, and window y runs down while canvas y runs up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "UiFixture.h"
#include "engine/text/Text.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Area and bounds (window pixels) of the triangles of a draw list.
struct Coverage {
    // A plain sum over triangles, so ground covered twice counts twice.
    float Area = 0;
    // Starts inside out so that the first point replaces both corners. With no triangles it stays
    // that way, and the bounds mean nothing.
    glm::vec2 Lo{1e9f}, Hi{-1e9f};
};

Coverage Measure(const UiDrawList& list) {
    Coverage c;
    for (const auto& run : list.Runs) {
        // Indices count from the run's own first vertex, not from the start of the list.
        const BatchVertex* v = list.Vertices.data() + run.FirstVertex;
        for (size_t i = 0; i < run.IndexCount; i += 3) {
            glm::vec2 a(v[list.Indices[run.FirstIndex + i]].Position);
            glm::vec2 b(v[list.Indices[run.FirstIndex + i + 1]].Position);
            glm::vec2 d(v[list.Indices[run.FirstIndex + i + 2]].Position);
            // Half the cross product of two edges. The absolute value makes winding irrelevant, so
            // a flipped triangle adds area instead of cancelling some.
            c.Area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
            for (glm::vec2 p : {a, b, d}) {
                c.Lo = glm::min(c.Lo, p);
                c.Hi = glm::max(c.Hi, p);
            }
        }
    }
    return c;
}

struct FillCase {
    const char* Name;
    ImageType Type;
    FillMethod Method;
    // Read according to Method: 0 is left and 1 right for horizontal, 0 bottom and 1 top for
    // vertical, and the radial cases use 0 for bottom and 2 for top.
    int Origin;
    bool Clockwise;
    float Amount;
    // Share of the full 5000 square pixels. It is kept apart from Amount because a Simple image
    // ignores its fill amount: 0.3 still covers everything.
    float AreaShare;
    glm::vec2 Lo, Hi;  // expected bounds in window pixels
};

class FillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// A 200 × 100 canvas-unit image at the centre: window pixels x 220..320, y 455..505.
TEST_P(FillTable, FilledImagesCoverTheirShare) {
    const FillCase& c = GetParam();
    Image& image = MakeRect(MakeCanvas(), "Fill", {0, 0}, {200, 100}).AddComponent<Image>();
    image.Type = c.Type;
    image.FillMethod = c.Method;
    image.FillOrigin = c.Origin;
    image.FillClockwise = c.Clockwise;
    image.SetFillAmount(c.Amount);
    UiDrawList list;
    ui.BuildDrawList(list);
    Coverage m = Measure(list);
    EXPECT_NEAR(m.Area, 5000.0f * c.AreaShare, 1.0f);
    // An empty fill yields no triangles, so there are no bounds to compare.
    if (c.AreaShare > 0) {
        EXPECT_NEAR(m.Lo.x, c.Lo.x, 0.01f);
        EXPECT_NEAR(m.Lo.y, c.Lo.y, 0.01f);
        EXPECT_NEAR(m.Hi.x, c.Hi.x, 0.01f);
        EXPECT_NEAR(m.Hi.y, c.Hi.y, 0.01f);
    }
}

// Horizontal fills cut the 100-pixel width: a quarter from the left ends at 220 + 25 = 245, and a
// quarter from the right starts at 320 - 25 = 295. Vertical fills cut the 50-pixel height, and
// since window y runs down, the bottom half is 480..505. A radial half turn ends on the vertical
// centre line, x = 270, so direction and origin decide which side is filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTable,
    ::testing::Values(
        FillCase{
            "Simple", ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f, 1, {220, 455}, {320, 505}},
        FillCase{"HorizontalFromLeft",
                 ImageType::Filled,
                 FillMethod::Horizontal,
                 0,
                 true,
                 0.25f,
                 0.25f,
                 {220, 455},
                 {245, 505}},
        FillCase{"HorizontalFromRight",
                 ImageType::Filled,
                 FillMethod::Horizontal,
                 1,
                 true,
                 0.25f,
                 0.25f,
                 {295, 455},
                 {320, 505}},
        FillCase{"VerticalFromBottom",
                 ImageType::Filled,
                 FillMethod::Vertical,
                 0,
                 true,
                 0.5f,
                 0.5f,
                 {220, 480},
                 {320, 505}},
        FillCase{"VerticalFromTop",
                 ImageType::Filled,
                 FillMethod::Vertical,
                 1,
                 true,
                 0.5f,
                 0.5f,
                 {220, 455},
                 {320, 480}},
        FillCase{"Empty", ImageType::Filled, FillMethod::Horizontal, 0, true, 0.0f, 0, {}, {}},
        // From the bottom, clockwise: the bottom-left quarter first (a half turn is the left half).
        FillCase{"RadialHalfClockwise",
                 ImageType::Filled,
                 FillMethod::Radial360,
                 0,
                 true,
                 0.5f,
                 0.5f,
                 {220, 455},
                 {270, 505}},
        FillCase{"RadialHalfCounterClockwise",
                 ImageType::Filled,
                 FillMethod::Radial360,
                 0,
                 false,
                 0.5f,
                 0.5f,
                 {270, 455},
                 {320, 505}},
        FillCase{"RadialFromTheTop",
                 ImageType::Filled,
                 FillMethod::Radial360,
                 2,
                 true,
                 0.5f,
                 0.5f,
                 {270, 455},
                 {320, 505}},
        FillCase{"RadialFull",
                 ImageType::Filled,
                 FillMethod::Radial360,
                 0,
                 true,
                 1.0f,
                 1,
                 {220, 455},
                 {320, 505}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenSmall) {
    SceneObject& canvas = MakeCanvas();
    Image& image = MakeRect(canvas, "Panel", {0, 0}, {400, 300}).AddComponent<Image>();
    image.Sprite = "sprites/ui/panel";
    image.Type = ImageType::Sliced;
    const Sprite& s = *ui.Sprites().Find("sprites/ui/panel");
    UiDrawList list;
    ui.BuildDrawList(list);
    // Nine cells of two triangles each.
    ASSERT_EQ(list.Indices.size(), 9u * 6u);
    // The first cell is the bottom-left corner: its width is the left border (canvas units, scale 0.5).
    const BatchVertex* v = list.Vertices.data();
    // Vertex 0 is the cell's bottom left, 1 its top left and 3 its bottom right. Window y grows
    // downwards, hence 0 minus 1 for the height.
    EXPECT_NEAR(v[3].Position.x - v[0].Position.x, s.Border.x * 0.5f, 0.01f);
    EXPECT_NEAR(v[0].Position.y - v[1].Position.y, s.Border.y * 0.5f, 0.01f);
    // The border is in sprite pixels, so its UV width is its fraction of the sprite's width times
    // the sprite's UV width on the page.
    EXPECT_NEAR(v[3].UV.x - v[0].UV.x, s.Border.x / s.Pixels.Width * s.UV.Width, 1e-6f);
    EXPECT_NEAR(Measure(list).Area, 200.0f * 150.0f, 1.0f);
    // Smaller than its borders: the corners shrink to fit instead of overlapping.
    image.GetObject().GetComponent<RectTransform>()->SetSizeDelta({40, 40});
    ui.BuildDrawList(list);
    // 40 units at half scale make 20 × 20 pixels. Overlapping or flipped cells would push the
    // summed area above 400.
    EXPECT_NEAR(Measure(list).Area, 400.0f, 0.5f);
}

TEST_F(UiTest, DrawListsJoinRunsOfOneTextureUnlessAnOverlapForbids) {
    SceneObject& canvas = MakeCanvas();
    // The panels span canvas x -500..-100 and 100..500 from the centre. As they don't touch, the
    // second may be drawn before the first one's label, which turns four alternating runs into
    // two.
    for (float x : {-300.0f, 300.0f}) {
        SceneObject& panel = MakeRect(canvas, "Panel", {x, 0}, {400, 200});
        panel.AddComponent<Image>().Sprite = "sprites/ui/panel";
        MakeRect(panel, "Label", {0, 0}, {300, 100}).AddComponent<Label>().Text = "Dig";
    }
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Runs.size(), 2u) << "both panels, then both labels";
    EXPECT_EQ(list.Runs[0].Texture, UiTexture::Sprites);
    EXPECT_EQ(list.Runs[1].Texture, UiTexture::Glyphs);
    // An image over the first label must draw after it.
    MakeRect(canvas, "Badge", {-300, 0}, {50, 50}).AddComponent<Image>();
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Runs.size(), 3u);
    EXPECT_EQ(list.Runs[2].Texture, UiTexture::Sprites);
    // One quad: the badge could not join the first run without ending up beneath the label.
    EXPECT_EQ(list.Runs[2].IndexCount, 6u);
}

TEST_F(UiTest, DrawnColourCarriesTintAndGroupAlpha) {
    SceneObject& canvas = MakeCanvas();
    canvas.AddComponent<CanvasGroup>().Alpha = 0.5f;
    Image& image = MakeRect(canvas, "Tinted", {0, 0}, {100, 100}).AddComponent<Image>();
    image.Color = Color(1, 0, 0, 1);
    image.SetTint(Color(0.5f, 1, 1, 1));
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_FALSE(list.Vertices.empty());
    // Colour, tint and group alpha multiply per channel: red 1 × 0.5, and alpha 1 × 1 × 0.5.
    EXPECT_EQ(list.Vertices[0].Color, PackColor(Color(0.5f, 0, 0, 0.5f)));
    canvas.GetComponent<CanvasGroup>()->SetAnimatedColor(Color(1, 1, 1, 0));
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.Vertices.empty()) << "a faded-out group draws nothing";
}

// Growing the atlas changes the UVs of glyphs already placed, so a label laid out earlier in the
// same build must not keep its old ones.
TEST_F(UiTest, LabelsBeforeOneThatGrowsTheGlyphAtlasGetTheGrownAtlasUVs) {
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    if (!atlas.HasFont(text::FontStyle::Regular)) {
        GTEST_SKIP() << "the game's font is not installed";
    }
    // Plain Latin first; then Greek and Cyrillic in both weights, more than the atlas's first size holds.
    SceneObject& canvas = MakeCanvas();
    MakeRect(canvas, "Latin", {0, 600}, {1000, 100}).AddComponent<Label>().Text = "Dig deeper";
    std::string many;
    for (auto [from, to] : {std::pair{0x391, 0x3CA}, std::pair{0x400, 0x500}}) {
        for (int code = from; code < to; ++code) {
            // Two-byte UTF-8, valid for codes 0x80 to 0x7FF, which holds both ranges. For example
            // 0x391 becomes 0xCE 0x91.
            many += static_cast<char>(0xC0 | (code >> 6));
            many += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    MakeRect(canvas, "Regular", {0, 0}, {1000, 600}).AddComponent<Label>().Text = many;
    Label& bold = MakeRect(canvas, "Bold", {0, -600}, {1000, 600}).AddComponent<Label>();
    bold.Text = many;
    bold.Bold = true;
    UiDrawList first, again;
    // Taken before the first build. If the atlas did not grow during that build, the comparison
    // below would pass without testing anything.
    uint64_t generation = atlas.Generation();
    ui.BuildDrawList(first);
    ASSERT_GT(atlas.Generation(), generation) << "expected the labels to outgrow the atlas";
    // The second build needs no new glyphs, so its UVs belong to the settled atlas and serve as
    // the reference.
    ui.BuildDrawList(again);
    ASSERT_EQ(first.Vertices.size(), again.Vertices.size());
    for (size_t i = 0; i < first.Vertices.size(); ++i) {
        ASSERT_EQ(first.Vertices[i].UV, again.Vertices[i].UV) << "vertex " << i;
    }
}

}  // namespace
}  // namespace engine::ui
