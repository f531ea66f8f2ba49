#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/tween/TweenManager.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Rows of children under group rects of 1000 × 400 canvas units.
class RowTest : public UiTest {
protected:
    RowTest() : canvas(MakeCanvas()) { group = &NewRow("Row"); }
    HorizontalLayoutGroup& NewRow(const std::string& name) {
        return MakeRect(canvas, name, {0, 0}, {1000, 400}).AddComponent<HorizontalLayoutGroup>();
    }
    RectTransform& Child(const std::string& name, glm::vec2 size) { return ChildOf(*group, name, size); }
    RectTransform& ChildOf(HorizontalLayoutGroup& row, const std::string& name, glm::vec2 size) {
        return *MakeRect(row.GetObject(), name, {123, 45}, size).GetComponent<RectTransform>();
    }
    // The child's rect in its group's local space.
    static UiRect InGroup(const RectTransform& child) {
        UiRect r = child.Rect();
        glm::vec3 p = child.GetTransform().LocalPosition();
        return {p.x + r.X, p.y + r.Y, r.Width, r.Height};
    }
    static UiRect RectOf(const HorizontalLayoutGroup& row) {
        return row.GetObject().GetComponent<RectTransform>()->Rect();
    }
    UiRect GroupRect() { return RectOf(*group); }

    SceneObject& canvas;
    HorizontalLayoutGroup* group = nullptr;
};

TEST_F(RowTest, RebuildPlacesActiveChildrenLeftToRightWithPaddingAndSpacing) {
    group->Padding = {20, 10, 30, 40};
    group->Spacing = 15;
    RectTransform& a = Child("A", {100, 50});
    RectTransform& hidden = Child("Hidden", {300, 50});
    hidden.GetObject().SetActive(false);
    RectTransform& b = Child("B", {200, 80});
    b.Pivot = {1, 0};  // the pivot does not move the child's rect
    group->Rebuild();
    const UiRect g = GroupRect();  // -500, -200, 1000, 400
    const UiRect ra = InGroup(a), rb = InGroup(b);
    EXPECT_FLOAT_EQ(ra.X, g.X + 20);
    EXPECT_FLOAT_EQ(ra.Y + ra.Height, g.Y + g.Height - 30) << "upper edge under the top padding";
    EXPECT_FLOAT_EQ(rb.X, ra.X + 100 + 15) << "the inactive child takes no room";
    EXPECT_FLOAT_EQ(rb.Y + rb.Height, g.Y + g.Height - 30);
    EXPECT_FLOAT_EQ(rb.Width, 200);
    EXPECT_FLOAT_EQ(rb.Height, 80);
}

TEST_F(RowTest, ChildAlignmentPlacesTheRowInThePaddedRect) {
    struct Case {
        TextAlignment Alignment;
        float Left;    // the first child's left edge from the group's left edge
        float Bottom;  // its lower edge from the group's lower edge
    };
    // Padded rect: x 20 .. 990, y 40 .. 370; the row is 100 + 10 + 200 = 310 wide, the child 50 high.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 20, 320},
        {TextAlignment::MiddleCenter, 20 + 330, 40 + 140},
        {TextAlignment::LowerRight, 990 - 310, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Alignment));
        HorizontalLayoutGroup& row = NewRow("Row" + std::to_string(static_cast<int>(c.Alignment)));
        row.Padding = {20, 10, 30, 40};
        row.Spacing = 10;
        row.ChildAlignment = c.Alignment;
        RectTransform& first = ChildOf(row, "A", {100, 50});
        ChildOf(row, "B", {200, 50});
        row.Rebuild();
        const UiRect g = RectOf(row);
        const UiRect r = InGroup(first);
        EXPECT_FLOAT_EQ(r.X - g.X, c.Left);
        EXPECT_FLOAT_EQ(r.Y - g.Y, c.Bottom);
    }
}

TEST_F(RowTest, FitWidthFollowsTheRowAndControlHeightStretchesChildren) {
    group->FitWidth = true;
    group->ChildControlHeight = true;
    group->Padding = {10, 30, 20, 20};
    group->Spacing = 5;
    RectTransform& a = Child("A", {100, 50});
    Child("B", {100, 50});
    group->Rebuild();
    EXPECT_FLOAT_EQ(GroupRect().Width, 10 + 100 + 5 + 100 + 30);
    EXPECT_FLOAT_EQ(InGroup(a).Height, 400 - 40);
    // A child added later is in the row as soon as it is rebuilt, without a frame in between.
    Child("C", {300, 50});
    group->Rebuild();
    EXPECT_FLOAT_EQ(GroupRect().Width, 10 + 100 + 5 + 100 + 5 + 300 + 30);
    // The UI system's layout pass keeps the row up to date too.
    a.GetObject().SetActive(false);
    ui.UpdateLayout();
    EXPECT_FLOAT_EQ(GroupRect().Width, 10 + 100 + 5 + 300 + 30);
}

