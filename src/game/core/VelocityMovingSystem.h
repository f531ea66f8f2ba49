#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/MotionComponents.h"

namespace game {

/// Every physics step, speeds each `VelocityMoving` body up toward its target (the target's position plus
/// the offset); on arrival stops the body, removes the request and adds `MovingCompleteEvent`. Reads the step
/// time from the engine clock injected into its group.
class VelocityMovingSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<VelocityMoving>> _moving;
    engine::ecs::Inject<engine::Clock> _clock;
};

}  // namespace game
