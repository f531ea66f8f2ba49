#pragma once

#include "engine/ecs/Ecs.h"
#include "game/core/MotionComponents.h"
#include "game/core/Providers.h"

namespace game {

/// Every physics step, turns each `DirectionalLaunchRequest` into an `AddForce` impulse along the request's
/// direction lifted by 2 units, with a random strength in the request's range; the body's motion is zeroed
/// first.
class DirectionalLaunchSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<RigidbodyProvider, DirectionalLaunchRequest>> _requests;
};

}  // namespace game
