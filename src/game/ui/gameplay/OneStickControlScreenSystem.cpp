/*
 * Feeds the stick's state to the entity world along two paths: touches arrive as events and set
 * the pointer flag at once, while the direction is polled on each Run. Init has to come first,
 * since it makes the tagged entity that both paths find through _handled.
 */
#include "game/ui/gameplay/OneStickControlScreenSystem.h"

#include "game/ui/gameplay/OneStickControlScreen.h"

namespace game {

void OneStickControlScreenSystem::Init() {
    engine::ecs::Entity joystick = _world->NewEntity();
    joystick.Get<JoystickInput>().Direction = glm::vec2(0.0f);
    joystick.Get<JoystickPointerState>().IsDown = false;
    // Called only to put the tag on the entity.
    joystick.Get<MovementHandledTag>();

    OneStickControlScreen& screen = *_gameUI->OneStickControlScreen;
    _subscriptions.push_back(screen.JoystickPointerDown.Subscribe([this] { SetPointerDown(true); }));
    _subscriptions.push_back(screen.JoystickPointerUp.Subscribe([this] { SetPointerDown(false); }));
}

void OneStickControlScreenSystem::Run() {
    const glm::vec2 direction = _gameUI->OneStickControlScreen->Direction();
    for (engine::ecs::Entity entity : _handled) {
        entity.Get<JoystickInput>().Direction = direction;
    }
}

void OneStickControlScreenSystem::SetPointerDown(bool down) {
    engine::ecs::Entity first = _handled.First();
    // Without a tagged entity the touch is dropped.
    if (first.IsAlive()) {
        first.Get<JoystickPointerState>().IsDown = down;
    }
}

}  // namespace game
