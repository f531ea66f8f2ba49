#pragma once
// The joystick entity: the one-stick control screen's system makes it and copies the on-screen joystick into
// it every frame; the shovel control reads it.

#include <glm/vec2.hpp>

namespace game {

/// The stick's deflection, each axis in [-1, 1], zero at rest.
struct JoystickInput {
    glm::vec2 Direction{0.0f, 0.0f};
};

/// Whether a finger is on the stick.
struct JoystickPointerState {
    bool IsDown = false;
};

/// Marks the entities the joystick drives.
struct MovementHandledTag {};

}  // namespace game
