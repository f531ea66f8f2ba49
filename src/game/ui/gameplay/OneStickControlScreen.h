#pragma once
// The on-screen stick that steers the shovel: a full-screen touch area with a floating joystick that rests
// low in the middle of the screen.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Joystick;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The joystick screen.
class OneStickControlScreen : public BaseScreen {
public:
    engine::Ref<engine::ui::Joystick> floatingJoystick;
    /// The stick's ring; it goes back to the reset point when the finger lifts.
    engine::Ref<engine::ui::RectTransform> joystickBackground;
    engine::Ref<engine::ui::RectTransform> resetTransform;

    engine::Event<> JoystickPointerDown;
    engine::Event<> JoystickPointerUp;

    OneStickControlScreen() = default;
    /// The copy starts without its subscriptions to the joystick.
    OneStickControlScreen(const OneStickControlScreen& other);
    ~OneStickControlScreen() override;

    void ManualStart() override;
    void OnDestroy() override;

    /// The stick's deflection now, each axis in [-1, 1], zero at rest (and without a joystick).
    glm::vec2 Direction() const;

    /// What the joystick's pointer-down calls.
    void OnPointerDown();
    /// What the joystick's pointer-up calls: tells the listeners, then puts the ring back.
    void OnPointerUp();

private:
    void Unsubscribe();

    engine::EventHandle _downHandle = 0;
    engine::EventHandle _upHandle = 0;
};

}  // namespace game
