/*
 * Tests flat things placed in the 3D world, namely labels, images and particles, first as geometry
 * and then as pixels. The geometry tests pass camera axes in by hand and inspect the resulting
 * corners, so they need no renderer. The drawing tests place a camera at the origin, render
 * offscreen and look at pixels and draw statistics. Both halves rest on the same idea: a right and
 * an up vector span the plane of the quad, taken either from the camera or from the object, and
 * corners run clockwise from the top left.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "OffscreenRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadBasis.h"
#include "engine/render/WorldImage.h"
#include "engine/render/WorldLabel.h"
#include "engine/text/Text.h"

namespace engine {
namespace {

// The tolerance limits the straight-line distance between the points, not each axis alone. A miss
// is recorded and the test carries on.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                      << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// ---- Facing and placement maths ----

struct BasisCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* Name;
    bool FaceCamera;
    float YawDegrees;
    glm::vec3 Scale;
    // Lengths count as well as directions, because the object's scale is carried in the two
    // vectors.
    glm::vec3 ExpectedRight, ExpectedUp;
};

class QuadBasisTest : public ::testing::TestWithParam<BasisCase> {};

TEST_P(QuadBasisTest, FacesTheCameraOrLiesInTheObjectsPlane) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Label");
    o.GetTransform().SetRotation(glm::angleAxis(glm::radians(GetParam().YawDegrees), glm::vec3(0, 1, 0)));
    o.GetTransform().SetLocalScale(GetParam().Scale);
    // A camera looking straight down: right is +x, up is +z.
    QuadBasis b = WorldQuadBasis(o.GetTransform(), GetParam().FaceCamera, {1, 0, 0}, {0, 0, 1});
    ExpectNear(b.Right, GetParam().ExpectedRight, "right");
    ExpectNear(b.Up, GetParam().ExpectedUp, "up");
}

// A quarter turn about +y sends the object's +x to -z, which the fixed case expects and the facing
// case must ignore. For the facing case with scale (2, 3, 1), right becomes 2 along x and up
// becomes 3 along z, since the camera's up is +z here.
INSTANTIATE_TEST_SUITE_P(
    Bases, QuadBasisTest,
    ::testing::Values(BasisCase{"FacingIgnoresRotation", true, 90, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
                      BasisCase{"FacingKeepsScale", true, 0, {2, 3, 1}, {2, 0, 0}, {0, 0, 3}},
                      BasisCase{"FixedUnrotated", false, 0, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      BasisCase{"FixedTurnsWithTheObject", false, 90, {1, 1, 1}, {0, 0, -1}, {0, 1, 0}},
                      BasisCase{"FixedScaled", false, 0, {0.5f, 2, 1}, {0.5f, 0, 0}, {0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PlaneRectCornersTest, MapsXRightAndYDown) {
    QuadBasis b{{2, 0, 0}, {0, 1, 0}};
    glm::vec3 c[4];
    // The rectangle's y grows downwards while the basis' up points upwards. The left edge is 10 +
    // (-1 × 2) = 8 and the right edge 10 + (1 × 2) = 12; the top is 20 + 0.5 = 20.5, and the
    // bottom, at y = -0.5 + 1 = 0.5, is 20 - 0.5 = 19.5.
    PlaneRectCorners({10, 20, 30}, b, Rect{-1, -0.5f, 2, 1}, c);
    ExpectNear(c[0], {8, 20.5f, 30}, "top left");
    ExpectNear(c[1], {12, 20.5f, 30}, "top right");
    ExpectNear(c[2], {12, 19.5f, 30}, "bottom right");
    ExpectNear(c[3], {8, 19.5f, 30}, "bottom left");
}

class WorldLabelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        object = &scene.CreateObject("Label");
        object->GetTransform().SetPosition({1, 2, 3});
        label = &object->AddComponent<WorldLabel>();
        label->Text = "Dig 42";
        label->FontSize = 1.0f;
    }
    // The box around every corner of the quads.
    static std::pair<glm::vec3, glm::vec3> Extent(const std::vector<WorldTextQuad>& quads) {
        // Starts inside out, so the first corner sets both ends. An empty list would return this
        // inverted box, so callers need at least one quad.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const WorldTextQuad& q : quads) {
            for (const glm::vec3& c : q.Corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
        }
        return {lo, hi};
    }

    Scene scene;
    SceneObject* object = nullptr;
    WorldLabel* label = nullptr;
    // Cleared by the tests before each rebuild, so that counts and extents describe one layout
    // only.
    std::vector<WorldTextQuad> quads;
};

TEST_F(WorldLabelLayout, CentresOnTheObjectAndScalesWithTheFontSize) {
    label->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    // "Dig 42" has six characters, but the space yields no quad.
    ASSERT_EQ(quads.size(), 5u) << "one quad a visible letter, no outline";
    auto [lo, hi] = Extent(quads);
    // The box encloses the glyph quads, which need not sit evenly about the text's centre, hence
    // the loose tolerances.
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 1.0f, 0.15f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 2.0f, 0.3f);
    // Neither axis passed in has a z part, so every corner keeps the object's own z of 3.
    EXPECT_NEAR(lo.z, 3.0f, 1e-5f);
    EXPECT_NEAR(hi.z, 3.0f, 1e-5f);
    float width = hi.x - lo.x;
    EXPECT_GT(width, 2.0f) << "six characters of a 1-unit font";
    EXPECT_LT(width, 6.0f);
    // Left to right in reading order, upright: the top edge above the bottom.
    EXPECT_LT(quads.front().Corners[0].x, quads.back().Corners[0].x);
    // Corner 0 is the top left and corner 3 the bottom left, so this fails if the text is laid out
    // upside down.
    EXPECT_GT(quads.front().Corners[0].y, quads.front().Corners[3].y);

    quads.clear();
    label->FontSize = 2.0f;
    label->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    auto [lo2, hi2] = Extent(quads);
    // Doubling the font size must double the width, within 5% of the first width.
    EXPECT_NEAR(hi2.x - lo2.x, 2.0f * width, 0.05f * width);
    EXPECT_NEAR(label->TextSize().x, 2.0f * (hi.x - lo.x), 0.5f) << "TextSize measures the same layout";
}

TEST_F(WorldLabelLayout, FacesTheCameraOrLiesInTheObjectsPlane) {
    // A camera looking down -x from +x: its right is +z (the world's forward as seen from there).
    glm::vec3 right(0, 0, 1), up(0, 1, 0);
    label->BuildQuads(right, up, quads);
    auto [lo, hi] = Extent(quads);
    EXPECT_NEAR(lo.x, 1.0f, 1e-5f) << "facing: flat in the camera's plane";
    EXPECT_NEAR(hi.x, 1.0f, 1e-5f);
    // The text now runs along z, the camera's right, while x stays at the object's 1.
    EXPECT_GT(hi.z - lo.z, 2.0f);

    quads.clear();
    label->FaceCamera = false;
    // The same camera axes are passed again, so only the flag can account for the change of plane.
    label->BuildQuads(right, up, quads);
    auto [flo, fhi] = Extent(quads);
    EXPECT_NEAR(flo.z, 3.0f, 1e-5f) << "fixed: in the object's x-y plane";
    EXPECT_NEAR(fhi.z, 3.0f, 1e-5f);
    EXPECT_GT(fhi.x - flo.x, 2.0f);
}

TEST_F(WorldLabelLayout, OutlineColourAndMarkupMakeTheRightQuads) {
    label->Text = "<color=#FF0000>A</color>B<sprite=1>";
    label->TextColor = {0, 1, 0, 0.5f};
    label->OutlineColor = {0, 0, 0, 1};
    label->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    // The order matters for drawing: the outlines come first so that the glyphs land on top of
    // them. The sprite gets no outline of its own, which makes 2 + 2 + 1 = 5.
    ASSERT_EQ(quads.size(), 5u) << "two outlines, two glyphs, one sprite";
    EXPECT_TRUE(quads[0].Outline);
    EXPECT_TRUE(quads[1].Outline);
    // The outline's own alpha of 1 is combined with the text's 0.5.
    EXPECT_FLOAT_EQ(quads[0].Tint.a, 0.5f) << "outlines fade with the label";
    EXPECT_FALSE(quads[2].Outline);
    // A colour tag replaces red, green and blue, but the alpha still comes from the label.
    EXPECT_EQ(quads[2].Tint, (Color{1, 0, 0, 0.5f})) << "the tag's red, faded";
    EXPECT_EQ(quads[3].Tint, (Color{0, 1, 0, 0.5f})) << "the base colour";
    EXPECT_EQ(quads[4].Sprite, 1);
    EXPECT_STREQ(InlineSpriteId(1), "sprites/icons/star");
    // An index without a sprite gives an empty string, not a null pointer.
    EXPECT_STREQ(InlineSpriteId(9), "");

    // Fading the alpha alone keeps the layout; its quads follow the new alpha.
    label->SetAnimatedColor({0, 1, 0, 0.25f});
    quads.clear();
    label->BuildQuads({1, 0, 0}, {0, 1, 0}, quads);
    // Quad 3 is the untagged B, so its alpha is the label's new one with nothing else mixed in.
    EXPECT_FLOAT_EQ(quads[3].Tint.a, 0.25f);
}

struct FillCase {
    float Fill;
    bool Shows;
    float Width;  // of the quad, in world units (Size.x is 2)
};

class WorldImageQuad : public ::testing::TestWithParam<FillCase> {};

TEST_P(WorldImageQuad, FillsFromTheLeftEdge) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Bar");
    o.GetTransform().SetPosition({0, 5, 0});
    WorldImage& image = o.AddComponent<WorldImage>();
    image.Size = {2, 0.5f};
    image.FillAmount = GetParam().Fill;
    glm::vec3 corners[4];
    Rect uv;
    // The sprite region is a part of a larger page, so a cut has to shorten the texture rectangle
    // in proportion to the quad.
    bool shows = image.BuildQuad({1, 0, 0}, {0, 1, 0}, Rect{0.5f, 0.25f, 0.25f, 0.5f}, corners, uv);
    ASSERT_EQ(shows, GetParam().Shows);
    if (!shows) {
        // With nothing to show, the corners and the texture rectangle are not meant to be read.
        return;
    }
    ExpectNear(corners[0], {-1, 5.25f, 0}, "the left edge stays put");
    // At a fill of 0.5 the quad is 1 wide, so its right edge lies at -1 + 1 = 0 and the texture
    // width is 0.25 × 1 / 2 = 0.125. The bottom is 5 - 0.25 = 4.75 at any fill.
    ExpectNear(corners[2], {-1 + GetParam().Width, 4.75f, 0}, "bottom right");
    EXPECT_FLOAT_EQ(uv.X, 0.5f);
    EXPECT_NEAR(uv.Width, 0.25f * GetParam().Width / 2.0f, 1e-6f) << "the sprite is cut, not squeezed";
    EXPECT_FLOAT_EQ(uv.Height, 0.5f);
}

// The fills 1.5 and -1 are written straight into the field, past the setter, so BuildQuad itself
// has to treat them as 1 and 0.
INSTANTIATE_TEST_SUITE_P(Fills, WorldImageQuad,
                         ::testing::Values(FillCase{1.0f, true, 2.0f}, FillCase{0.5f, true, 1.0f},
                                           FillCase{0.0f, false, 0.0f}, FillCase{1.5f, true, 2.0f},
                                           FillCase{-1.0f, false, 0.0f}));

TEST(WorldImageFill, SetFillAmountClamps) {
    Scene scene;
    WorldImage& image = scene.CreateObject("Bar").AddComponent<WorldImage>();
    // Here the stored value itself must be limited: 3 becomes 1 and -2 becomes 0.
    image.SetFillAmount(3);
    EXPECT_EQ(image.FillAmount, 1.0f);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.FillAmount, 0.0f);
}

// ---- Drawing ----

class WorldDrawTest : public testing::OffscreenRenderTest {
protected:
    Color clear = Color::FromHex(0x101820);
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // camera would be added even though the test has been skipped.
        if (IsSkipped()) {
            return;
        }
        AddCamera({0, 0, 0}, clear);
    }
    // Zero speed, one fixed size and a long lifetime keep the burst where it was placed, so pixel
    // and particle counts are steady. The returned system can be changed by the caller, but
    // particles already emitted keep what they were given until cleared.
    ParticleSystem& AddParticles(const char* name, glm::vec3 at, int count, ParticleSprite sprite,
                                 ParticleBlend blend) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(at);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.Shape = ParticleShape::Sphere;
        p.Radius = 0.3f;
        p.StartSpeed = {0.0f, 0.0f};
        p.StartSize = {0.6f, 0.6f};
        p.StartLifetime = {5.0f, 5.0f};
        p.Sprite = sprite;
        p.Blend = blend;
        p.Emit(count);
        return p;
    }
    // Pixels that differ from the clear colour.
    int Changed(const Image& frame) const {
        // A small tolerance absorbs rounding, so a frame with nothing in it counts exactly zero.
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                changed += Near(Pixel(frame, x, y), Bytes(clear), 4) ? 0 : 1;
            }
        }
        return changed;
    }
};

TEST_F(WorldDrawTest, WorldPassesRunInOrderWithTheCameraAndTheSceneDepth) {
    // A red cube hides the left half of a far green quad; a nearer blue quad drawn later sits on the right.
    Mesh cube{MakeCube()};
    Material red{"unlit"};
    red.SetColor("Color", Color::FromHex(0xFF0000));
    MeshRenderer& r = AddObject("Cube", cube, red, {-0.5f, 0, 3});
    r.GetObject().GetTransform().SetLocalScale({1.0f, 1.0f, 0.2f});
    std::vector<std::string> calls;
    // Registered first but with the higher number, so the recorded order proves that the number
    // decides and not the order of registration.
    renderer->AddWorldPass("late", 50, [&](WorldPassContext& ctx) {
        calls.push_back("late");
        // Seen from the origin, blue spans 0.2 / 5 = 0.04 to 0.6 / 5 = 0.12 to the right, and
        // green reaches 1 / 6, about 0.17. Blue therefore lies within green, with a green strip
        // left between it and the cube.
        const glm::vec3 blue[4] = {{0.2f, 0.3f, 5}, {0.6f, 0.3f, 5}, {0.6f, -0.3f, 5}, {0.2f, -0.3f, 5}};
        ctx.Batch.AddQuad(blue, Color::FromHex(0x0000FF));
    });
    int early = renderer->AddWorldPass("early", 10, [&](WorldPassContext& ctx) {
        calls.push_back("early");
        ExpectNear(ctx.CameraRight, {1, 0, 0}, "camera right");
        ExpectNear(ctx.CameraUp, {0, 1, 0}, "camera up");
        ExpectNear(ctx.CameraForward, {0, 0, 1}, "camera forward");
        EXPECT_EQ(ctx.TargetPixels, renderer->OutputSize());
        // The point lies on the camera's axis, so after the division by w its x must be 0.
        glm::vec4 clip = ctx.ViewProjection * glm::vec4(0, 0, 3, 1);
        EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f) << "a point ahead projects to the centre";
        const glm::vec3 green[4] = {{-1, 0.5f, 6}, {1, 0.5f, 6}, {1, -0.5f, 6}, {-1, -0.5f, 6}};
        ctx.Batch.AddQuad(green, Color::FromHex(0x00FF00));
    });
    Image frame = Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    int cy = kHeight / 2;
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 - 6, cy), {255, 0, 0, 255})) << "the cube hides the far quad";
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 + 2, cy), {0, 255, 0, 255})) << "the far quad beside it";
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 + 10, cy), {0, 0, 255, 255}))
        << "the world passes write no depth: a later, nearer quad still draws over";
    renderer->RemoveWorldPass(early);
    // Emptied so that the next frame shows only the passes still registered.
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(WorldDrawTest, ParticleBurstDrawsOneCallPerTexture) {
    Image before = Frame();
    // The baseline is measured, not assumed to be zero, and the later checks count only the calls
    // added to it.
    int callsBefore = renderer->Stats().DrawCalls;
    EXPECT_EQ(Changed(before), 0);
    AddParticles("Dust", {-0.4f, 0.3f, 4}, 40, ParticleSprite::Soft, ParticleBlend::Alpha);
    AddParticles("More dust", {0.4f, 0.3f, 4}, 40, ParticleSprite::Soft, ParticleBlend::Alpha);
    Image dust = Frame();
    EXPECT_GT(Changed(dust), 200);
    EXPECT_EQ(renderer->Stats().Particles, 80);
    EXPECT_EQ(renderer->Stats().DrawCalls, callsBefore + 1) << "two systems, one sprite: one call";

    ParticleSystem& sparks =
        AddParticles("Sparks", {0, -0.6f, 4}, 30, ParticleSprite::Spark, ParticleBlend::Additive);
    sparks.StartColor = {Color::FromHex(0xFFE080), Color::FromHex(0xFFE080)};
    // AddParticles has already emitted 30 sparks with the old colour and speed; they are dropped
    // so that the new burst carries the values set here.
    sparks.Clear();
    sparks.StartSpeed = {2.0f, 2.0f};
    sparks.Emit(30);
    Image lit = Frame();
    // The sparks use another sprite and blend mode, so they cannot join the dust's call and add
    // exactly one.
    EXPECT_EQ(renderer->Stats().DrawCalls, callsBefore + 2);
    // Additive sparks brighten the dark background below the dust.
    int brightest = 0;
    // Only the lower half is searched: the sparks sit at y = -0.6 and the dust is centred above
    // the middle at y = 0.3.
    for (int y = kHeight / 2; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            brightest = std::max(brightest, Luma(Pixel(lit, x, y)));
        }
    }
    EXPECT_GT(brightest, Luma(Bytes(clear)) + 60);
}

TEST_F(WorldDrawTest, WorldLabelDrawsItsText) {
    if (!text::FontAtlas::Shared().HasFont(text::FontStyle::Regular)) {
        GTEST_SKIP() << "the game's font is not installed";
    }
    WorldLabel& label = scene.CreateObject("Label").AddComponent<WorldLabel>();
    label.GetObject().GetTransform().SetPosition({0, 0, 4});
    label.Text = "88";
    label.FontSize = 1.5f;
    label.TextColor = Color::FromHex(0xFFFFFF);
    Image plain = Frame();
    EXPECT_EQ(renderer->Stats().WorldLabels, 1);
    int changed = Changed(plain);
    EXPECT_GT(changed, 150);
    EXPECT_LT(changed, kWidth * kHeight / 2) << "glyph shapes, not a filled box";
    // Something white near the middle: the strokes of the digits.
    int white = 0;
    // A band of 40 rows around the centre, where the label's object lies straight ahead of the
    // camera.
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            white += Luma(Pixel(plain, x, y)) > 220 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);

    label.OutlineColor = Color::FromHex(0xFF0000);
    Image outlined = Frame();
    // Text and size are unchanged, so additional pixels can come only from the outline.
    EXPECT_GT(Changed(outlined), changed) << "the outline widens the strokes";
    int red = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            glm::ivec4 p = Pixel(outlined, x, y);
            // Strong red with little green leaves out both the white strokes, whose green is high,
            // and the dark background, whose red is low.
            red += p.x > 180 && p.y < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20);
}

TEST_F(WorldDrawTest, WorldImageUsesTheSpriteResolverOrARoundedStandIn) {
    WorldImage& image = scene.CreateObject("Icon").AddComponent<WorldImage>();
    image.GetObject().GetTransform().SetPosition({0, 0, 4});
    image.Size = {2, 2};
    image.Sprite = "sprites/icons/coin";
    Image standIn = Frame();
    EXPECT_EQ(renderer->Stats().WorldImages, 1);
    int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_TRUE(Near(Pixel(standIn, cx, cy), {255, 255, 255, 255})) << "a white rounded rectangle";
    // The quad spans 2 units at 4 units away; its corner pixel lies in the rounded-off part.
    float halfPixels = 1.0f / (4.0f * std::tan(glm::radians(30.0f))) * (kHeight / 2.0f);
    // Half the quad is 1 unit at distance 4, or 1 / (4 × tan 30°) = 0.433 of half the picture
    // height. In a picture 200 pixels high that would be 43 pixels, and one is taken off to stay
    // inside the quad.
    int corner = static_cast<int>(halfPixels) - 1;
    EXPECT_TRUE(Near(Pixel(standIn, cx - corner, cy - corner), Bytes(clear), 40));

    // The resolver hands out this texture's address, so it must live until the last frame is
    // drawn.
    Texture green;
    green.SetImage(Image(8, 8, Color::FromHex(0x00FF00)));
    std::vector<std::string> asked;
    renderer->SetSpriteResolver([&](std::string_view id, SpriteFrame& out) {
        asked.emplace_back(id);
        out.Page = &green;
        return true;
    });
    image.FillAmount = 0.5f;
    Image sprite = Frame();
    // Exactly one request is expected, for the one frame drawn since the resolver was set.
    EXPECT_EQ(asked, std::vector<std::string>{"sprites/icons/coin"});
    EXPECT_TRUE(Near(Pixel(sprite, cx - 10, cy), {0, 255, 0, 255})) << "the resolved sprite";
    // The half fill ends at the centre column, so 10 pixels to the left lie on the sprite and 10
    // to the right on bare background.
    EXPECT_TRUE(Near(Pixel(sprite, cx + 10, cy), Bytes(clear))) << "half filled from the left";
}

}  // namespace
}  // namespace engine
