#pragma once
// Lets the joystick stand in for the movement step's tutorial button: every touch on the stick raises that
// button's click, so the player's first touch finishes the step.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace engine::ui {
class Joystick;
}

namespace game {

class ActionButton;

/// Scene component: when its object is created it subscribes the tutorial button's simulated click to the
/// joystick's pointer-down; the subscription ends with the component.
class JoystickToTutorialButton : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Joystick> joystick;
    engine::Ref<ActionButton> tutorialButton;

    JoystickToTutorialButton() = default;
    /// The copy starts without the subscription.
    JoystickToTutorialButton(const JoystickToTutorialButton& other);
    ~JoystickToTutorialButton() override;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _pointerDown;
};

}  // namespace game
