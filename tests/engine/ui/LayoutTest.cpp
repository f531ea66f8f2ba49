/*
 * Checks how anchors, pivot, offset, size and canvas scale combine into an element's rect, in
 * canvas units and in window pixels. The table cases set fields directly and run UpdateLayout
 * before reading the result, while other tests read sizes, corners or hits with no layout call and
 * expect current answers. Transform and RectTransform describe the same position, and one test
 * follows changes from each side to the other. World positions here are in window pixels with y
 * up, whereas screen rects have y down.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

struct LayoutCase {
    const char* Name;
    // Window size in pixels. The canvas keeps its 1080 × 1920 reference, so this sets the scale.
    glm::vec2 Window;
    float Match;
    // Position and Size are in canvas units. Size is added to the span between the anchors, so it
    // is the full size when the anchors coincide and an inset, possibly negative, when they are
    // apart.
    glm::vec2 AnchorMin, AnchorMax, Pivot, Position, Size;
    engine::Rect Expected;  // window pixels, y down
};

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    const LayoutCase& c = GetParam();
    // The window and the match value are both set before the layout, which derives the canvas
    // scale from them.
    input.SetWindowSize(c.Window);
    SceneObject& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->MatchWidthOrHeight = c.Match;
    SceneObject& o = MakeRect(canvas, "Element", c.Position, c.Size);
    RectTransform& r = *o.GetComponent<RectTransform>();
    // The fields bypass the setters, so ScreenRect is read after UpdateLayout has picked them up.
    r.AnchorMin = c.AnchorMin;
    r.AnchorMax = c.AnchorMax;
    r.Pivot = c.Pivot;
    ui.UpdateLayout();
    engine::Rect s = r.ScreenRect();
    EXPECT_NEAR(s.X, c.Expected.X, 0.01f);
    EXPECT_NEAR(s.Y, c.Expected.Y, 0.01f);
    EXPECT_NEAR(s.Width, c.Expected.Width, 0.01f);
    EXPECT_NEAR(s.Height, c.Expected.Height, 0.01f);
}

// StretchedWithInset: 1080 - 40 = 1040 units centred leaves 20 on each side, or 10 pixels at half
// scale. BottomLeftCorner: the top edge is 120 units up, 60 pixels, so Y is 960 - 60 = 900.
// SquareWindowBlended: the width scale is 1 and the height scale 0.5625; an even blend is their
// geometric mean, 0.75, so 200 units become 150 pixels starting at 540 - 75 = 465. A plain average
// would give 0.78. The two match cases differ in scale, but a stretched element fills the window
// in both.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(LayoutCase{"Centred",
                                 {540, 960},
                                 0.5f,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {200, 100},
                                 {220, 455, 100, 50}},
                      LayoutCase{"StretchedWithInset",
                                 {540, 960},
                                 0.5f,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {-40, -40},
                                 {10, 10, 520, 940}},
                      LayoutCase{"BottomLeftCorner",
                                 {540, 960},
                                 0.5f,
                                 {0, 0},
                                 {0, 0},
                                 {0, 0},
                                 {10, 20},
                                 {100, 100},
                                 {5, 900, 50, 50}},
                      LayoutCase{"TopRightCorner",
                                 {540, 960},
                                 0.5f,
                                 {1, 1},
                                 {1, 1},
                                 {1, 1},
                                 {-10, -10},
                                 {100, 50},
                                 {485, 5, 50, 25}},
                      LayoutCase{"PivotOffCentre",
                                 {540, 960},
                                 0.5f,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 1},
                                 {0, 0},
                                 {100, 100},
                                 {270, 480, 50, 50}},
                      LayoutCase{"BottomBarStretchedAcross",
                                 {540, 960},
                                 0.5f,
                                 {0, 0},
                                 {1, 0},
                                 {0.5f, 0},
                                 {0, 0},
                                 {0, 200},
                                 {0, 860, 540, 100}},
                      // A square window blends the width (0.5625 of the reference height) and height scales.
                      LayoutCase{"SquareWindowBlended",
                                 {1080, 1080},
                                 0.5f,
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {200, 200},
                                 {465, 465, 150, 150}},
                      LayoutCase{"SquareWindowMatchWidth",
                                 {1080, 1080},
                                 0.0f,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {0, 0},
                                 {0, 0, 1080, 1080}},
                      LayoutCase{"SquareWindowMatchHeight",
                                 {1080, 1080},
                                 1.0f,
                                 {0, 0},
                                 {1, 1},
                                 {0.5f, 0.5f},
                                 {0, 0},
                                 {0, 0},
                                 {0, 0, 1080, 1080}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, CanvasScaleAndSizeFollowTheWindow) {
    SceneObject& canvas = MakeCanvas();
    Canvas& c = *canvas.GetComponent<Canvas>();
    // 540 / 1080 and 960 / 1920 agree, so the match value has no effect at this window size.
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 0.5f);
    EXPECT_EQ(c.Size(), glm::vec2(1080, 1920));
    input.SetWindowSize({1080, 1080});
    c.MatchWidthOrHeight = 1.0f;
    // Matching height gives 1080 / 1920. The canvas then grows sideways to 1080 / 0.5625 = 1920
    // units so that it still fills the window. Both answers are expected before any layout has
    // run.
    EXPECT_FLOAT_EQ(c.ScaleFactor(), 0.5625f);
    EXPECT_NEAR(c.Size().x, 1920.0f, 0.01f);
    // The scale on the Transform is checked after a layout, unlike ScaleFactor and Size above.
    ui.UpdateLayout();
    EXPECT_EQ(canvas.GetTransform().LocalScale(), glm::vec3(0.5625f))
        << "the root canvas scales its Transform";
}

TEST_F(UiTest, NestedRectsLayOutInsideTheirParents) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& panel = MakeRect(canvas, "Panel", {0, -400}, {600, 400});
    SceneObject& corner = MakeRect(panel, "Corner", {0, 0}, {100, 100});
    RectTransform& r = *corner.GetComponent<RectTransform>();
    // Anchors and pivot all at the top right, with no offset, pin the element into that corner of
    // the panel.
    r.AnchorMin = r.AnchorMax = {1, 1};
    r.Pivot = {1, 1};
    // Panel spans canvas x 240..840, y 360..760; the corner's top right sits on the panel's.
    glm::vec3 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right. The y values are not flipped: 760 ×
    // 0.5 is measured up from the bottom.
    r.GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 840 * 0.5f, 0.01f);
    EXPECT_NEAR(corners[2].y, 760 * 0.5f, 0.01f);
    EXPECT_NEAR(corners[0].x, 740 * 0.5f, 0.01f);
    EXPECT_NEAR(corners[0].y, 660 * 0.5f, 0.01f);
    // With the pivot at (1, 1), that is the right edge, 840 × 0.5, and not the element's middle.
    EXPECT_NEAR(r.WorldPosition().x, 420.0f, 0.01f) << "world position is the pivot";
    // Stretched children follow a resize of the parent.
    SceneObject& fill = MakeRect(panel, "Fill", {0, 0}, {0, 0});
    fill.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    panel.GetComponent<RectTransform>()->SetSizeDelta({800, 200});
    // Read without a layout in between, so the size must follow the parent's new one at once.
    EXPECT_EQ(fill.GetComponent<RectTransform>()->Size(), glm::vec2(800, 200));
}

TEST_F(UiTest, TransformAndAnchoredPositionStayInStep) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& o = MakeRect(canvas, "Moving", {100, 50}, {10, 10});
    RectTransform& r = *o.GetComponent<RectTransform>();
    // Brings both sides into step first; a later layout can then tell which of them has changed.
    ui.UpdateLayout();
    // The local position is measured from the canvas's bottom left corner: 540 + 100 and 960 + 50.
    EXPECT_EQ(glm::vec2(o.GetTransform().LocalPosition()), glm::vec2(640, 1010)) << "centre anchor + offset";
    // A tween moving the Transform moves the element and shows in the anchored position.
    o.GetTransform().SetLocalPosition({540, 960, 0});
    // The Transform has changed and the field has not, so the layout must take the new position
    // from the Transform instead of overwriting it with the old offset.
    ui.UpdateLayout();
    EXPECT_EQ(r.AnchoredPosition, glm::vec2(0, 0));
    EXPECT_NEAR(r.ScreenCenter().x, 270.0f, 0.01f);
    // Setting the anchored position moves the Transform.
    r.SetAnchoredPosition({-40, 0});
    EXPECT_EQ(glm::vec2(o.GetTransform().LocalPosition()), glm::vec2(500, 960));
    // So does writing the field directly, at the next layout.
    r.AnchoredPosition = {0, 20};
    ui.UpdateLayout();
    EXPECT_EQ(glm::vec2(o.GetTransform().LocalPosition()), glm::vec2(540, 980));
}

TEST_F(UiTest, RotationAndScaleApplyToCornersAndHits) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& o = MakeRect(canvas, "Bar", {0, 0}, {400, 100});
    RectTransform& r = *o.GetComponent<RectTransform>();
    glm::vec2 centre = Screen({540, 960});
    // At half scale the bar reaches 100 pixels to each side of its centre and 25 up and down, so
    // 90 across is inside and 40 down is outside.
    EXPECT_TRUE(r.ContainsScreenPoint(centre + glm::vec2(90, 0)));
    EXPECT_FALSE(r.ContainsScreenPoint(centre + glm::vec2(0, 40)));
    // A quarter turn swaps those reaches. No layout runs between the change and the checks.
    o.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_FALSE(r.ContainsScreenPoint(centre + glm::vec2(90, 0)));
    EXPECT_TRUE(r.ContainsScreenPoint(centre + glm::vec2(0, 90)));
    // The screen rect is the upright box around the turned corners, so width and height trade
    // places.
    engine::Rect s = r.ScreenRect();
    EXPECT_NEAR(s.Width, 50.0f, 0.01f);
    EXPECT_NEAR(s.Height, 200.0f, 0.01f);
    o.GetTransform().SetLocalScale({2, 2, 1});
    // Doubling makes the long reach 200 pixels, which takes in 190.
    EXPECT_TRUE(r.ContainsScreenPoint(centre + glm::vec2(0, 190)));
    EXPECT_NEAR(r.ScreenRect().Height, 400.0f, 0.01f);
}

// An object without a RectTransform passes its parent's rect through, so plain grouping objects do
// not break stretching below them.
TEST_F(UiTest, ObjectsWithoutARectUseTheirParentsRect) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& group = scene.CreateObject("Group", &canvas);
    SceneObject& child = MakeRect(group, "Child", {0, 0}, {0, 0});
    child.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(child.GetComponent<RectTransform>()->Size(), glm::vec2(1080, 1920));
    // ElementRect gives the same answer when asked about the plain object itself.
    EXPECT_EQ(ElementRect(group).Size(), glm::vec2(1080, 1920));
}

}  // namespace
}  // namespace engine::ui
