/*
 * Drains the queued pushes, deleting each request once applied so that it acts in one step only.
 */
#include "game/core/PhysicForceAddSystem.h"

namespace game {

void PhysicForceAddSystem::Run() {
    for (engine::ecs::Entity entity : _forces) {
        entity.Get<RigidbodyProvider>().Value->AddForce(entity.Get<AddForce>().Direction,
                                                        engine::ForceMode::Force);
        entity.Del<AddForce>();
    }
}

}  // namespace game
