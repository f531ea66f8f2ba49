/*
 * Renders small scenes off screen with a real renderer and judges the result by sampled pixels and
 * by the statistics of the frame. The usual path is to add a camera and objects to the shared
 * scene, change components or settings, take an image with Frame(), then compare a few pixels
 * within a tolerance. Statistics are read after the frame they describe, and a second Frame()
 * shows the effect of a change made in between. The camera starts out looking along +z with +x to
 * the right, so an object at z = 4 is in front and one at x = -0.8 falls on the left. Many sample
 * columns are fixed offsets from the middle of the picture, so object positions, scales and
 * offsets have to change together.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "OffscreenRenderer.h"
#include "engine/log/Log.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing::OffscreenRenderTest;

// The mesh and materials are built with the fixture, before SetUp runs, and gtest makes a new
// fixture for each test. A test may therefore recolour or reuse them without touching another
// test. The cube is one unit wide, which the distances in the tests below rely on.
class RendererTest : public OffscreenRenderTest {
protected:
    Mesh cube{MakeCube()};
    Material red{"unlit"};
    Material white{"toon"};

    void SetUp() override {
        OffscreenRenderTest::SetUp();
        red.SetColor("Color", Color::FromHex(0xFF0000));
        white.SetColor("Color", Color::FromHex(0xFFFFFF));
    }
};

TEST_F(RendererTest, ClearColourFillsTheFrameWithoutObjects) {
    AddCamera({0, 0, 0}, Color::FromHex(0x40A0E0));
    Image frame = Frame();
    ASSERT_EQ(frame.Width, kWidth);
    ASSERT_EQ(frame.Height, kHeight);
    // Only the first entry names std::pair: the element type of the list is deduced from it, and
    // the bare braces after it convert to that type. The samples are two opposite corners and the
    // middle, so a viewport that covers part of the image fails.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}}) {
        EXPECT_TRUE(Near(Pixel(frame, x, y), Bytes(Color::FromHex(0x40A0E0)), 1)) << x << "," << y;
    }
}

// The corner samples sit one pixel in from the edge. They prove that the cube leaves the
// background alone, while the middle proves that it is drawn at all.
TEST_F(RendererTest, CubeInFrontShowsAtTheCentreAndTheCornersKeepTheClearColour) {
    Color clear = Color::FromHex(0x203040);
    AddCamera({0, 0, 0}, clear);
    AddObject("Cube", cube, red, {0, 0, 4});
    Image frame = Frame();
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {255, 0, 0, 255}))
        << "unlit red shows as authored";
    for (auto [x, y] : {std::pair{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}}) {
        EXPECT_TRUE(Near(Pixel(frame, x, y), Bytes(clear), 1)) << x << "," << y;
    }
    EXPECT_EQ(renderer->Stats().Objects, 1);
    EXPECT_EQ(renderer->Stats().Camera, "Camera");
}

TEST_F(RendererTest, CubeBehindTheCameraDrawsNothing) {
    Color clear = Color::FromHex(0x203040);
    AddCamera({0, 0, 0}, clear);
    AddObject("Behind", cube, red, {0, 0, -4});
    Image frame = Frame();
    // A grid of every seventh pixel stands in for the whole picture. ASSERT stops at the first
    // wrong pixel instead of reporting hundreds of them.
    for (int y = 0; y < kHeight; y += 7) {
        for (int x = 0; x < kWidth; x += 7) {
            ASSERT_TRUE(Near(Pixel(frame, x, y), Bytes(clear), 1)) << x << "," << y;
        }
    }
    // An object out of view moves from the Objects count to the Culled count, so the two together
    // tell a culled object from one that was never considered.
    EXPECT_EQ(renderer->Stats().Objects, 0);
    EXPECT_EQ(renderer->Stats().Culled, 1);
}

TEST_F(RendererTest, HighestDepthEnabledCameraRenders) {
    Camera& low = AddCamera({0, 0, 0}, Color::FromHex(0x00FF00));
    Camera& high = AddCamera({0, 0, 0}, Color::FromHex(0x0000FF));
    // The depths are set after both cameras exist, so the choice has to be made from the values at
    // render time and not from those at creation.
    low.Depth = 1;
    high.Depth = 5;
    // The scene holds no objects, so a single pixel is enough to tell from its clear colour which
    // camera rendered. Disabling the winner must hand the picture to the next lower depth, here
    // from blue at 5 to green at 1.
    EXPECT_TRUE(Near(Pixel(Frame(), 3, 3), {0, 0, 255, 255}, 1));
    high.SetEnabled(false);
    EXPECT_TRUE(Near(Pixel(Frame(), 3, 3), {0, 255, 0, 255}, 1));
}

TEST_F(RendererTest, TintFadesAndMaterialInstancesStayPrivate) {
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    MeshRenderer& a = AddObject("A", cube, red, {-0.8f, 0, 4});
    MeshRenderer& b = AddObject("B", cube, red, {0.8f, 0, 4});
    // At 0.6 wide the cubes span -1.1 to -0.5 and 0.5 to 1.1. The gap between them keeps the two
    // sample columns, 20 pixels either side of the middle, on one cube each.
    a.GetObject().GetTransform().SetLocalScale(glm::vec3(0.6f));
    b.GetObject().GetTransform().SetLocalScale(glm::vec3(0.6f));
    // Both objects were given the same material. The colour set through the instance must reach b
    // alone: a has to stay red, and so does the shared material checked at the end.
    b.MaterialInstance().SetColor("Color", Color::FromHex(0x00FF00));
    a.SetAnimatedColor({1, 1, 1, 0.5f});
    Image frame = Frame();
    int cy = kHeight / 2;
    glm::ivec4 left = Pixel(frame, kWidth / 2 - 20, cy), right = Pixel(frame, kWidth / 2 + 20, cy);
    // Red at alpha 0.5 over black gives 255 * 0.5 = 127.5, hence 128 with a little room for
    // rounding.
    EXPECT_NEAR(left.x, 128, 6) << "half-faded red blends over black";
    EXPECT_TRUE(Near(right, {0, 255, 0, 255})) << "the instance is green";
    EXPECT_EQ(red.GetColor("Color"), Color::FromHex(0xFF0000)) << "the shared material is untouched";
}

// An opaque and a see-through renderer of the same material: the see-through one still blends, though the
// material was last set up for the opaque pass.
TEST_F(RendererTest, SeeThroughTintBlendsWhenAnOpaqueObjectSharesItsMaterial) {
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    MeshRenderer& solid = AddObject("Solid", cube, red, {-0.8f, 0, 4});
    MeshRenderer& glass = AddObject("Glass", cube, red, {0.8f, 0, 4});
    solid.GetObject().GetTransform().SetLocalScale(glm::vec3(0.6f));
    glass.GetObject().GetTransform().SetLocalScale(glm::vec3(0.6f));
    // Only the tint differs between the two objects. Blending therefore has to be decided for each
    // renderer and not once for the material they share.
    glass.Tint = {1, 1, 1, 0.5f};
    Image frame = Frame();
    int cy = kHeight / 2;
    // The solid cube must stay at full red. A blend state that leaked from the glass one, or a
    // tint applied to both, would show here.
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2 - 20, cy), {255, 0, 0, 255}));
    EXPECT_NEAR(Pixel(frame, kWidth / 2 + 20, cy).x, 128, 6) << "half see-through red over black";
}

TEST_F(RendererTest, ToonLightingMakesTheLitFaceBrighter) {
    AddCamera({0, 0, 0});
    MeshRenderer& r = AddObject("Cube", cube, white, {0, 0, 3});
    // Turned 45° so its -x face shows on the left half of the picture and its -z face on the right.
    r.GetObject().GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    renderer->Settings().LightDirection = {1, 0, 0.2f};  // travels to +x: lights faces that look to -x
    Image frame = Frame();
    int cy = kHeight / 2;
    // The visible face on the left points along about (-0.7, 0, -0.7) and the one on the right
    // along (0.7, 0, -0.7). Against the light's reversed direction (-1, 0, -0.2) the dot products
    // are about 0.85 and -0.57, so the left face is lit and the right one is turned away.
    int lit = Luma(Pixel(frame, kWidth / 2 - 8, cy)), unlit = Luma(Pixel(frame, kWidth / 2 + 8, cy));
    // The margin of 40 asks for a clear step between the two tones, not just a rounding
    // difference.
    EXPECT_GT(lit, unlit + 40) << "lit " << lit << " unlit " << unlit;
    EXPECT_GT(unlit, 60) << "shadowed sides stay soft, not black";
}

TEST_F(RendererTest, LightComponentOverridesTheSettings) {
    AddCamera({0, 0, 0});
    MeshRenderer& r = AddObject("Cube", cube, white, {0, 0, 3});
    r.GetObject().GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // The settings keep the direction of the previous test, which would light the left face. The
    // result can only turn around if the component takes precedence.
    renderer->Settings().LightDirection = {1, 0, 0.2f};
    SceneObject& sun = scene.CreateObject("Sun");
    sun.AddComponent<Light>();
    // Turning +z by -90 degrees about y gives (-1, 0, 0), the opposite way along x from the
    // direction in the settings.
    sun.GetTransform().SetRotation(
        glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));  // travels to -x
    Image frame = Frame();
    int cy = kHeight / 2;
    // The same two pixels as in the previous test with the inequality reversed: the right side
    // must now be brighter by more than 40.
    EXPECT_LT(Luma(Pixel(frame, kWidth / 2 - 8, cy)) + 40, Luma(Pixel(frame, kWidth / 2 + 8, cy)));
}

// Counts pixels of about the outline colour.
int CountColour(const Image& frame, glm::ivec4 colour) {
    int n = 0;
    for (int y = 0; y < frame.Height; ++y) {
        for (int x = 0; x < frame.Width; ++x) {
            glm::ivec4 p(frame.At(x, y));
            // Each comparison is strict, so a channel may differ by up to 11. Alpha is not
            // compared. The combined condition adds 1 or 0 to the count.
            n += std::abs(p.x - colour.x) < 12 && std::abs(p.y - colour.y) < 12 &&
                 std::abs(p.z - colour.z) < 12;
        }
    }
    return n;
}

// One row of the outline table: whether a wall stands in front, whether the outline may show
// through it, and whether ring pixels are expected.
struct OutlineCase {
    const char* Name;
    bool Hidden;
    bool ThroughGeometry;
    bool ExpectOutline;
};

class OutlineTest : public RendererTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, RingAppearsAroundTheObjectWhenVisibleOrAskedToShowThrough) {
    const OutlineCase& c = GetParam();
    AddCamera({0, 0, 0});
    Material grey{"unlit"};
    grey.SetColor("Color", Color::FromHex(0x808080));
    MeshRenderer& item = AddObject("Item", cube, red, {0, 0, 6});
    Outline& outline = item.GetObject().AddComponent<Outline>();
    outline.OutlineColor = Color::FromHex(0x00FF40);
    outline.Width = 3;
    outline.ShowThroughGeometry = c.ThroughGeometry;
    if (c.Hidden) {
        MeshRenderer& wall = AddObject("Wall", cube, grey, {0, 0, 3});
        // The wall's front is at z = 2.9 and reaches 2 units to each side, a slope of about 0.69.
        // The item's front at z = 5.5 reaches 0.5, a slope of about 0.09. The wall therefore
        // covers the item and its ring completely.
        wall.GetObject().GetTransform().SetLocalScale({4, 4, 0.2f});
    }
    Image frame = Frame();
    // This is the outline colour 0x00FF40 in bytes, where 0x40 is 64. Neither the red item nor the
    // grey wall comes near it, so the pixels counted belong to the ring.
    int ring = CountColour(frame, {0, 255, 64, 255});
    if (c.ExpectOutline) {
        EXPECT_GT(ring, 40);
        // The ring hugs the item: the centre keeps the item (or the wall) and far corners stay clear.
        EXPECT_FALSE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {0, 255, 64, 255}, 12));
        EXPECT_FALSE(Near(Pixel(frame, 2, 2), {0, 255, 64, 255}, 12));
    } else {
        EXPECT_EQ(ring, 0);
    }
    // The count stays 1 even in the case where the wall hides the whole ring: it tells how many
    // outlines were handled, not how many can be seen.
    EXPECT_EQ(renderer->Stats().Outlines, 1);
}

// The last argument turns each row's Name into the suffix of the test name. gtest requires these
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OutlineTest,
                         ::testing::Values(OutlineCase{"Visible", false, false, true},
                                           OutlineCase{"HiddenNotThrough", true, false, false},
                                           OutlineCase{"HiddenThrough", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RendererTest, DisabledOutlineDrawsNoRing) {
    AddCamera({0, 0, 0});
    MeshRenderer& item = AddObject("Item", cube, red, {0, 0, 6});
    Outline& outline = item.GetObject().AddComponent<Outline>();
    outline.OutlineColor = Color::FromHex(0x00FF40);
    outline.SetEnabled(false);
    // The outline is present but disabled, so it must neither leave a ring pixel nor be counted in
    // the statistics.
    EXPECT_EQ(CountColour(Frame(), {0, 255, 64, 255}), 0);
    EXPECT_EQ(renderer->Stats().Outlines, 0);
}

// A model of three parts: the parent's own small cube in the middle and two children beside it, one
// outline on the parent. Which parts the ring goes around depends on IncludeChildren and on a child's own
// outline.
struct HierarchyOutlineCase {
    const char* Name;
    bool ParentEnabled;
    bool IncludeChildren;
    // The right child's own outline (magenta): none, enabled or disabled.
    enum { None, Enabled, Disabled } RightOwn;
    // The colour expected in each third of the picture. Green comes from the parent's outline,
    // magenta from the right child's own.
    bool GreenLeft, GreenCentre, GreenRight, MagentaRight;
    // How many outlines the frame should report. It is 2 only where the right child has an enabled
    // outline besides the parent's.
    int Outlines;
};

class HierarchyOutlineTest : public RendererTest,
                             public ::testing::WithParamInterface<HierarchyOutlineCase> {};

TEST_P(HierarchyOutlineTest, OneOutlineCoversTheModelsParts) {
    const HierarchyOutlineCase& c = GetParam();
    AddCamera({0, 0, 0});
    MeshRenderer& parent = AddObject("Model", cube, red, {0, 0, 6});
    parent.GetObject().GetTransform().SetLocalScale(glm::vec3(0.4f));
    SceneObject& model = parent.GetObject();
    // The side cubes reach from about 0.5 to 1.3 units out and the middle one only 0.2 each way.
    // That leaves a gap of about 0.3 on both sides, so the rings do not merge and can be counted
    // separately.
    for (float x : {-0.9f, 0.9f}) {
        MeshRenderer& part = AddObject(x < 0 ? "Left" : "Right", cube, red, {x, 0, 6});
        part.GetObject().GetTransform().SetParent(&model.GetTransform(), true);
        // The scale is set after parenting, so it multiplies the model's 0.4. Without a parent the
        // same value would make the part 2 units wide.
        part.GetObject().GetTransform().SetLocalScale(glm::vec3(2.0f));  // 0.8 wide in the world
        if (x > 0 && c.RightOwn != HierarchyOutlineCase::None) {
            Outline& own = part.GetObject().AddComponent<Outline>();
            own.OutlineColor = Color::FromHex(0xFF00FF);
            own.Width = 3;
            own.SetEnabled(c.RightOwn == HierarchyOutlineCase::Enabled);
        }
    }
    Outline& outline = model.AddComponent<Outline>();
    outline.OutlineColor = Color::FromHex(0x00FF40);
    outline.Width = 3;
    outline.IncludeChildren = c.IncludeChildren;
    outline.SetEnabled(c.ParentEnabled);

    Image frame = Frame();
    // Ring pixels of a colour in a band of columns: the left part, the middle one, the right part.
    auto ring = [&](glm::ivec4 colour, int x0, int x1) {
        // The band is half open: column x0 counts and x1 does not, so neighbouring bands share no
        // pixel. The limits 30 and 66 used below are plain columns meant for the gaps between the
        // parts and must move with the layout or the frame size.
        int n = 0;
        for (int y = 0; y < frame.Height; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += Near(Pixel(frame, x, y), colour, 12);
            }
        }
        return n;
    };
    const glm::ivec4 green{0, 255, 64, 255}, magenta{255, 0, 255, 255};
    // Each line compares two booleans: whether the count passes a threshold and whether a ring is
    // expected. Where none is expected a few stray pixels are therefore tolerated. The middle
    // threshold is lower because that cube is half as wide as the others.
    EXPECT_EQ(ring(green, 0, 30) > 20, c.GreenLeft);
    EXPECT_EQ(ring(green, 30, 66) > 10, c.GreenCentre);
    EXPECT_EQ(ring(green, 66, kWidth) > 20, c.GreenRight);
    EXPECT_EQ(ring(magenta, 66, kWidth) > 20, c.MagentaRight);
    // The left band must hold no magenta at all, in contrast to the thresholds above.
    EXPECT_EQ(ring(magenta, 0, 30), 0) << "the right part's own outline stays on the right part";
    EXPECT_EQ(renderer->Stats().Outlines, c.Outlines);
}

// The rows separate three rules. Without IncludeChildren only the parent's own mesh gets a ring.
// An enabled outline on a child replaces the parent's for that child and adds to the count. A
// disabled one is treated as if it were absent, so the parent's ring covers the child again.
INSTANTIATE_TEST_SUITE_P(
    Cases, HierarchyOutlineTest,
    ::testing::Values(HierarchyOutlineCase{"AroundEveryPart", true, true, HierarchyOutlineCase::None, true,
                                           true, true, false, 1},
                      HierarchyOutlineCase{"OwnMeshOnly", true, false, HierarchyOutlineCase::None, false,
                                           true, false, false, 1},
                      HierarchyOutlineCase{"ChildKeepsItsOwn", true, true, HierarchyOutlineCase::Enabled,
                                           true, true, false, true, 2},
                      HierarchyOutlineCase{"ChildsDisabledOutlineLeavesItToTheParent", true, true,
                                           HierarchyOutlineCase::Disabled, true, true, true, false, 1},
                      HierarchyOutlineCase{"DisabledDrawsNothing", false, true, HierarchyOutlineCase::None,
                                           false, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Parts that touch make one silhouette: the ring runs around the pair, not along the seam between them.
TEST_F(RendererTest, TouchingPartsOfOneOutlineShareOneRing) {
    AddCamera({0, 0, 0});
    // The model has no mesh of its own, so its outline has something to surround only through its
    // children. IncludeChildren is left at its default, which the test needs to be on.
    SceneObject& model = scene.CreateObject("Model");
    model.GetTransform().SetPosition({0, 0, 6});
    // The cubes are 1 wide and 0.45 from the middle, so they span -0.95 to 0.05 and -0.05 to 0.95
    // and overlap by 0.1. Both are the same red, so it does not matter which one wins in the
    // overlap.
    for (float x : {-0.45f, 0.45f}) {
        MeshRenderer& part = AddObject("Part", cube, red, {x, 0, 6});
        part.GetObject().GetTransform().SetParent(&model.GetTransform(), true);
    }
    Outline& outline = model.AddComponent<Outline>();
    outline.OutlineColor = Color::FromHex(0x00FF40);
    outline.Width = 3;
    Image frame = Frame();
    const glm::ivec4 green{0, 255, 64, 255};
    int cy = kHeight / 2;
    for (int x = kWidth / 2 - 3; x <= kWidth / 2 + 3; ++x) {
        EXPECT_TRUE(Near(Pixel(frame, x, cy), {255, 0, 0, 255})) << "the seam at " << x << " shows the parts";
    }
    // Along the middle row the ring shows once on each outer side of the pair.
    int left = -1, right = -1;
    for (int x = 0; x < kWidth; ++x) {
        // The last match wins on each side. On the left that is the ring's inner edge, so a green
        // line along the seam in that half would pull the value towards the middle and break the
        // upper limit below. If no green is found, -1 remains and fails the lower limit.
        if (Near(Pixel(frame, x, cy), green, 12)) {
            (x < kWidth / 2 ? left : right) = x;
        }
    }
    EXPECT_GT(left, 5);
    EXPECT_LT(left, kWidth / 2 - 15);
    EXPECT_GT(right, kWidth / 2 + 15);
    EXPECT_LT(right, kWidth - 5);
    EXPECT_EQ(renderer->Stats().Outlines, 1);
}

TEST_F(RendererTest, TerrainShaderBlendsLayersByVertexWeights) {
    // A ground strip seen from above: layer 0 at its left edge, layer 1 at its right.
    MeshData strip;
    strip.Positions = {{-2, 0, 2}, {2, 0, 2}, {2, 0, -2}, {-2, 0, -2}};
    strip.Normals.assign(4, {0, 1, 0});
    // The first and last vertices are on the left and belong wholly to layer 0, the other two to
    // layer 1. Interpolation gives about half of each in the middle of the strip.
    strip.Weights = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    strip.Indices = {0, 1, 2, 0, 2, 3};
    Mesh ground(strip);
    Material terrain{"terrain"};
    Texture plain;
    // Both layers use the same white texture, so any difference between left and right comes from
    // the tints and the weights.
    plain.SetImage(MakeSolid(4, {1, 1, 1, 1}));
    terrain.SetTexture("Layer0", &plain);
    terrain.SetTexture("Layer1", &plain);
    terrain.SetColor("Tint0", Color::FromHex(0xFF2020));
    terrain.SetColor("Tint1", Color::FromHex(0x2020FF));
    terrain.SetColor("DeepColor", {1, 1, 1, 0});
    // With culling off the strip shows whichever way its triangles wind.
    terrain.Cull = CullMode::Off;
    Camera& camera = AddCamera({0, 5, 0});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // looks down
    AddObject("Ground", ground, terrain, {0, 0, 0});
    renderer->Settings().LightDirection = {0, -1, 0};
    Image frame = Frame();
    int cy = kHeight / 2;
    glm::ivec4 left = Pixel(frame, 10, cy), right = Pixel(frame, kWidth - 11, cy),
               middle = Pixel(frame, kWidth / 2, cy);
    // The tints differ by 223 in red and in blue. A margin of 80 leaves room for lighting to scale
    // the colours while still showing which layer dominates.
    EXPECT_GT(left.x, left.z + 80) << "layer 0 is red";
    EXPECT_GT(right.z, right.x + 80) << "layer 1 is blue";
    EXPECT_GT(middle.x, 40);
    EXPECT_GT(middle.z, 40) << "the middle blends both";
}

TEST_F(RendererTest, TerrainDarkensDeepGround) {
    MeshData floor = MakePlane(40, 1);
    Mesh shallow(floor), deep(floor);
    Material terrain{"terrain"};
    AddCamera({0, 5, 0}).GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    MeshRenderer& r = AddObject("Ground", shallow, terrain, {0, 0, 0});
    renderer->Settings().LightDirection = {0, -1, 0};
    int top = Luma(Pixel(Frame(), kWidth / 2, kHeight / 2));
    // The same flat mesh is only moved, so its own vertex heights stay 0. The darkening has to
    // follow the height in the world.
    r.GetObject().GetTransform().SetPosition({0, -5, 0});
    // The camera now looks from 10 units instead of 5. The floor still fills the middle of the
    // view, so the sample remains on the ground and not on the clear colour.
    int bottom = Luma(Pixel(Frame(), kWidth / 2, kHeight / 2));
    EXPECT_GT(top, bottom + 30) << "top " << top << " bottom " << bottom;
}

TEST_F(RendererTest, DynamicMeshUpdateShowsTheNewShape) {
    Color clear = Color::FromHex(0x000000);
    AddCamera({0, 0, 0}, clear);
    Mesh chunk(MeshUsage::Dynamic);
    // Builds a square 0.8 wide around x. With -0.5 it covers -0.9 to -0.1 and with 0.5 it covers
    // 0.1 to 0.9, so each sample column sees one of the two shapes and never both.
    auto square = [&chunk](float x) {
        chunk.SetVertices(
            {{x - 0.4f, 0.4f, 0}, {x + 0.4f, 0.4f, 0}, {x + 0.4f, -0.4f, 0}, {x - 0.4f, -0.4f, 0}});
        chunk.SetIndices({0, 1, 2, 0, 2, 3});
        // ASSERT needs a function that returns void, which this lambda is. A failure leaves only
        // the lambda, so the test itself goes on to its pixel checks.
        ASSERT_TRUE(chunk.Upload());
    };
    square(-0.5f);
    AddObject("Chunk", chunk, red, {0, 0, 3});
    Image before = Frame();
    int left = kWidth / 2 - 24, right = kWidth / 2 + 24, cy = kHeight / 2;
    EXPECT_TRUE(Near(Pixel(before, left, cy), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(before, right, cy), Bytes(clear), 1));

    // The mesh has already been drawn once and its object is not touched. The second frame can be
    // right only if the new upload replaces what the first one used.
    square(0.5f);
    Image after = Frame();
    EXPECT_TRUE(Near(Pixel(after, left, cy), Bytes(clear), 1));
    EXPECT_TRUE(Near(Pixel(after, right, cy), {255, 0, 0, 255}));
}

TEST_F(RendererTest, ScreenshotWritesAnUprightPngOfTheFrameSize) {
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    AddObject("High", cube, red, {0, 1.2f, 4});  // in the upper part of the view
    // A frame has to be rendered before a screenshot can be saved; the next test covers the
    // opposite case.
    renderer->Render(scene);
    std::string path = (engine::testing_support::ProcessTempFolder() / "spadework_render_test.png").string();
    std::string error;
    ASSERT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
    auto png = Image::Load(path, &error);
    // The file is removed before any check on its contents, so a failed assertion does not leave
    // it in the temporary folder.
    std::remove(path.c_str());
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->Width, kWidth);
    EXPECT_EQ(png->Height, kHeight);
    // Rows count downwards from the top, so the smaller row is the higher one. In an upside-down
    // file the two samples would swap and both checks would fail.
    int highRow = kHeight / 2 - static_cast<int>(kHeight * 0.15f);
    int lowRow = kHeight / 2 + static_cast<int>(kHeight * 0.15f);
    EXPECT_TRUE(Near(glm::ivec4(png->At(kWidth / 2, highRow)), {255, 0, 0, 255}))
        << "the top of the file is up";
    EXPECT_TRUE(Near(glm::ivec4(png->At(kWidth / 2, lowRow)), {0, 0, 0, 255}, 1));
}

TEST_F(RendererTest, ScreenshotBeforeAnyFrameFails) {
    std::string error;
    EXPECT_FALSE(renderer->SaveScreenshot("unused.png", &error));
    // Callers print this text when the call returns false, so a failure without a message counts
    // as an error too.
    EXPECT_FALSE(error.empty());
}

TEST_F(RendererTest, FrameStatsCountDrawCallsAndTriangles) {
    AddCamera({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        AddObject("Cube", cube, white, {-1.5f + 1.5f * static_cast<float>(i), 0, 6});
    }
    renderer->Render(scene);
    EXPECT_EQ(renderer->Stats().DrawCalls, 3);
    // Three cubes of 12 triangles each, with one draw call per cube.
    EXPECT_EQ(renderer->Stats().Triangles, 36);

    // Blob shadows come in one extra call; hidden renderers cost nothing.
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        // The flag is set on all three cubes, including the one hidden just below. A hidden
        // renderer must therefore lose its shadow as well as its mesh.
        r->BlobShadow = true;
        r->GetObject().GetTransform().SetPosition(r->GetTransform().Position() + glm::vec3(0, 0.5f, 0));
    }
    scene.FindObjectsOfType<MeshRenderer>()[0]->Visible = false;
    renderer->Render(scene);
    const FrameStats& s = renderer->Stats();
    EXPECT_EQ(s.Objects, 2);
    EXPECT_EQ(s.BlobShadows, 2);
    // Two visible cubes take two calls and both shadows share a third.
    EXPECT_EQ(s.DrawCalls, 3);
    // Two cubes give 24 triangles, and two shadows of two triangles each add 4, which makes the 28
    // checked in the JSON.
    EXPECT_EQ(s.Triangles, 24 + 4);
    Json j = s.ToJson();
    EXPECT_EQ(j["drawCalls"], 3);
    EXPECT_EQ(j["triangles"], 28);
    // The time varies from run to run, so only the presence of the field is checked.
    EXPECT_TRUE(j.contains("cpuMilliseconds"));
}

TEST_F(RendererTest, BlobShadowDarkensTheGroundBelowAndFadesWithHeight) {
    Material ground{"unlit"};
    // Unlit white ground reads 255 wherever nothing covers it, so a darker value at the sample
    // comes from the shadow and not from lighting.
    ground.SetColor("Color", Color::FromHex(0xFFFFFF));
    Mesh floor(MakePlane(20, 1));
    Camera& camera = AddCamera({0, 6, 0});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    AddObject("Floor", floor, ground, {0, 0, 0});
    Mesh ball(MakeSphere());
    MeshRenderer& r = AddObject("Ball", ball, white, {1.0f, 0.6f, 0});
    r.GetObject().GetTransform().SetLocalScale(glm::vec3(0.8f));
    r.BlobShadow = true;
    r.BlobShadowScale = 2;
    // Sets the height over which the shadow fades. Lifting the ball's centre from 0.6 to 1.2 must
    // then thin it noticeably.
    renderer->Settings().ShadowFadeHeight = 1;
    // The shadow sits under the ball; look just beside the ball where only the disc reaches.
    glm::vec2 shadowPixel = camera.WorldToScreenPoint({1.0f + 0.7f, 0, 0}, glm::vec2(kWidth, kHeight));
    // The pixel is worked out once and used for both frames, because the point on the ground stays
    // put while the ball moves.
    int near = Luma(Pixel(Frame(), static_cast<int>(shadowPixel.x), static_cast<int>(shadowPixel.y)));
    r.GetObject().GetTransform().SetPosition({1.0f, 1.2f, 0});
    int high = Luma(Pixel(Frame(), static_cast<int>(shadowPixel.x), static_cast<int>(shadowPixel.y)));
    EXPECT_LT(near, 230);
    EXPECT_GT(high, near + 20);
}

// An effect that inverts the picture through a full-screen material, and records its context.
class InvertEffect : public ImageEffect {
public:
    void Render(const RenderTexture& source, RenderTarget& destination,
                const ImageEffectContext& context) override {
        // The context is copied, so the test can look at its values after the frame is over.
        Seen = context;
        // The shader reads the source as uMainTex. It declares neither that nor vUV itself, so
        // they have to be supplied for full-screen shaders.
        context.Render->Blit(source, destination, &Invert, &context);
    }
    Material Invert{"test/invert"};
    ImageEffectContext Seen;
};

TEST_F(RendererTest, ImageEffectsRunInOrderWithTheCameraDepth) {
    RegisterShader(
        {"test/invert",
         ShaderKind::FullScreen,
         "",
         "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0 - texture(uMainTex, vUV).rgb, 1.0); }",
         {}});
    Camera& camera = AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    AddObject("Cube", cube, red, {0, 0, 4});
    auto first = std::make_shared<InvertEffect>();
    camera.AddEffect(first);
    Image once = Frame();
    EXPECT_TRUE(Near(Pixel(once, kWidth / 2, kHeight / 2), {0, 255, 255, 255})) << "inverted red";
    EXPECT_TRUE(Near(Pixel(once, 1, 1), {255, 255, 255, 255}));
    EXPECT_NE(first->Seen.DepthTexture, 0u);
    // The aspect ratio must match the frame's, or the projections differ. One element, column 3
    // and row 2, is compared as a sample of the whole matrix.
    glm::mat4 expected = glm::inverse(camera.ViewProjectionMatrix(float(kWidth) / kHeight));
    EXPECT_NEAR(first->Seen.InverseViewProjection[3][2], expected[3][2], 1e-4f);

    camera.AddEffect(std::make_shared<InvertEffect>());
    // Each effect has to read the result of the one before: red becomes cyan and then red again.
    // If both read the original scene, the picture would stay cyan.
    EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {255, 0, 0, 255})) << "twice inverted";
    EXPECT_EQ(renderer->Stats().ImageEffects, 2);
    // With the first effect switched off the second still runs, so the cube is inverted once and
    // shows cyan.
    first->Enabled = false;
    EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {0, 255, 255, 255}));
}

TEST_F(RendererTest, DepthTextureReconstructsWorldPositions) {
    // The scanner's sweep works from depth: a pass that writes the reconstructed world z as grey.
    RegisterShader(
        {"test/depth_to_z",
         ShaderKind::FullScreen,
         "",
         "out vec4 fragColor;\nvoid main() { fragColor = vec4(vec3(WorldFromDepth(vUV).z / 10.0), 1.0); }",
         {}});
    struct ZEffect : ImageEffect {
        Material M{"test/depth_to_z"};
        void Render(const RenderTexture& s, RenderTarget& d, const ImageEffectContext& c) override {
            c.Render->Blit(s, d, &M, &c);
        }
    };
    Camera& camera = AddCamera({0, 0, 0});
    AddObject("Cube", cube, red, {0, 0, 4});  // its front face is at z = 3.5
    camera.AddEffect(std::make_shared<ZEffect>());
    int grey = Pixel(Frame(), kWidth / 2, kHeight / 2).x;
    // The cube's front at 3.5 gives 3.5 / 10 = 0.35, a grey of about 89. The tolerance of 3 levels
    // allows an error of about 0.12 world units.
    EXPECT_NEAR(grey, 0.35 * 255, 3);
}

TEST_F(RendererTest, MatrixParameterReachesAFullScreenPass) {
    // The pass paints the matrix's product with (1, 0, 0, 0): its first column, so a swapped upload (rows for
    // columns) or a missing one (the identity) shows in the colour.
    RegisterShader({"test/matrix_column",
                    ShaderKind::FullScreen,
                    "",
                    "uniform mat4 uPick;\nout vec4 fragColor;\n"
                    "void main() { fragColor = vec4((uPick * vec4(1.0, 0.0, 0.0, 0.0)).rgb, 1.0); }",
                    {{"Pick", ShaderParamType::Matrix}}});
    struct PickEffect : ImageEffect {
        Material M{"test/matrix_column"};
        void Render(const RenderTexture& s, RenderTarget& d, const ImageEffectContext& c) override {
            c.Render->Blit(s, d, &M, &c);
        }
    };
    Camera& camera = AddCamera({0, 0, 0});
    auto effect = std::make_shared<PickEffect>();
    glm::mat4 pick(0.0f);
    // The first column becomes the colour: 0.2, 0.6 and 1.0 times 255 are 51, 153 and 255. A
    // swapped upload would paint the first row, (0.2, 1, 0), and the identity would paint pure
    // red.
    pick[0] = glm::vec4(0.2f, 0.6f, 1.0f, 0.0f);
    pick[1][0] = 1.0f;  // the first row's second entry: shows only if rows and columns swap
    // The parameter is set as Pick, while the shader declares it as uPick. Asserting the result
    // separates a rejected name from a wrong upload.
    ASSERT_TRUE(effect->M.SetMatrix("Pick", pick));
    camera.AddEffect(effect);
    EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {51, 153, 255, 255}));
}

TEST_F(RendererTest, OverlaysDrawOnTopInWindowPixelsWithScissor) {
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    AddObject("Cube", cube, red, {0, 0, 4});
    int id = renderer->AddOverlay("test", 0, [](OverlayContext& o) {
        o.Batch.AddQuad(Rect{0, 0, 10, 10}, Color::FromHex(0x00FF00));
        // The clip covers columns 20 to 25 while the quad reaches 40. Column 22 is therefore
        // painted and column 30 lies in the quad but stays black.
        o.Batch.SetScissor(Rect{20, 0, 5, 5});
        o.Batch.AddQuad(Rect{20, 0, 20, 20}, Color::FromHex(0x0000FF));
        // Without clearing the clip, the last quad in the middle of the window would be cut away.
        o.Batch.SetScissor(std::nullopt);
        o.Batch.AddQuad(Rect{float(o.WindowSize.x) / 2 - 2, float(o.WindowSize.y) / 2 - 2, 4, 4},
                        Color(1, 1, 1, 0.5f));
    });
    Image frame = Frame();
    EXPECT_TRUE(Near(Pixel(frame, 2, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Pixel(frame, 22, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(frame, 30, 2), {0, 0, 0, 255}, 1)) << "clipped by the scissor";
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {255, 128, 128, 255}, 8))
        << "half white over red";
    renderer->RemoveOverlay(id);
    // After removal the corner must fall back to the clear colour, so the callback no longer runs.
    EXPECT_TRUE(Near(Pixel(Frame(), 2, 2), {0, 0, 0, 255}, 1));
}

// An overlay that leaves a clip, a texture or additive blending set does not spoil the ones drawn after it,
// nor does one that throws halfway.
TEST_F(RendererTest, EachOverlayStartsFromAPlainBatch) {
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    renderer->AddOverlay("leaves its state", 0, [this](OverlayContext& o) {
        o.Batch.SetScissor(Rect{0, 0, 4, 4});
        o.Batch.SetTexture(&renderer->BuiltinTexture("black"));
        o.Batch.SetAdditive(true);
        o.Batch.AddQuad(Rect{0, 0, 4, 4}, Color::FromHex(0xFFFFFF));
    });
    // The order value 1 places this between the other two, so the frame has to carry on to the
    // last overlay after the exception.
    renderer->AddOverlay("throws", 1, [](OverlayContext& o) {
        o.Batch.SetScissor(Rect{0, 0, 4, 4});
        throw std::runtime_error("no paint");
    });
    renderer->AddOverlay("plain", 2, [](OverlayContext& o) {
        o.Batch.AddQuad(Rect{0, 0, o.WindowSize.x, o.WindowSize.y}, Color(0, 1, 0, 0.5f));
    });
    Image frame = Frame();
    // A clip left over would keep the quad in a 4 by 4 corner, and a black texture left over would
    // turn it black. Either would leave 0 in the middle instead of 255 * 0.5, about 128.
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {0, 128, 0, 255}, 8))
        << "unclipped, untextured half green blended over black";
}

TEST_F(RendererTest, ShaderCompileErrorsNameTheShaderAndSkipItsObjects) {
    auto sink = std::make_shared<MemoryLogSink>();
    // The sink has to be in place before the frame, because the message is written while the
    // broken shader is being used.
    Log::AddSink(sink);
    RegisterShader({"test/broken",
                    ShaderKind::Surface,
                    "",
                    "out vec4 fragColor;\nvoid main() { fragColor = nope; }",
                    {}});
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    Material broken{"test/broken"};
    AddObject("Cube", cube, broken, {0, 0, 4});
    Image frame = Frame();
    // The sink is detached before Program is asked about the shader below, so that question cannot
    // add a line to the count. The shared pointer keeps the records readable.
    Log::RemoveSink(sink.get());
    EXPECT_EQ(renderer->Program("test/broken"), nullptr);
    EXPECT_TRUE(Near(Pixel(frame, kWidth / 2, kHeight / 2), {0, 0, 0, 255}, 1));
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    int mentions = 0;
    for (const auto& l : lines) {
        // Only error lines that carry the quoted shader name count, so unrelated messages in the
        // log do not disturb the result.
        mentions += l.Level == LogLevel::Error && l.Text.find("'test/broken'") != std::string::npos;
    }
    EXPECT_EQ(mentions, 1) << "logged once, with the shader's name";
}

TEST_F(RendererTest, MeshesOutliveTheirContextSafely) {
    Mesh survivor(MakeCube());
    AddCamera({0, 0, 0});
    AddObject("Cube", survivor, red, {0, 0, 4});
    // This first frame makes the mesh upload to the old context. Without it the mesh would hold
    // nothing stale and the test would prove nothing.
    renderer->Render(scene);
    // A new renderer means a new context id: the mesh uploads again instead of using stale names.
    scene.Clear();
    // The old renderer is destroyed before the new one is created, and the scene is emptied before
    // that. The mesh and the red material stay alive through both steps.
    renderer.reset();
    std::string error;
    renderer = Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    // The window outlives the old renderer, and the new one needs its output size set before it
    // draws.
    renderer->SetOutputSize(window->DrawableSize());
    AddCamera({0, 0, 0}, Color::FromHex(0x000000));
    AddObject("Again", survivor, red, {0, 0, 4});
    EXPECT_TRUE(Near(Pixel(Frame(), kWidth / 2, kHeight / 2), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
