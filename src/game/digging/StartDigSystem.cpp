#include "game/digging/StartDigSystem.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/data/ShovelData.h"

namespace game {

void StartDigSystem::Run() {
    for (engine::ecs::Entity shovel : _shovels) {
        const auto* object = shovel.TryGet<GameObjectProvider>();
        const auto* config = shovel.TryGet<ShovelDataComponent>();
        if (!object || !object->Value || !config || !config->Value) {
            continue;
        }
        const glm::vec3 position = object->Value->GetTransform().Position();
        ShovelLastDigPosition& last = shovel.Get<ShovelLastDigPosition>();
        // Travel is measured over the ground: a shovel that sinks into the pit it dug has not gone anywhere,
        // and must not dig itself ever deeper while it stands.
        const glm::vec2 travelled(position.x - last.Value.x, position.z - last.Value.z);
        if (glm::length(travelled) < config->Value->DigInterval) {
            continue;
        }
        if (const auto* animator = shovel.TryGet<AnimatorProvider>(); animator && animator->Value) {
            animator->Value->SetTrigger("IsDig");
        }
        last.Value = position;
        shovel.Get<InDigState>();
    }
}

}  // namespace game
