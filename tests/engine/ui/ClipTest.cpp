#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// A 400 × 400 mask in the middle of the canvas (window pixels 170 .. 370 across, 380 .. 580 down), an image
// straddling its right edge, one wholly outside it and one not under it at all.
class ClipTest : public UiTest {
protected:
    ClipTest() : canvas(MakeCanvas()), mask(MakeRect(canvas, "Mask", {0, 0}, {400, 400})) {
        mask.AddComponent<RectMask>();
        straddling = &MakeRect(mask, "Straddling", {200, 0}, {200, 100}).AddComponent<Image>();
        outside = &MakeRect(mask, "Outside", {600, 0}, {100, 100}).AddComponent<Image>();
        free = &MakeRect(canvas, "Free", {0, 700}, {100, 100}).AddComponent<Image>();
    }
    static bool Same(const engine::Rect& a, const engine::Rect& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    }

    SceneObject& canvas;
    SceneObject& mask;
    Image* straddling = nullptr;
    Image* outside = nullptr;
    Image* free = nullptr;
    UiDrawList list;
};

TEST_F(ClipTest, MaskedGraphicsDrawInARunWithTheMasksScissorAndOthersUnclipped) {
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Runs.size(), 2u);
    ASSERT_TRUE(list.Runs[0].Clip.has_value());
    EXPECT_TRUE(Same(*list.Runs[0].Clip, {170, 380, 200, 200}));
    // The straddling image whole (the scissor cuts it); the one outside is skipped.
    EXPECT_EQ(list.Runs[0].VertexCount, 4u);
    EXPECT_FALSE(list.Runs[1].Clip.has_value());
    EXPECT_EQ(list.Runs[1].VertexCount, 4u);
    // Without the mask all three draw, in one run.
    mask.GetComponent<RectMask>()->SetEnabled(false);
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Runs.size(), 1u);
    EXPECT_EQ(list.Runs[0].VertexCount, 12u);
}

TEST_F(ClipTest, NestedMasksClipToTheirOverlap) {
    SceneObject& inner = MakeRect(mask, "Inner", {200, 200}, {400, 400});
    inner.AddComponent<RectMask>();
    MakeRect(inner, "Corner", {0, 0}, {400, 400}).AddComponent<Image>();
    straddling->GetObject().SetActive(false);
    ui.BuildDrawList(list);
    ASSERT_EQ(list.Runs.size(), 2u);
    ASSERT_TRUE(list.Runs[0].Clip.has_value());
    // The inner mask's lower-left quarter lies in the outer one: x 270 .. 370, y 380 .. 480.
    EXPECT_TRUE(Same(*list.Runs[0].Clip, {270, 380, 100, 100}));
}

TEST_F(ClipTest, TapsOutsideTheMaskMissWhatItHides) {
    ui.UpdateLayout();
    // Inside the mask and the straddling image: the image.
    EXPECT_EQ(ui.HitTest(Screen({540 + 150, 960})), &straddling->GetObject());
    // On the straddling image's part outside the mask: nothing.
    EXPECT_EQ(ui.HitTest(Screen({540 + 260, 960})), nullptr);
    EXPECT_TRUE(ui.DrawnAt(Screen({540 + 260, 960})).empty());
    std::string why;
    EXPECT_FALSE(ui.CanTap(outside->GetObject(), &why));
    EXPECT_EQ(why, "outside its mask (scrolled out of view)");
    // The straddling image's centre lies on the mask's edge, inside it.
    EXPECT_TRUE(ui.CanTap(straddling->GetObject(), &why)) << why;
}

}  // namespace
}  // namespace engine::ui
