/*
 * Checks how the UI system decides which element a pointer reaches and what a button does with it.
 * The tests build small scenes with the fixture's helpers, then either send pointer input through
 * it or query `ui` directly with HitTest, HitTestAll and DrawnAt. Points are given in canvas
 * units, with {540, 960} at the centre where an element at {0, 0} sits, and Screen turns them into
 * window positions. Scenes queried without a tap first call UpdateLayout when the test depends on
 * fresh hit results or tints.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Two overlapping buttons: Bottom first, Top drawn over it. A change to Top decides who gets the tap.
enum class TopIs {
    Normal,
    Inactive,
    Transparent,
    NotRaycastTarget,
    NotInteractable,
    GroupPassesTaps,
    GroupNotInteractable,
    GroupFadedOut
};

// One row of the table: how Top is altered, how many clicks each button should then get from a
// single tap, and whether the pointer should count as over the UI. Name becomes the suffix of the
// generated test's name, so it has to be unique and hold only characters googletest accepts there.
struct RoutingCase {
    const char* Name;
    TopIs Top;
    int TopClicks, BottomClicks;
    bool OverUi;
};

// WithParamInterface adds GetParam to the ordinary UI fixture, so the table runs with the same
// scene and input helpers as the plain tests below.
class RoutingTable : public UiTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTable, TapGoesToTheTopmostElementThatCatchesIt) {
    const RoutingCase& c = GetParam();
    SceneObject& canvas = MakeCanvas();
    int bottomClicks = 0, topClicks = 0;
    // Bottom spans x 340 to 740 and Top 440 to 640, so the tap at x 540 lies inside both.
    // Whichever gets the click is decided by Top's state and not by the position.
    MakeButton(canvas, "Bottom", {0, 0}, {400, 400}, &bottomClicks);
    Button& top = MakeButton(canvas, "Top", {0, 0}, {200, 200}, &topClicks);
    switch (c.Top) {
        case TopIs::Normal:
            break;
        case TopIs::Inactive:
            top.GetObject().SetActive(false);
            break;
        case TopIs::Transparent:
            // The button itself stays active and interactable here; an image with zero alpha is
            // enough to let the tap fall to Bottom.
            top.GetObject().GetComponent<Image>()->Color.a = 0;
            break;
        case TopIs::NotRaycastTarget:
            top.GetObject().GetComponent<Image>()->RaycastTarget = false;
            break;
        case TopIs::NotInteractable:
            // A button that can't be clicked still catches the tap, so neither counter moves. This
            // is what separates it from the cases that let the tap through.
            top.SetInteractable(false);
            break;
        case TopIs::GroupPassesTaps:
            // The group sits on Top itself, so its setting reaches Top's own graphic and leaves
            // the sibling Bottom alone.
            top.GetObject().AddComponent<CanvasGroup>().BlocksRaycasts = false;
            break;
        case TopIs::GroupNotInteractable:
            top.GetObject().AddComponent<CanvasGroup>().Interactable = false;
            break;
        case TopIs::GroupFadedOut:
            top.GetObject().AddComponent<CanvasGroup>().Alpha = 0;
            break;
    }
    TapAt(Screen({540, 960}));
    EXPECT_EQ(topClicks, c.TopClicks);
    EXPECT_EQ(bottomClicks, c.BottomClicks);
    // Stays true even when no button clicks: a swallowed tap has still landed on an element, and a
    // tap that passes Top lands on Bottom.
    EXPECT_EQ(ui.PointerOverUi(), c.OverUi);
}

// The zero-zero rows are the swallowing ones. Rows with 0, 1 let the tap through, and no row
// expects both buttons to click.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingTable,
    ::testing::Values(RoutingCase{"TopmostWins", TopIs::Normal, 1, 0, true},
                      RoutingCase{"InactiveLetsThrough", TopIs::Inactive, 0, 1, true},
                      RoutingCase{"TransparentLetsThrough", TopIs::Transparent, 0, 1, true},
                      RoutingCase{"NoRaycastTargetLetsThrough", TopIs::NotRaycastTarget, 0, 1, true},
                      RoutingCase{"NonInteractableSwallows", TopIs::NotInteractable, 0, 0, true},
                      RoutingCase{"GroupNotBlockingLetsThrough", TopIs::GroupPassesTaps, 0, 1, true},
                      RoutingCase{"GroupNotInteractableSwallows", TopIs::GroupNotInteractable, 0, 0, true},
                      RoutingCase{"GroupFadedOutLetsThrough", TopIs::GroupFadedOut, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, ChildrenAndLaterSiblingsHitOnTop) {
    SceneObject& canvas = MakeCanvas();
    Button& first = MakeButton(canvas, "First", {0, 0}, {300, 300});
    Button& second = MakeButton(canvas, "Second", {100, 0}, {300, 300});
    SceneObject& label = MakeRect(first.GetObject(), "Label", {0, 0}, {100, 100});
    label.AddComponent<Label>();
    ui.UpdateLayout();
    // First spans x 390 to 690 and Second 490 to 790, so 600 is in both while 420 is in First
    // alone. The label ends at 590 and plays no part at either point.
    EXPECT_EQ(ui.HitTest(Screen({600, 960})), &second.GetObject()) << "later sibling over the earlier";
    EXPECT_EQ(ui.HitTest(Screen({420, 960})), &first.GetObject());
    EXPECT_EQ(ui.HitTest(Screen({540, 960})), &second.GetObject())
        << "the later sibling covers the earlier one's child";
    EXPECT_EQ(ui.HitTest(Screen({10, 10})), nullptr);
    // The list runs from front to back, so First's child comes before First, and both come after
    // Second, which the HitTest above already found in front.
    std::vector<SceneObject*> all = ui.HitTestAll(Screen({540, 960}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], &label);
    EXPECT_EQ(all[2], &first.GetObject());
}

TEST_F(UiTest, DrawnAtListsWhatShowsAtAPointTopmostFirstTapCatchingOrNot) {
    SceneObject& canvas = MakeCanvas();
    Button& button = MakeButton(canvas, "Button", {0, 0}, {300, 300});
    SceneObject& caption = MakeRect(button.GetObject(), "Caption", {0, 0}, {100, 100});
    caption.AddComponent<Label>().Text = "Go";
    caption.GetComponent<Label>()->RaycastTarget = false;
    SceneObject& shade = MakeRect(canvas, "Shade", {0, 0}, {200, 200});
    // Shade takes no taps but is visible, so it must still be listed; DrawnAt asks what is seen,
    // not what is hit.
    shade.AddComponent<Image>().RaycastTarget = false;
    SceneObject& hidden = MakeRect(canvas, "Hidden", {0, 0}, {200, 200});
    // Hidden, EmptyLabel and NoGraphic all cover the centre but put nothing on screen: zero alpha,
    // no text and no graphic. They come later than Shade, so if listed they would show up at the
    // front.
    hidden.AddComponent<Image>().Color.a = 0;
    SceneObject& empty = MakeRect(canvas, "EmptyLabel", {0, 0}, {200, 200});
    empty.AddComponent<Label>();
    MakeRect(canvas, "NoGraphic", {0, 0}, {200, 200});

    EXPECT_EQ(ui.DrawnAt(Screen({540, 960})),
              (std::vector<SceneObject*>{&shade, &caption, &button.GetObject()}));
    // At x 660 the point has left Shade, which ends at 640, and the caption, which ends at 590,
    // but is still inside the button, which ends at 690.
    EXPECT_EQ(ui.DrawnAt(Screen({540 + 120, 960})), std::vector<SceneObject*>{&button.GetObject()});
    EXPECT_TRUE(ui.DrawnAt(Screen({10, 10})).empty());
}

TEST_F(UiTest, CanvasSortingOrderAndOverrideSortingDecideWhatIsOnTop) {
    SceneObject& high = MakeCanvas("High", 10);
    SceneObject& low = MakeCanvas("Low", 0);
    Button& onHigh = MakeButton(high, "OnHigh", {0, 0}, {200, 200});
    Button& onLow = MakeButton(low, "OnLow", {0, 0}, {200, 200});
    ui.UpdateLayout();
    EXPECT_EQ(ui.HitTest(Screen({540, 960})), &onHigh.GetObject()) << "sorting order beats scene order";

    // A nested canvas under the low canvas that overrides sorting jumps above the high one.
    SceneObject& popup = MakeRect(low, "Popup", {0, 0}, {100, 100});
    Canvas& nested = popup.AddComponent<Canvas>();
    // The order of 20 is above High's 10 but has no effect until OverrideSorting is set, which the
    // two checks below tell apart.
    nested.SortingOrder = 20;
    popup.AddComponent<Image>();
    ui.UpdateLayout();
    EXPECT_EQ(ui.HitTest(Screen({540, 960})), &onHigh.GetObject())
        << "without override it stays in its parent";
    nested.OverrideSorting = true;
    ui.UpdateLayout();
    EXPECT_EQ(ui.HitTest(Screen({540, 960})), &popup);
    EXPECT_EQ(nested.ScaleFactor(), 0.5f) << "a nested canvas keeps the root's scale";
    (void)onLow;
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheButtonThePressStartedOn) {
    SceneObject& canvas = MakeCanvas();
    int a = 0, b = 0;
    Button& left = MakeButton(canvas, "A", {-300, 0}, {200, 200}, &a);
    MakeButton(canvas, "B", {300, 0}, {200, 200}, &b);
    // A covers x 140 to 340 and B 740 to 940, so these points hit the centre of each, and the
    // third lies below both.
    glm::vec2 onA = Screen({240, 960}), onB = Screen({840, 960}), off = Screen({540, 100});

    Press(onA);
    EXPECT_TRUE(left.IsPressed());
    EXPECT_EQ(left.Target()->Tint(), left.PressedColor);
    EXPECT_TRUE(ui.PointerTakenByUi());
    Step();
    EXPECT_EQ(a, 0) << "held: no click yet";
    // The press stays with A while the pointer travels, so B never becomes the pressed button, and
    // letting go there clicks neither.
    Move(onB);
    EXPECT_FALSE(left.IsPressed()) << "pressed look only while over it";
    ReleaseAt(onB);
    EXPECT_EQ(a + b, 0) << "released over another button";
    EXPECT_EQ(left.Target()->Tint(), left.NormalColor);

    // Leaving the button does not cancel the press; only where the release happens counts.
    Press(onA);
    Move(off);
    Move(onA);
    ReleaseAt(onA);
    EXPECT_EQ(a, 1) << "back over it before the release";

    Press(off);
    EXPECT_FALSE(ui.PointerTakenByUi()) << "a press on empty screen belongs to the game";
    ReleaseAt(onA);
    EXPECT_EQ(a, 1) << "the press did not start on it";
}

TEST_F(UiTest, ClickAndTintsFollowInteractable) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& b = MakeButton(canvas, "B", {0, 0}, {200, 200}, &clicks);
    // Click is called directly, with no pointer involved, so the second call shows that the button
    // itself checks Interactable, not just the tap routing.
    b.Click();
    EXPECT_EQ(clicks, 1);
    b.SetInteractable(false);
    b.Click();
    EXPECT_EQ(clicks, 1);
    ui.UpdateLayout();
    EXPECT_EQ(b.Target()->Tint(), b.DisabledColor);
    // A label on the button tints when named as the target.
    SceneObject& text = MakeRect(b.GetObject(), "Text", {0, 0}, {100, 100});
    // From here the tint goes to the label instead of the button's own image, and it is read after
    // a layout pass, as above.
    b.TargetGraphic = &text.AddComponent<Label>();
    b.SetInteractable(true);
    ui.UpdateLayout();
    EXPECT_EQ(text.GetComponent<Label>()->Tint(), b.NormalColor);
}

TEST_F(UiTest, BlockedPointerReachesNoButton) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "B", {0, 0}, {200, 200}, &clicks);
    input.SetPointerBlocked(true);
    TapAt(Screen({540, 960}));
    EXPECT_EQ(clicks, 0);
    // The pointer rests on the button, yet blocking makes the UI report nothing under it.
    EXPECT_FALSE(ui.PointerOverUi());
}

}  // namespace
}  // namespace engine::ui
