#pragma once
// The joystick's system: it makes the joystick entity the shovel control reads, keeps its pointer state
// from the stick's touches and copies the stick's direction into it every frame, in a level or not.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/digging/JoystickComponents.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class OneStickControlScreenSystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    void Init() override;
    void Run() override;

private:
    void SetPointerDown(bool down);

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Filter<engine::ecs::Inc<MovementHandledTag>> _handled;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
