/*
 * Checks the slider and the joystick by feeding simulated pointer and key input through the shared
 * UI fixture and by calling the controls directly. Each fixture builds a small canvas, hooks the
 * control's events to counters or a list, and the tests compare the control's value with what the
 * events reported. Positions are given in canvas units and turned into window pixels by Screen;
 * one pixel is two canvas units, and y points up on the canvas but down in the window.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiTest;

// Values run from 0 to 10 along a track 400 units wide, so 40 units of travel change the value by
// 1.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        SceneObject& canvas = MakeCanvas();
        SceneObject& o = MakeRect(canvas, "Slider", {0, 0}, {400, 40});  // canvas x 340..740
        o.AddComponent<Image>();
        slider = &o.AddComponent<Slider>();
        slider->MaxValue = 10;
        SceneObject& fill = MakeRect(o, "Fill", {0, 0}, {0, 0});
        // Both anchors start at x 0 and the size is zero, so the fill's width is exactly the span
        // between its anchors. The slider shows its value by moving those anchors.
        fill.GetComponent<RectTransform>()->SetAnchors({0, 0}, {0, 1});
        slider->FillRect = fill.GetComponent<RectTransform>();
        slider->OnValueChanged.Add([this](float v) {
            events.push_back(v);
            // Reads the slider back from within the handler, to prove that the new value is stored
            // before listeners run.
            seenInside = slider->GetValue();
        });
    }
    Slider* slider = nullptr;
    std::vector<float> events;
    // Starts outside the 0..10 range, so it cannot pass for a value that the handler has seen.
    float seenInside = -1;
};

// One row of the table: the value before the call, the value asked for, the value that must result
// and whether an event is due.
struct SetValueCase {
    const char* Name;
    float Start, Set, Expected;
    bool Raises;
};

class SetValueTable : public SliderTest, public ::testing::WithParamInterface<SetValueCase> {};

TEST_P(SetValueTable, ClampsAndRaisesOnlyOnChangeInsideTheCall) {
    const SetValueCase& c = GetParam();
    // The start value is set quietly, so whatever lands in events afterwards comes from SetValue.
    slider->SetValueWithoutNotify(c.Start);
    ASSERT_TRUE(events.empty()) << "SetValueWithoutNotify stays quiet";
    slider->SetValue(c.Set);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.Expected);
    if (c.Raises) {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FLOAT_EQ(events[0], c.Expected);
        EXPECT_FLOAT_EQ(seenInside, c.Expected) << "the value is set before the event";
    } else {
        EXPECT_TRUE(events.empty());
    }
}

// Whether the value changed is judged after clamping. From 2, asking for 20 gives 10 and one event
// carrying 10; from 10, asking for 15 gives 10 again and no event. NaN is ignored and leaves 3 in
// place.
INSTANTIATE_TEST_SUITE_P(Cases, SetValueTable,
                         ::testing::Values(SetValueCase{"Changes", 2, 5, 5, true},
                                           SetValueCase{"SameValue", 5, 5, 5, false},
                                           SetValueCase{"ClampedHigh", 2, 20, 10, true},
                                           SetValueCase{"ClampedLow", 2, -3, 0, true},
                                           SetValueCase{"ClampedToTheSameValue", 10, 15, 10, false},
                                           SetValueCase{"NotANumber", 3, std::nanf(""), 3, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The track starts at x 340, so 440 is (440 - 340) / 400 = 0.25 of the way, or 2.5, and 640 is
// 0.75, or 7.5. The second point's y of 990 lies above the track, which ends at 980, yet the drag
// goes on.
TEST_F(SliderTest, DragSetsTheValueAlongTheTrackAndMovesTheFill) {
    Press(Screen({440, 960}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.5f);
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.x, 0.25f);
    Move(Screen({640, 990}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.5f) << "a drag may leave the track sideways";
    Move(Screen({1000, 960}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 10.0f) << "clamped at the end";
    ReleaseAt(Screen({1000, 960}));
    // A move with the button up, back to where the drag began. It would give 2.5 again if the
    // slider were still following the pointer.
    Step([&] { input.InjectPointer(Screen({440, 960}), false); });
    EXPECT_FLOAT_EQ(slider->GetValue(), 10.0f) << "moves after the release do nothing";
    // One event per change of value: neither the release nor the move after it adds another.
    EXPECT_EQ(events, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

// Measured from the right, x 440 is 1 - 0.25 = 0.75 of the track, hence 7.5, and the fill begins
// at anchor 0.25. The second tap, at 640, would give 2.5 if the disabled slider accepted it.
TEST_F(SliderTest, ReversedDirectionAndNonInteractable) {
    slider->Direction = SliderDirection::RightToLeft;
    TapAt(Screen({440, 960}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.5f);
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMin.x, 0.25f) << "the fill grows from the right";
    slider->Interactable = false;
    TapAt(Screen({640, 960}));
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.5f);
}

// The touch area is the lower half of the canvas. The visible stick is a background with a handle
// inside it, both children of that area.
class JoystickTest : public UiTest {
protected:
    JoystickTest() {
        SceneObject& canvas = MakeCanvas();
        SceneObject& area = MakeRect(canvas, "Stick", {0, 0}, {0, 0});
        area.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0.5f});
        stick = &area.AddComponent<Joystick>();
        SceneObject& back = MakeRect(area, "Background", {0, 0}, {200, 200});  // radius 100 canvas units
        back.AddComponent<Image>();
        SceneObject& knob = MakeRect(back, "Handle", {0, 0}, {80, 80});
        knob.AddComponent<Image>();
        stick->Background = back.GetComponent<RectTransform>();
        stick->Handle = knob.GetComponent<RectTransform>();
        stick->OnPointerDown.Add([this] { ++downs; });
        stick->OnPointerUp.Add([this] { ++ups; });
        scene.RunUpdate();  // Start hides the background
    }
    // The scene goes after this fixture's counters: a stick still held then lets go without telling them.
    ~JoystickTest() override {
        stick->OnPointerDown.Clear();
        stick->OnPointerUp.Clear();
    }
    // The handle's distance from the background's centre in window pixels, so the radius of 100
    // canvas units reads as 50 here.
    glm::vec2 HandleOffset() const {
        return glm::vec2(stick->Handle->WorldCenter() - stick->Background->WorldCenter());
    }
    Joystick* stick = nullptr;
    int downs = 0, ups = 0;
};

TEST_F(JoystickTest, AppearsAtTheTouchAndFollowsTheFingerWithinItsRadius) {
    EXPECT_FALSE(stick->Background->GetObject().ActiveSelf()) << "hidden at rest";
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    glm::vec2 touch = Screen({300, 500});
    Press(touch);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(stick->Background->GetObject().ActiveSelf());
    glm::vec3 at = stick->Background->WorldCenter();
    EXPECT_NEAR(at.x, 150.0f, 0.01f);
    EXPECT_NEAR(at.y, 250.0f, 0.01f);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "zero where the finger went down";

    Move(touch + glm::vec2(25, 0));  // 50 canvas units right: half the radius
    EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Direction().y, 0.0f, 1e-4f);
    EXPECT_NEAR(HandleOffset().x, 25.0f, 0.01f);

    // 300 pixels are 600 canvas units, six times the radius, so the direction is cut to length 1.
    // Moving up on the screen lowers the pixel y but must give a positive direction y.
    Move(touch + glm::vec2(0, -300));  // far up (y down on screen)
    glm::vec2 d = stick->Direction();
    EXPECT_NEAR(d.x, 0.0f, 1e-4f);
    EXPECT_NEAR(d.y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(HandleOffset()), 50.0f, 0.01f) << "the handle stops at the edge";

    // This point is left of the window and outside the touch area. The hold goes on regardless,
    // because what counts is where the touch began.
    Move(touch + glm::vec2(-400, 400));
    d = stick->Direction();
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
    EXPECT_GE(d.x, -1.0f);
    EXPECT_LE(d.y, 0.0f);

    ReleaseAt(touch);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->Background->GetObject().ActiveSelf());
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, TouchesOutsideTheAreaAreNotItsAndTheDeadZoneReadsZero) {
    Press(Screen({540, 1500}));  // upper half: outside the area
    EXPECT_EQ(downs, 0);
    ReleaseAt(Screen({540, 1500}));
    stick->DeadZone = 0.2f;
    Press(Screen({540, 400}));
    Move(Screen({550, 400}));  // 0.1 of the radius
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    // 60 units of 100 read as 0.6. The dead zone cuts off small offsets but does not rescale the
    // rest, which would give (0.6 - 0.2) / 0.8 = 0.5.
    Move(Screen({600, 400}));
    EXPECT_NEAR(stick->Direction().x, 0.6f, 1e-4f);
}

// Held keys add up to one direction: up and right make (1, 1), scaled to about (0.707, 0.707). The
// down event comes with the first key and the up event with the last one released, so ups stays 0
// while Right is still held.
TEST_F(JoystickTest, KeysDriveItWithOnePressForAllKeys) {
    auto key = [this](Key k, bool down) { Step([&] { input.InjectKey(k, down); }); };
    key(Key::W, true);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 1));
    key(Key::Right, true);
    EXPECT_EQ(downs, 1) << "a second key is the same hold";
    EXPECT_NEAR(stick->Direction().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick->Direction().y, std::sqrt(0.5f), 1e-5f);
    key(Key::W, false);
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));
    EXPECT_EQ(ups, 0);
    key(Key::Right, false);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    key(Key::A, true);
    key(Key::D, true);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "opposite keys cancel";
}

// A hold longer than the float range's square root used to overflow the length and read as (0, 0) or NaN.
TEST_F(JoystickTest, AHugeHoldKeepsItsHeadingAndOneThatIsNotFiniteReadsAsRest) {
    const float most = std::numeric_limits<float>::max();
    stick->Hold({most, -most});
    EXPECT_NEAR(stick->Direction().x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(stick->Direction().y, -std::sqrt(0.5f), 1e-6f);
    stick->Hold({1e30f, 0});
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));
    // Hold accepts a value that is not finite, and the stick then reads zero in place of the
    // earlier (1, 0). The previous direction is not kept.
    stick->Hold({std::numeric_limits<float>::quiet_NaN(), 1});
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    stick->Hold({std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, ScriptedHoldLastsUntilRelease) {
    stick->Hold({3, 0});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0)) << "clamped to length 1";
    // A step without any pointer or key input must not end a hold that was set from code.
    Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));
    // A second Hold changes the direction of the running one and raises no new down event. Its
    // length of 0.5 is inside the unit disc, so it is not scaled.
    stick->Hold({0, -0.5f});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, -0.5f));
    stick->Release();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine::ui
