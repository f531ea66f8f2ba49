/*
 * Forwards a press on the joystick to the tutorial button as a simulated click, from Awake until
 * OnDestroy or the component's end.
 */
#include "game/ui/tutorial/JoystickToTutorialButton.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Joystick.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// The subscription is left out because its callback holds the source's this; the copy makes its
// own in Awake.
JoystickToTutorialButton::JoystickToTutorialButton(const JoystickToTutorialButton& other)
    : engine::SceneComponent(other), joystick(other.joystick), tutorialButton(other.tutorialButton) {}

JoystickToTutorialButton::~JoystickToTutorialButton() = default;

void JoystickToTutorialButton::Awake() {
    if (engine::ui::Joystick* stick = joystick.Get()) {
        _pointerDown = stick->OnPointerDown.Subscribe([this] {
            // The button is looked up at each press, so a reference that is empty by then makes
            // the press do nothing.
            if (ActionButton* button = tutorialButton.Get()) {
                button->SimulateClick();
            }
        });
    }
}

void JoystickToTutorialButton::OnDestroy() {
    _pointerDown.Reset();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterJoystickToTutorialButtonTypes() {
    engine::RegisterComponent<JoystickToTutorialButton>("JoystickToTutorialButton")
        .Field("joystick", &JoystickToTutorialButton::joystick)
        .Field("tutorialButton", &JoystickToTutorialButton::tutorialButton);
}

}  // namespace game
