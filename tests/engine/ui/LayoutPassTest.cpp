// The frame's layout pass hands rects and canvas-group answers down the tree; these cases check that what it
// hands down matches what the elements would work out on their own.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Bounds (window pixels) of every vertex of a draw list.
std::pair<glm::vec2, glm::vec2> Bounds(const UiDrawList& list) {
    // Inverted start values, so an empty list returns lo above hi. Vertices are read without going
    // through the indices.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const BatchVertex& v : list.Vertices) {
        lo = glm::min(lo, glm::vec2(v.Position));
        hi = glm::max(hi, glm::vec2(v.Position));
    }
    return {lo, hi};
}

// Where a canvas group sits relative to the drawing group its button belongs to.
enum class GroupPlace { AboveTheRootCanvas, AroundANestedCanvas };

// Runs one test against both placements. In each, the group is an ancestor of the canvas that
// draws the button, so its answers have to cross that canvas's boundary to take effect.
class GroupsAboveTheDrawingGroup : public UiTest, public ::testing::WithParamInterface<GroupPlace> {
protected:
    void SetUp() override {
        if (GetParam() == GroupPlace::AboveTheRootCanvas) {
            SceneObject& holder = scene.CreateObject("Holder");
            // The group sits on an object with neither a canvas nor a rect.
            group = &holder.AddComponent<CanvasGroup>();
            SceneObject& canvas = scene.CreateObject("Canvas", &holder);
            canvas.AddComponent<Canvas>();
            canvas.AddComponent<RectTransform>();
            button = &MakeButton(canvas, "Button", {0, 0}, {200, 200}, &clicks);
        } else {
            SceneObject& canvas = MakeCanvas();
            SceneObject& panel = MakeRect(canvas, "Panel", {0, 0}, {600, 600});
            group = &panel.AddComponent<CanvasGroup>();
            SceneObject& popup = MakeRect(panel, "Popup", {0, 0}, {400, 400});
            // Gives the popup its own sorting, and so a drawing group separate from the root
            // canvas that holds the panel.
            popup.AddComponent<Canvas>().OverrideSorting = true;
            button = &MakeButton(popup, "Button", {0, 0}, {200, 200}, &clicks);
        }
    }

    // Both pointers refer to components owned by the scene.
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    // The button's click handler writes here through a pointer, so the counter has to live as long
    // as the button can be tapped.
    int clicks = 0;
};

TEST_P(GroupsAboveTheDrawingGroup, FadeBlockAndDisableWhatIsBelowThem) {
    // The middle of the canvas, which lies inside the button in both placements.
    const glm::vec2 centre = Screen({540, 960});
    group->Alpha = 0.5f;
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_FALSE(list.Vertices.empty());
    EXPECT_EQ(list.Vertices[0].Color, PackColor(Color(1, 1, 1, 0.5f)));

    // Nothing else under this point catches hits, so letting rays through leaves no target at all.
    // CanTap must refuse for the same reason.
    group->BlocksRaycasts = false;
    EXPECT_EQ(ui.HitTest(centre), nullptr);
    std::string why;
    EXPECT_FALSE(ui.CanTap(button->GetObject(), &why));
    TapAt(centre);
    EXPECT_EQ(clicks, 0) << "the tap passes through";

    // Blocking is restored first, so that the missing click below can come only from Interactable.
    group->BlocksRaycasts = true;
    group->Interactable = false;
    TapAt(centre);
    EXPECT_EQ(clicks, 0);
    // A disabled group also shows on the button, whose image takes the disabled tint even though
    // the button itself was not changed.
    EXPECT_EQ(button->GetObject().GetComponent<Image>()->Tint(), button->DisabledColor);

    group->Interactable = true;
    TapAt(centre);
    EXPECT_EQ(clicks, 1);
    // Enabling the group again brings back the normal tint as well as the click.
    EXPECT_EQ(button->GetObject().GetComponent<Image>()->Tint(), button->NormalColor);
}

INSTANTIATE_TEST_SUITE_P(Places, GroupsAboveTheDrawingGroup,
                         ::testing::Values(GroupPlace::AboveTheRootCanvas, GroupPlace::AroundANestedCanvas),
                         [](const auto& info) {
                             return std::string(info.param == GroupPlace::AboveTheRootCanvas
                                                    ? "AboveTheRootCanvas"
                                                    : "AroundANestedCanvas");
                         });