// A 600 × 300 viewport in the middle of the canvas (canvas units; the window shows them at half size) and a
// content three times as wide, its left edge on the viewport's.
class ScrollTest : public UiTest {
protected:
    ScrollTest() : canvas(MakeCanvas()), viewObject(MakeRect(canvas, "View", {0, 0}, {600, 300})) {
        viewObject.AddComponent<Image>();
        viewObject.AddComponent<RectMask>();
        scroll = &viewObject.AddComponent<ScrollRect>();
        SceneObject& c = MakeRect(viewObject, "Content", {0, 0}, {1800, 300});
        content = c.GetComponent<RectTransform>();
        content->AnchorMin = content->AnchorMax = {0, 0.5f};
        content->Pivot = {0, 0.5f};
        scroll->Content = Ref<RectTransform>(content);
        ui.UpdateLayout();
    }
    // The content's left edge in the viewport's space (the viewport's left edge is at -300).
    float ContentLeft() { return scroll->ContentBounds().X; }
    glm::vec2 ViewCentre() { return Screen({540, 960}); }

    SceneObject& canvas;
    SceneObject& viewObject;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionPutsTheContentBetweenItsEnds) {
    struct Case {
        float Set, Read, Left;
    };
    const Case cases[] = {
        {0, 0, -300}, {0.5f, 0.5f, -900}, {1, 1, -1500}, {-0.05f, 0, -300}, {1.5f, 1, -1500}};
    for (const Case& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.Set);
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.Read, 1e-5f) << c.Set;
        EXPECT_NEAR(ContentLeft(), c.Left, 1e-3f) << c.Set;
    }
    // The content's own field says where it went, so the next layout keeps it there.
    scroll->SetHorizontalNormalizedPosition(0.25f);
    ui.UpdateLayout();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(content->AnchoredPosition.x, -300, 1e-3f);
}

TEST_F(ScrollTest, ContentNoWiderThanTheViewStaysAtItsLeftEdge) {
    content->SetSizeDelta({400, 300});
    content->SetAnchoredPosition({50, 0});
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    EXPECT_NEAR(ContentLeft(), -300, 1e-3f);
}

TEST_F(ScrollTest, DragMovesTheContentWithThePointerAndStopsAtTheEnds) {
    std::vector<float> changes;
    scroll->OnValueChanged.Add([&](glm::vec2 p) { changes.push_back(p.x); });
    const glm::vec2 start = ViewCentre();
    Press(start);
    Move(start + glm::vec2(-4, 0));  // under the threshold: nothing moves yet
    EXPECT_NEAR(ContentLeft(), -300, 1e-3f);
    EXPECT_FALSE(scroll->IsDragging());
    Move(start + glm::vec2(-100, 3));  // 200 canvas units to the left; the vertical axis is off
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(ContentLeft(), -500, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 200.0f / 1200.0f, 1e-5f);
    EXPECT_NEAR(scroll->ContentBounds().Y, -150, 1e-3f);
    Move(start + glm::vec2(-2000, 0));  // past the far end
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-5f);
    Move(start + glm::vec2(400, 0));  // past the near end
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0, 1e-5f);
    ReleaseAt(start + glm::vec2(400, 0));
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 0, 1e-5f);
    // A vertical-only view ignores horizontal drags.
    scroll->Horizontal = false;
    scroll->Vertical = true;
    Press(start);
    Move(start + glm::vec2(-100, 0));
    ReleaseAt(start + glm::vec2(-100, 0));
    EXPECT_NEAR(ContentLeft(), -300, 1e-3f);
}

TEST_F(ScrollTest, AButtonInTheContentClicksOnATapButNotAtTheEndOfADrag) {
    int clicks = 0;
    Button& b = MakeButton(content->GetObject(), "Item", {-600, 0}, {200, 200}, &clicks);  // in view
    ui.UpdateLayout();
    const glm::vec2 at = b.GetObject().GetComponent<RectTransform>()->ScreenCenter();
    TapAt(at);
    EXPECT_EQ(clicks, 1);
    Press(at);
    EXPECT_TRUE(b.IsPressed());
    Move(at + glm::vec2(-30, 0));
    EXPECT_FALSE(b.IsPressed());
    ReleaseAt(at + glm::vec2(-30, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(ContentLeft(), -360, 1e-3f);
}

TEST_F(ScrollTest, ATweenDrivesTheNormalisedPosition) {
    tween::TweenManager tweens;
    scroll->SetHorizontalNormalizedPosition(1);
    tweens
        .To<float>([this] { return scroll->HorizontalNormalizedPosition(); },
                   [this](float v) { scroll->SetHorizontalNormalizedPosition(v); }, 0.25f, 0.2f)
        .SetEase(tween::Ease::Linear);
    tweens.Update(0.1f, 0.1f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.625f, 1e-3f);
    tweens.Update(0.15f, 0.15f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(ContentLeft(), -600, 1e-2f);
}

}  // namespace
}  // namespace engine::ui
