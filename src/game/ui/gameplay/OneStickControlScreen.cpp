/*
 * Passes the joystick's touches on as the screen's own events and offers its deflection as a
 * direction to poll. ManualStart hooks both handlers to the joystick, and the handles it keeps let
 * Unsubscribe take them off again on a restart or in OnDestroy.
 */
#include "game/ui/gameplay/OneStickControlScreen.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"

namespace game {

// Copied handles would name the other screen's callbacks, and Unsubscribe on the copy could then
// remove them. Both handles therefore start at 0, and the two events start without listeners.
OneStickControlScreen::OneStickControlScreen(const OneStickControlScreen& other)
    : BaseScreen(other),
      floatingJoystick(other.floatingJoystick),
      joystickBackground(other.joystickBackground),
      resetTransform(other.resetTransform) {}

OneStickControlScreen::~OneStickControlScreen() = default;

void OneStickControlScreen::ManualStart() {
    // Removes the callbacks of an earlier start, so a second ManualStart does not make one touch
    // fire twice.
    Unsubscribe();
    if (engine::ui::Joystick* joystick = floatingJoystick.Get()) {
        _downHandle = joystick->OnPointerDown.Add([this] { OnPointerDown(); });
        _upHandle = joystick->OnPointerUp.Add([this] { OnPointerUp(); });
    }
}

void OneStickControlScreen::OnDestroy() {
    Unsubscribe();
    BaseScreen::OnDestroy();
}

void OneStickControlScreen::Unsubscribe() {
    if (engine::ui::Joystick* joystick = floatingJoystick.Get()) {
        joystick->OnPointerDown.Remove(_downHandle);
        joystick->OnPointerUp.Remove(_upHandle);
    }
    // Zero marks "not subscribed", so a later call does not pass a stale handle.
    _downHandle = 0;
    _upHandle = 0;
}

glm::vec2 OneStickControlScreen::Direction() const {
    const engine::ui::Joystick* joystick = floatingJoystick.Get();
    return joystick ? joystick->Direction() : glm::vec2(0.0f);
}

void OneStickControlScreen::OnPointerDown() {
    JoystickPointerDown.Invoke();
}

void OneStickControlScreen::OnPointerUp() {
    JoystickPointerUp.Invoke();
    // Both references have to be set; otherwise the ring stays where it is.
    if (joystickBackground && resetTransform) {
        joystickBackground->GetTransform().SetPosition(resetTransform->GetTransform().Position());
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterOneStickControlScreenTypes() {
    engine::RegisterComponent<OneStickControlScreen>("OneStickControlScreen")
        .Base<BaseScreen>()
        .Field("floatingJoystick", &OneStickControlScreen::floatingJoystick)
        .Field("joystickBackground", &OneStickControlScreen::joystickBackground)
        .Field("resetTransform", &OneStickControlScreen::resetTransform);
}

}  // namespace game
