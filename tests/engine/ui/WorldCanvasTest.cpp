/*
 * Checks canvases that stand in the 3D world: their layout, their draw list, and how they keep
 * apart from screen canvases and input. Content is laid out in canvas units around the canvas's
 * pivot, then carried through the canvas object's scale, rotation and position to world corners.
 * The world and screen draw lists are built separately from one scene, so many tests build both
 * and compare them. World canvases appear only in the first, ordered with the help of a camera
 * position, and take no taps. Expected corners are worked out by hand from a 200 × 60 canvas
 * holding a bar.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Assets.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Adds world canvases and both draw lists to the shared UI fixture, whose window is 540 × 960 and
// whose screen canvas has a reference size of 1080 × 1920.
class WorldCanvasTest : public UiTest {
protected:
    /// A world-space canvas of `size` canvas units, at the scene's root or under `parent`.
    SceneObject& MakeWorldCanvas(const std::string& name, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.AddComponent<Canvas>().RenderMode = CanvasRenderMode::WorldSpace;
        // Unlike a screen canvas, whose size follows the window, a world canvas keeps the size
        // given here; metres come from the object's scale.
        o.AddComponent<RectTransform>().SizeDelta = size;
        return o;
    }
    /// A progress bar along the bottom of its parent: 10 units in from the sides and the bottom, 20 high.
    SceneObject& MakeBar(SceneObject& parent, const std::string& name = "Bar") {
        SceneObject& o = scene.CreateObject(name, &parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        // The anchors span the parent's bottom edge, so the width is the parent's plus
        // SizeDelta.x. In a 200 × 60 canvas that is 200 - 20 = 180 units, from 10 to 190 across
        // and, with the pivot at the bottom, from 10 to 30 up.
        r.AnchorMin = {0, 0};
        r.AnchorMax = {1, 0};
        r.Pivot = {0.5f, 0};
        r.AnchoredPosition = {0, 10};
        r.SizeDelta = {-20, 20};
        return o;
    }
    // The camera position only matters for the order of several canvases. Tests may call this
    // straight after moving objects, without `UpdateLayout`.
    UiDrawList WorldList(glm::vec3 camera = {0, 0, -10}) {
        UiDrawList list;
        ui.BuildWorldDrawList(camera, list);
        return list;
    }
    UiDrawList ScreenList() {
        UiDrawList list;
        ui.BuildDrawList(list);
        return list;
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct PlacementCase {
    const char* Name;
    glm::vec3 Position;
    glm::vec3 Euler;  // degrees
    glm::vec3 Scale;
    glm::vec2 Pivot;  // of the canvas
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.Name;
}

class WorldPlacementTable : public WorldCanvasTest, public ::testing::WithParamInterface<PlacementCase> {};

// A 200 × 60 canvas with a bar along its bottom: every corner is the canvas-unit corner carried through the
// canvas object's position, rotation and scale, and the world draw list draws the bar on those corners.
TEST_P(WorldPlacementTable, ElementsGetWorldCornersFromTheCanvasTransform) {
    const PlacementCase& c = GetParam();
    SceneObject& canvas = MakeWorldCanvas("Status", {200, 60});
    RectTransform& canvasRect = *canvas.GetComponent<RectTransform>();
    canvasRect.Pivot = c.Pivot;
    Transform& t = canvas.GetTransform();
    // Kept in a variable because the expected corners below are turned by the same quaternion that
    // the canvas gets.
    glm::quat rotation = QuatFromEuler(c.Euler);
    t.SetPosition(c.Position);
    t.SetRotation(rotation);
    t.SetLocalScale(c.Scale);
    SceneObject& bar = MakeBar(canvas);
    bar.AddComponent<Image>().Type = ImageType::Filled;
    // The corners are read before any draw list is built, so the layout has to be brought up to
    // date by hand.
    ui.UpdateLayout();

    // Scale first, then rotation, then position. For the canvas at (1, 2, 3) with scale 0.01, the
    // bar's bottom-left (-90, -20) becomes (-0.9, -0.2, 0) and lands at (0.1, 1.8, 3).
    auto world = [&](glm::vec2 canvasUnits) {
        return c.Position + rotation * (c.Scale * glm::vec3(canvasUnits, 0.0f));
    };
    // The pivot is the canvas's origin: a centred pivot gives (-100, -30), a bottom-left pivot (0,
    // 0), and (0.5, 0) gives (-100, 0).
    glm::vec2 lo = -c.Pivot * glm::vec2(200, 60);  // the canvas's bottom-left, in canvas units
    // Corners run bottom-left, top-left, top-right, bottom-right. `GetWorldCorners` and the
    // vertices of a plain quad use the same order, so index i means the same corner in all three.
    const glm::vec2 canvasCorners[4] = {lo, lo + glm::vec2(0, 60), lo + glm::vec2(200, 60),
                                        lo + glm::vec2(200, 0)};
    const glm::vec2 barCorners[4] = {lo + glm::vec2(10, 10), lo + glm::vec2(10, 30), lo + glm::vec2(190, 30),
                                     lo + glm::vec2(190, 10)};
    glm::vec3 got[4];
    canvasRect.GetWorldCorners(got);
    for (int i = 0; i < 4; ++i) {
        ExpectNear(got[i], world(canvasCorners[i]), 1e-4f, "canvas corner " + std::to_string(i));
    }
    bar.GetComponent<RectTransform>()->GetWorldCorners(got);
    for (int i = 0; i < 4; ++i) {
        ExpectNear(got[i], world(barCorners[i]), 1e-4f, "bar corner " + std::to_string(i));
    }

    // The layout leaves the canvas where the game put it.
    EXPECT_EQ(t.Position(), c.Position);
    // Compared exactly, not within a tolerance: layout must not write to a world canvas's
    // transform, whereas it does set the scale of a screen canvas.
    EXPECT_EQ(t.LocalScale(), c.Scale);
    EXPECT_EQ(canvasRect.SizeDelta, glm::vec2(200, 60));
    EXPECT_EQ(canvasRect.Pivot, c.Pivot);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->Size(), glm::vec2(200, 60));
    EXPECT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), 1.0f);

    UiDrawList list = WorldList();
    // Four vertices are the bar's single quad; the canvas object has no graphic of its own.
    ASSERT_EQ(list.Vertices.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ExpectNear(list.Vertices[i].Position, world(barCorners[i]), 1e-4f,
                   "drawn corner " + std::to_string(i));
    }
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldPlacementTable,
    ::testing::Values(
        PlacementCase{"AtTheOriginUnscaled", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}},
        // 200 canvas units are 2 m at a hundredth.
        PlacementCase{
            "AboveTheShovelAtAHundredth", {1, 2, 3}, {0, 0, 0}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f}},
        PlacementCase{"TurnedAboutUp", {0, 1, 5}, {0, 90, 0}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f}},
        PlacementCase{
            "TiltedTowardsACameraUnevenlyScaled", {-2, 1.5f, 4}, {30, -45, 0}, {0.02f, 0.01f, 1}, {0.5f, 0}},
        PlacementCase{
            "RolledAboutItsBottomLeftPivot", {0, 0, 2}, {0, 0, 45}, {0.005f, 0.005f, 0.005f}, {0, 0}},
        // A punch tween starts from nothing: every corner at the canvas's position, nothing undefined.
        PlacementCase{"PunchedFromNothing", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WorldCanvasTest, WorldCanvasFollowsItsParentAndItsPlacementEveryFrame) {
    SceneObject& shovel = scene.CreateObject("Shovel");
    shovel.GetTransform().SetPosition({3, 0, 0});
    SceneObject& canvas = MakeWorldCanvas("Status", {200, 60}, &shovel);
    canvas.GetTransform().SetLocalPosition({0, 1, 0});
    canvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    MakeBar(canvas).AddComponent<Image>();
    // The bar starts 90 units left of the canvas's centre, which is 0.9 m at a hundredth, measured
    // from the shovel at x = 3.
    EXPECT_NEAR(WorldList().Vertices[0].Position.x, 3 - 0.9f, 1e-5f);

    // What a facing rule and a punch do between frames: the next list follows.
    shovel.GetTransform().SetPosition({-1, 0, 0});
    canvas.GetTransform().SetRotation(QuatFromEuler({0, 180, 0}));
    canvas.GetTransform().SetLocalScale(glm::vec3(0.02f));
    // The half turn about the up axis mirrors x, so the bar's left end is now on the right: -90 ×
    // 0.02 = -1.8 becomes +1.8, giving x = 0.8. Height is not mirrored: 1 - 20 × 0.02 = 0.6.
    UiDrawList list = WorldList();
    ExpectNear(list.Vertices[0].Position, {-1 + 1.8f, 1 - 0.4f, 0}, 1e-5f, "bottom-left, turned round");
}

// The bar's vertices in canvas units, from a screen list (window pixels of a 1080 × 1920 canvas in 540 × 960,
// relative to a panel centred on it) or a world list (a canvas at the origin, unturned, unscaled).
glm::vec2 FromScreen(glm::vec3 p) {
    // Undoes the half scale and the downward y, then moves the origin to the canvas's centre.
    // Window point (225, 490) gives 450 - 540 = -90 and 940 - 960 = -20, the bar's bottom-left
    // corner.
    return {p.x / 0.5f - 540.0f, (960.0f - p.y) / 0.5f - 960.0f};
}

// The same 200 × 60 content laid out on a screen canvas and on a world canvas: sliced panel, filled bar,
// radial ring, a faded group and a shrink-to-fit rich label give the same triangles in canvas units.
TEST_F(WorldCanvasTest, WorldLayoutEqualsScreenLayoutInCanvasUnits) {
    // One lambda fills both panels, so any difference between the lists comes from the kind of
    // canvas and not from the content.
    auto fill = [this](SceneObject& panel) {
        SceneObject& back = MakeRect(panel, "Back", {0, 0}, {0, 0});
        // Anchored to all four corners with a zero SizeDelta, the back covers the whole panel.
        back.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        Image& backImage = back.AddComponent<Image>();
        backImage.Sprite = "sprites/ui/panel";
        backImage.Type = ImageType::Sliced;
        Image& bar = MakeBar(panel).AddComponent<Image>();
        bar.Type = ImageType::Filled;
        // Partial fills here and on the ring make the comparison cover cut geometry, not only
        // whole quads.
        bar.SetFillAmount(0.4f);
        bar.Color = Color(1, 0, 0, 1);
        SceneObject& ring = MakeRect(panel, "Ring", {25, 10}, {30, 30});
        ring.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
        Image& ringImage = ring.AddComponent<Image>();
        ringImage.Sprite = "sprites/icons/coin";
        ringImage.Type = ImageType::Filled;
        ringImage.FillMethod = FillMethod::Radial360;
        ringImage.SetFillAmount(0.7f);
        SceneObject& faded = MakeRect(panel, "Faded", {70, 10}, {40, 30});
        faded.AddComponent<CanvasGroup>().Alpha = 0.5f;
        faded.AddComponent<Image>().Color = Color(0, 1, 0, 1);
        Label& label = MakeRect(panel, "Size", {0, 12}, {90, 28}).AddComponent<Label>();
        label.Text = "Size <b>2</b> <sprite=1>";
        // Bold text and an inline sprite bring several kinds of triangles into one label.
        label.FontSize = 80;
        // A size of 80 cannot fit a box 28 units high, so the label has to shrink, and both
        // canvases must settle on the same size.
        label.AutoSize = true;
        label.Alignment = TextAlignment::MiddleLeft;
        label.OutlineColor = Color(0, 0, 0, 1);
        label.OutlineWidth = 2;
    };
    // The panel sits at the centre of the screen canvas, so its origin matches that of the world
    // canvas and `FromScreen` needs no further offset.
    SceneObject& screenPanel = MakeRect(MakeCanvas(), "Panel", {0, 0}, {200, 60});
    fill(screenPanel);
    fill(MakeWorldCanvas("Status", {200, 60}));

    UiDrawList screen = ScreenList(), world = WorldList();
    // These counts are asserted, not merely expected, because the loops below index both lists
    // with the screen list's ranges.
    ASSERT_EQ(screen.Runs.size(), world.Runs.size());
    ASSERT_EQ(screen.Vertices.size(), world.Vertices.size());
    ASSERT_EQ(screen.Indices, world.Indices);
    bool glyphs = false;
    for (size_t r = 0; r < screen.Runs.size(); ++r) {
        const UiDrawList::Run &a = screen.Runs[r], &b = world.Runs[r];
        ASSERT_EQ(a.Texture, b.Texture) << "run " << r;
        ASSERT_EQ(a.Page, b.Page) << "run " << r;
        ASSERT_EQ(a.VertexCount, b.VertexCount) << "run " << r;
        glyphs = glyphs || a.Texture == UiTexture::Glyphs;
        // World glyphs read the distance field, found by their UVs moved along x.
        glm::vec2 uvShift(a.Texture == UiTexture::Glyphs ? 2.0f : 0.0f, 0.0f);
        for (size_t i = a.FirstVertex; i < a.FirstVertex + a.VertexCount; ++i) {
            const BatchVertex &s = screen.Vertices[i], &w = world.Vertices[i];
            glm::vec2 fromScreen = FromScreen(s.Position);
            // Screen positions have been through window pixels and back, so they get a small
            // tolerance, while UVs and colours must match exactly.
            ASSERT_NEAR(fromScreen.x, w.Position.x, 2e-3f) << "vertex " << i;
            ASSERT_NEAR(fromScreen.y, w.Position.y, 2e-3f) << "vertex " << i;
            ASSERT_EQ(w.Position.z, 0.0f);
            ASSERT_EQ(s.UV + uvShift, w.UV) << "vertex " << i;
            ASSERT_EQ(s.Color, w.Color) << "vertex " << i;
        }
    }
    // Without this the test could pass with no text at all, since two lists that both lack glyphs
    // also match.
    EXPECT_TRUE(glyphs) << "the label drew";
}

TEST_F(WorldCanvasTest, WorldCanvasIsNotOnTheScreenAndTakesNoTaps) {
    // Placed so that, read as a screen canvas, it would cover the middle of the window.
    SceneObject& canvas = MakeWorldCanvas("Status", {400, 400});
    // Unscaled, the canvas would span 70 to 470 across and 280 to 680 down if its units were taken
    // for window pixels, so each point tested below lies inside it.
    canvas.GetTransform().SetPosition({270, 480, 0});
    int clicks = 0;
    Button& button = MakeButton(canvas, "Button", {0, 0}, {400, 400}, &clicks);

    EXPECT_TRUE(ScreenList().Runs.empty());
    // Shows that the canvas does have something to draw, so the empty screen list is not just the
    // result of an empty canvas.
    EXPECT_FALSE(WorldList().Runs.empty());
    EXPECT_EQ(ui.HitTest({270, 480}), nullptr);
    EXPECT_TRUE(ui.DrawnAt({270, 480}).empty());
    TapAt({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui.PointerOverUi());
    Press({270, 480});
    EXPECT_FALSE(ui.PointerTakenByUi()) << "a press there belongs to the game";
    // Lets go again so that the pointer is not left held down for the checks that follow.
    ReleaseAt({270, 480});
    std::string why;
    EXPECT_FALSE(ui.CanTap(button.GetObject(), &why));
    // The refusal must give its reason, so someone driving the UI learns why the button cannot be
    // tapped.
    EXPECT_NE(why.find("world-space"), std::string::npos) << why;
    EXPECT_FALSE(ui.Tap(button.GetObject(), &why));
}

TEST_F(WorldCanvasTest, ScreenCanvasIsUnchangedByWorldCanvases) {
    SceneObject& screenCanvas = MakeCanvas();
    int screenClicks = 0, worldClicks = 0;
    Button& onScreen = MakeButton(screenCanvas, "Play", {0, 0}, {200, 100}, &screenClicks);
    onScreen.GetObject().AddComponent<Label>().Text = "Play";
    SceneObject& world = MakeWorldCanvas("Status", {1080, 1920});
    world.GetTransform().SetPosition({270, 480, 0});
    // 1080 × 1920 at half scale around (270, 480) has exactly the numbers of the window, so a
    // world canvas wrongly treated as a screen one would cover the Play button.
    world.GetTransform().SetLocalScale(glm::vec3(0.5f));
    MakeButton(world, "Cover", {0, 0}, {1080, 1920}, &worldClicks);

    // Switching the world canvas off gives the baseline from the same scene, leaving it as the
    // only difference between the two lists.
    world.SetActive(false);
    UiDrawList alone = ScreenList();
    world.SetActive(true);
    UiDrawList together = ScreenList();
    ASSERT_EQ(alone.Vertices.size(), together.Vertices.size());
    for (size_t i = 0; i < alone.Vertices.size(); ++i) {
        EXPECT_EQ(alone.Vertices[i].Position, together.Vertices[i].Position);
        EXPECT_EQ(alone.Vertices[i].UV, together.Vertices[i].UV);
    }
    EXPECT_EQ(alone.Indices, together.Indices);

    engine::Rect r = onScreen.GetObject().GetComponent<RectTransform>()->ScreenRect();
    // The 200 × 100 button is 100 × 50 window pixels around (270, 480), so its top-left is at 270
    // - 50 = 220 and 480 - 25 = 455.
    EXPECT_NEAR(r.X, 220, 0.01f);
    EXPECT_NEAR(r.Y, 455, 0.01f);
    EXPECT_EQ(screenCanvas.GetTransform().LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(ui.HitTest({270, 480}), &onScreen.GetObject());
    EXPECT_TRUE(ui.Tap(onScreen.GetObject()));
    // Runs a frame of input before the click counts are read.
    Step();
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(worldClicks, 0);
}

TEST_F(WorldCanvasTest, NestedCanvasFollowsItsWorldRootAndGroupsAboveFadeIt) {
    SceneObject& shovel = scene.CreateObject("Shovel");
    shovel.GetTransform().SetPosition({0, 0, 5});
    // The group sits on the canvas's parent, outside the canvas itself, so its alpha has to be
    // inherited across the canvas's edge.
    shovel.AddComponent<CanvasGroup>().Alpha = 0.5f;
    SceneObject& root = MakeWorldCanvas("Status", {200, 60}, &shovel);
    root.GetTransform().SetLocalScale(glm::vec3(0.01f));
    // A nested canvas that says nothing of its mode, drawing on its own.
    SceneObject& popup = MakeRect(root, "Popup", {0, 0}, {100, 40});
    Canvas& nested = popup.AddComponent<Canvas>();
    // Even a nested canvas that sorts on its own must take its space from the root canvas above
    // it, not from its own default mode.
    nested.OverrideSorting = true;
    nested.SortingOrder = 5;
    Image& image = MakeRect(popup, "Icon", {0, 0}, {20, 20}).AddComponent<Image>();

    EXPECT_TRUE(nested.IsWorldSpace());
    EXPECT_TRUE(ScreenList().Runs.empty());
    EXPECT_EQ(ui.HitTest({270, 480}), nullptr);
    UiDrawList list = WorldList();
    ASSERT_EQ(list.Vertices.size(), 4u);
    glm::vec3 corners[4];
    image.GetObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
    // The 20 × 20 icon is centred, so its corner is 10 units out on each axis, 0.1 m at a
    // hundredth, at the shovel's depth of 5.
    ExpectNear(corners[0], {-0.1f, -0.1f, 5}, 1e-5f, "the icon's bottom-left");
    for (int i = 0; i < 4; ++i) {
        ExpectNear(list.Vertices[i].Position, corners[i], 1e-5f, "drawn corner " + std::to_string(i));
    }
    // Alpha is the top byte of the packed colour; half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(list.Vertices[0].Color >> 24, 128u) << "the group on the shovel halves its alpha";
}

TEST_F(WorldCanvasTest, WorldCanvasesDrawInSortingOrderThenFarToNear) {
    auto canvas = [this](const char* name, float z, Color color) -> Canvas& {
        SceneObject& o = MakeWorldCanvas(name, {100, 100});
        o.GetTransform().SetPosition({0, 0, z});
        o.GetTransform().SetLocalScale(glm::vec3(0.01f));
        Image& image = MakeRect(o, "Image", {0, 0}, {100, 100}).AddComponent<Image>();
        image.Color = color;
        return *o.GetComponent<Canvas>();
    };
    // Near is made first, so drawing in order of creation would put green first; the red result
    // below therefore has to come from the distance.
    Canvas& near = canvas("Near", 2, Color(0, 1, 0, 1));
    canvas("Far", 8, Color(1, 0, 0, 1));
    uint32_t red = PackColor(Color(1, 0, 0, 1)), green = PackColor(Color(0, 1, 0, 1));
    // The first vertex belongs to the canvas drawn first. `at` throws on an empty list, so a
    // missing canvas fails the test instead of reading out of bounds.
    auto firstColour = [this](glm::vec3 camera) { return WorldList(camera).Vertices.at(0).Color; };
    EXPECT_EQ(firstColour({0, 0, 0}), red) << "the far one first, so the near one blends over it";
    // From z = 10 the distances swap: the canvas at z = 2 is 8 away and the one at z = 8 only 2,
    // so green is now the farther.
    EXPECT_EQ(firstColour({0, 0, 10}), green) << "seen from the other side";
    // From the origin green would come second by distance; -1 puts it ahead of the other canvas's
    // default order of 0.
    near.SortingOrder = -1;
    EXPECT_EQ(firstColour({0, 0, 0}), green) << "the sorting order comes before the distance";
}

TEST_F(WorldCanvasTest, AuthoredWorldCanvasStandsWhereItsTemplatePutsIt) {
    const char* status = R"({"type": "Template", "root": {
        "name": "Status", "position": [0, 1.5, 0], "scale": 0.01,
        "components": [{"type": "RectTransform", "SizeDelta": [200, 60]},
                       {"type": "Canvas", "RenderMode": "WorldSpace"}],
        "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 0], "Pivot": [0.5, 0],
                 "AnchoredPosition": [0, 10], "SizeDelta": [-20, 20]},
                {"type": "Image", "Type": "Filled", "FillAmount": 0.5}]},
            {"name": "Size", "components": [
                {"type": "RectTransform", "AnchoredPosition": [0, 12], "SizeDelta": [180, 30]},
                {"type": "Label", "Text": "Size 2", "FontSize": 24}]}]}})";
    const char* menu = R"({"type": "Template", "root": {"name": "Menu",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}]}})";
    Assets assets;
    assets.LoadDocuments({{"status", "", status}, {"menu", "", menu}});
    SceneObject& shovel = scene.CreateObject("Shovel");
    shovel.GetTransform().SetPosition({2, 0, 4});
    SceneObject& canvas = assets.Get<Template>("status").Instantiate(scene);
    // Passing false keeps the template's own position and scale as local values, so the canvas
    // ends up 1.5 above the shovel instead of staying where it was in the world.
    canvas.GetTransform().SetParent(&shovel.GetTransform(), false);
    SceneObject& screen = assets.Get<Template>("menu").Instantiate(scene);
    EXPECT_EQ(canvas.GetComponent<Canvas>()->RenderMode, CanvasRenderMode::WorldSpace);
    EXPECT_EQ(screen.GetComponent<Canvas>()->RenderMode, CanvasRenderMode::ScreenSpace) << "the default";

    // The menu canvas has no graphics, so anything in this list would have leaked from the world
    // canvas.
    EXPECT_TRUE(ScreenList().Runs.empty());
    UiDrawList list = WorldList();
    EXPECT_GT(list.Runs.size(), 1u) << "the bar and the label";
    // The bar's bottom-left: 10 units in from the canvas's bottom-left, a hundredth of a metre each.
    ExpectNear(list.Vertices.at(0).Position, {2 - 0.9f, 1.5f - 0.2f, 4}, 1e-5f, "the bar's bottom-left");
    // Read after both lists were built, so it shows that layout kept the authored scale instead of
    // replacing it with a window factor.
    EXPECT_EQ(canvas.GetTransform().LocalScale(), glm::vec3(0.01f));
}

}  // namespace
}  // namespace engine::ui
