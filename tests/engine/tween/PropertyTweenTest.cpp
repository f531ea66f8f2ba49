/*
 * Drives the colour, alpha and fill tweens by hand on small fake targets and reads the result back
 * after each step. The fixture owns both the manager and the targets, and time moves only when a
 * test calls Step. Linear easing is set wherever a value in mid-tween is checked, so progress
 * equals elapsed time over duration.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

// Stand-ins for the UI image and progress bar: only what the property tweens need.
class FakeImage : public Object {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    // Marks the object dead while its memory stays valid, so a test can still read the colour
    // afterwards.
    void Destroy() { MarkDead(); }

private:
    Color _color{1, 0.5f, 0.25f, 1};
};

class FakeBar : public Object {
public:
    float GetFillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f; }

private:
    float _fill = 0;
};

class PropertyTweenTest : public ::testing::Test {
protected:
    void Step(float seconds) { tweens.Update(seconds, seconds); }
    TweenManager tweens;
    FakeImage image;
    FakeBar bar;
};

// The fade has to read the colour anew on each step and replace only alpha; writing back a colour
// stored at the start would undo the change to green.
TEST_F(PropertyTweenTest, FadeChangesOnlyTheAlpha) {
    tweens.Fade(image, 0, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(image.GetColor(), Color(1, 0.5f, 0.25f, 0.5f));
    image.SetColor({0, 1, 0, image.GetColor().a});  // the colour may change under a fade
    Step(0.5f);
    EXPECT_EQ(image.GetColor(), Color(0, 1, 0, 0));
}

TEST_F(PropertyTweenTest, ColorToChangesEveryChannel) {
    tweens.ColorTo(image, Color(0, 0, 0, 0), 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(image.GetColor(), Color(0.5f, 0.25f, 0.125f, 0.5f));
}

// Half a second of two is a quarter of the way, hence 0.25.
TEST_F(PropertyTweenTest, FillAmountFills) {
    tweens.FillAmount(bar, 1, 2).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 0.25f);
    Step(1.5f);
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 1);
}

// Fade and ColorTo both count for the image, hence 2, and the bar's tween must survive that kill.
TEST_F(PropertyTweenTest, TargetIsTheObjectItself) {
    tweens.Fade(image, 0, 1);
    tweens.ColorTo(image, Color(0, 0, 0), 1);
    tweens.FillAmount(bar, 1, 1);
    EXPECT_EQ(tweens.KillTweensOf(image), 2);
    EXPECT_TRUE(tweens.IsTweening(bar));
    EXPECT_EQ(tweens.CompleteTweensOf(&bar), 1);
    EXPECT_FLOAT_EQ(bar.GetFillAmount(), 1);
}

// A dead target ends the tween at the next update without a write and without OnKill, unlike a
// kill by request.
TEST_F(PropertyTweenTest, DestroyedTargetIsLeftAlone) {
    bool killed = false;
    Tween t = tweens.Fade(image, 0, 1).OnKill([&] { killed = true; });
    Step(0.25f);
    image.Destroy();
    const Color before = image.GetColor();
    Step(0.25f);
    EXPECT_EQ(image.GetColor(), before);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(killed);
}

}  // namespace
}  // namespace engine::tween
