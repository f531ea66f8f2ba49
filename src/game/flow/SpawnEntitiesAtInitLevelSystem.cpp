/*
 * Populates each level entity that is current but not yet marked as set up. It has to run after
 * the level is spawned, since the points and item groups are read from the level's LevelProvider.
 */
#include "game/flow/SpawnEntitiesAtInitLevelSystem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "game/data/ShovelData.h"
#include "game/data/StaticData.h"

namespace game {

void SpawnEntitiesAtInitLevelSystem::Run() {
    const glm::quat identity(1, 0, 0, 0);
    for (engine::ecs::Entity entity : _levels) {
        const LevelProvider& level = entity.Get<LevelProvider>();
        for (const SpawnStruct& group : level.SpawnStructs) {
            // A group lacking its parent or its item is skipped without stopping the others.
            if (!group.ParentTransform || !group.ItemData) {
                continue;
            }
            // Each direct child of the parent is one burial place: three children give three
            // items, all unrotated whatever the child's rotation.
            for (engine::Transform* point : group.ParentTransform->Children()) {
                engine::ecs::Entity item = _prefabFactory->Spawn(*group.ItemData->Prefab, point->Position(),
                                                                 identity, nullptr, true);
                item.Get<ItemDataComponent>().Value = group.ItemData;
            }
        }
        engine::ecs::Entity shovel = _prefabFactory->Spawn(*_data->StaticData->ShovelData->Prefab,
                                                           glm::vec3(0.0f), identity, nullptr, true);
        shovel.Get<DrivingByPlayerMarker>();
        if (auto* object = shovel.TryGet<GameObjectProvider>(); object && object->Value) {
            // One transform serves as both camera targets.
            engine::Ref<engine::Transform> target(&object->Value->GetTransform());
            _cameraService->SetShovelCamera(0, target, target, false);
        }
    }
}

}  // namespace game
