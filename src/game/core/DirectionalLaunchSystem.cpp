/*
 * Turns each launch request into an impulse of random strength, after resetting the body's
 * velocity, and then removes the request so it launches once.
 */
#include "game/core/DirectionalLaunchSystem.h"

#include "game/core/Random.h"
#include "game/core/Utility.h"

namespace game {

void DirectionalLaunchSystem::Run() {
    for (engine::ecs::Entity entity : _requests) {
        const DirectionalLaunchRequest request = entity.Get<DirectionalLaunchRequest>();
        Utility::ResetRigibodyVelocity(*entity.Get<RigidbodyProvider>().Value);
        float strength = Random::Range(request.Force.x, request.Force.y);
        AddForce& force = entity.Get<AddForce>();
        // The lift scales too: direction (1, 0, 0) at strength 3 gives (3, 6, 0).
        force.Direction = (request.Direction + glm::vec3(0.0f, 2.0f, 0.0f)) * strength;
        force.ForceMode = engine::ForceMode::Impulse;
        entity.Del<DirectionalLaunchRequest>();
    }
}

}  // namespace game
