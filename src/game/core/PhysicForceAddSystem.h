#pragma once

#include "engine/ecs/Ecs.h"
#include "game/core/MotionComponents.h"
#include "game/core/Providers.h"

namespace game {

/// Every physics step, after the launch system, adds each queued `AddForce` to its body as a continuous force
/// and removes it. The force's own `ForceMode` is not read.
class PhysicForceAddSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<AddForce, RigidbodyProvider>> _forces;
};

}  // namespace game
