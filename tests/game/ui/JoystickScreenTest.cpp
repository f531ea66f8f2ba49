/*
 * Checks the joystick screen by driving its stick directly, without the rest of the game. The
 * fixture shows the screen and runs one frame before each test, then the tests hold, press or
 * release the stick and read back the screen's direction, its two pointer events and the place of
 * the ring.
 */
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/ui/GameplayTestScene.h"
#include "game/ui/gameplay/OneStickControlScreen.h"

namespace game {
namespace {

class JoystickScreenTest : public testing::GameplayTestScene {
protected:
    JoystickScreenTest() : screen(MakeScreen<OneStickControlScreen>("joystick")) {
        screen.SetShowState(true);
        Frames(1);
    }
    engine::ui::Joystick& Stick() { return *screen.floatingJoystick; }

    OneStickControlScreen& screen;
};

TEST_F(JoystickScreenTest, DirectionFollowsTheStick) {
    EXPECT_EQ(screen.Direction(), glm::vec2(0.0f));
    Stick().Hold({1, 0});
    EXPECT_EQ(screen.Direction(), Stick().Direction());
    EXPECT_GT(screen.Direction().x, 0.5f);
    Stick().Release();
    EXPECT_EQ(screen.Direction(), glm::vec2(0.0f));
}

// No frame runs between the calls and the checks, so both events have to be raised within the
// press and the release themselves.
TEST_F(JoystickScreenTest, PointerEventsArePassedOn) {
    int down = 0, up = 0;
    screen.JoystickPointerDown.Add([&] { ++down; });
    screen.JoystickPointerUp.Add([&] { ++up; });
    Stick().PointerPress({100, 500});
    EXPECT_EQ(down, 1);
    EXPECT_EQ(up, 0);
    Stick().PointerRelease();
    EXPECT_EQ(up, 1);
}

TEST_F(JoystickScreenTest, ReleaseMovesTheRingToTheResetPointEvenWithoutListeners) {
    // A reset point away from the ring's authored place, so the move is ours and not the stick's own.
    screen.resetTransform->SetAnchoredPosition({-150, 420});
    Frames(1);
    const glm::vec3 reset = screen.resetTransform->GetTransform().Position();
    Stick().PointerPress({400, 300});
    const glm::vec3 pressed = screen.joystickBackground->GetTransform().Position();
    // Shows that the press really carried the ring away; otherwise the checks after the release
    // would pass for a ring that never moved.
    EXPECT_GT(glm::distance(pressed, reset), 50.0f);
    Stick().PointerRelease();
    const glm::vec3 released = screen.joystickBackground->GetTransform().Position();
    EXPECT_NEAR(released.x, reset.x, 0.5f);
    EXPECT_NEAR(released.y, reset.y, 0.5f);
}

TEST_F(JoystickScreenTest, RingRestsLowInTheMiddle) {
    const glm::vec2 window = engine->GetInput().WindowSize();
    const glm::vec3 ring = screen.joystickBackground->GetTransform().Position();
    EXPECT_NEAR(ring.x, window.x * 0.5f, 1.0f);
    // Height is counted from the bottom here, so a window 960 high would want the ring between 192
    // and 384.
    EXPECT_GT(ring.y, window.y * 0.2f);
    EXPECT_LT(ring.y, window.y * 0.4f);
}

}  // namespace
}  // namespace game
