/*
 * Each call looks the world up again by its id, so a handle kept after its world is gone reads
 * dead.
 */
#include "engine/ecs/Entity.h"

#include "engine/ecs/World.h"

namespace engine::ecs {

bool Entity::IsAlive() const {
    const World* world = World::Find(WorldId);
    return world && world->IsAlive(*this);
}

World* Entity::GetWorld() const {
    return World::Find(WorldId);
}

void Entity::Destroy() const {
    if (World* world = World::Find(WorldId)) {
        world->Destroy(*this);
    }
}

}  // namespace engine::ecs