TEST_F(UiTest, AParentsMoveAndResizeReachItsChildrenInOneBuild) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& parent = MakeRect(canvas, "Parent", {0, 0}, {400, 400});
    SceneObject& plain = scene.CreateObject("Plain", &parent);  // no rect: its children use Parent's
    SceneObject& child = MakeRect(plain, "Child", {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero size make the child match the parent's rect exactly,
    // so the child's bounds show what was handed down.
    child.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    child.AddComponent<Image>();
    UiDrawList list;
    // A first build at the old place, so that any rects remembered from it would be stale in the
    // second one.
    ui.BuildDrawList(list);

    RectTransform& p = *parent.GetComponent<RectTransform>();
    // Written straight to the fields, without setters, so the pass has to notice the change by
    // itself.
    p.AnchoredPosition = {200, 100};
    p.SizeDelta = {600, 200};
    ui.BuildDrawList(list);
    // Canvas units x 440..1040, y 960..1160, at half scale and y down.
    auto [lo, hi] = Bounds(list);
    // The parent's centre moves to (740, 1060). Its top edge, 1160, lies 760 units below the
    // canvas top, which gives window y 380.
    EXPECT_NEAR(lo.x, 220.0f, 0.01f);
    EXPECT_NEAR(lo.y, 380.0f, 0.01f);
    EXPECT_NEAR(hi.x, 520.0f, 0.01f);
    EXPECT_NEAR(hi.y, 480.0f, 0.01f);
    Rect own = child.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(own.X, lo.x, 0.01f) << "the element's own answer agrees with the pass";
    EXPECT_NEAR(own.Y, lo.y, 0.01f);
    EXPECT_NEAR(own.Width, hi.x - lo.x, 0.01f);
    EXPECT_NEAR(own.Height, hi.y - lo.y, 0.01f);
}

TEST_F(UiTest, ATapFromAScriptLandsWhereTheButtonIsNow) {
    SceneObject& canvas = MakeCanvas();
    int leftClicks = 0, rightClicks = 0;
    SceneObject& left = MakeButton(canvas, "Left", {-300, 0}, {200, 200}, &leftClicks).GetObject();
    Button& right = MakeButton(canvas, "Right", {300, 0}, {200, 200}, &rightClicks);
    // Runs a frame with the buttons apart, so a layout with the old positions exists.
    Step();

    // Moved since the frame's layout: onto Left, which it now covers, then up out of the way.
    right.GetObject().GetComponent<RectTransform>()->AnchoredPosition = {-300, 0};
    std::string why;
    // No frame has run since the move, so the answer must come from the current position. Right
    // has the same size and was created later, so it hides Left completely.
    EXPECT_FALSE(ui.CanTap(left, &why));
    EXPECT_EQ(why, "covered by " + right.GetObject().Path());
    right.GetObject().GetComponent<RectTransform>()->AnchoredPosition = {0, 600};
    // Tap reports whether the tap was accepted. The click is checked after another frame has run.
    ASSERT_TRUE(ui.Tap(right.GetObject(), &why)) << why;
    Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
}

// A graphic of the game's own, derived from the engine's.
class Badge : public Image {};

TEST_F(UiTest, GraphicsOfDerivedTypesDrawAndCatchTaps) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& badge = MakeRect(canvas, "Badge", {0, 0}, {200, 200});
    // Added by its derived type, so drawing and hit testing must find it as an Image; a lookup by
    // exact type would miss it.
    badge.AddComponent<Badge>().Color = Color(0, 1, 0, 1);
    UiDrawList list;
    ui.BuildDrawList(list);
    // One quad, so the badge is drawn once and not once per type it belongs to.
    ASSERT_EQ(list.Vertices.size(), 4u);
    EXPECT_EQ(list.Vertices[0].Color, PackColor(Color(0, 1, 0, 1)));
    EXPECT_EQ(ui.HitTest(Screen({540, 960})), &badge);
}

}  // namespace
}  // namespace engine::ui
