/*
 * Handles dynamite requests against a single shovel, whose position serves both the effect and the
 * crater. A request is removed once its blast has been set off; with no live shovel, or one
 * without a scene object, it stays.
 */
#include "game/digging/DynamiteBoosterSystem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "game/data/BoosterData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterShovel.h"
#include "game/digging/DiggableBase.h"
#include "game/digging/DiggingComponents.h"

namespace game {

void DynamiteBoosterSystem::Run() {
    engine::ecs::Entity shovel = FirstShovel(_shovels);
    if (!shovel.IsAlive()) {
        return;
    }
    const ShovelProvider& parts = shovel.Get<ShovelProvider>();
    const engine::SceneObject* object = shovel.Get<GameObjectProvider>().Value.Get();
    for (engine::ecs::Entity request : _requests) {
        if (request.Get<UseBoosterRequest>().Type != BoosterType::Dynamite || !object) {
            continue;
        }
        const BoosterData& booster = *_data->StaticData->BoosterByType.At(BoosterType::Dynamite);
        const glm::vec3 position = object->GetTransform().Position();
        _vfxService->CreateVFX(_data->StaticData->PrefabData.ExplosionVfxPrefab, position,
                               glm::quat(1, 0, 0, 0), nullptr);
        if (parts.Diggable) {
            // Without a diggable the effect, sound and shake still happen; just the crater is
            // missing.
            parts.Diggable->Boom(position, booster.Value);
        }
        _audioService->Play(Sounds::ExplosionSound);
        // Get adds the component to the fresh entity, so the notice does not depend on the booster
        // request's entity.
        _world->NewEntity().Get<ExplosionRequest>();
        _cameraService->Shake();
        request.Del<UseBoosterRequest>();
    }
}

}  // namespace game
