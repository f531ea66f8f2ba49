#pragma once
// Steers the player's shovel from the joystick, once per physics step: the stick's direction (not how far it
// is pushed) sets where it goes, an acceleration factor ramps its speed up while the stick is held and down
// when it is let go, the movement arrow shows the way, and a probe two units ahead stops it at the edge of
// the diggable ground. Its vertical motion is left to physics.

#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/JoystickComponents.h"
#include "game/flow/LevelComponents.h"

namespace game {

class PlayerShovelControllerSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, DrivingByPlayerMarker, RigidbodyProvider>> _shovels;
    engine::ecs::Filter<engine::ecs::Inc<MovementHandledTag>> _joysticks;
};

}  // namespace game
