/*
 * Spawns the object of each active, unused spawn point and links it back to its point through
 * SpawnData.
 */
#include "game/flow/SpawnPointSystem.h"

#include "engine/scene/SceneObject.h"

namespace game {

void SpawnPointSystem::Run() {
    for (engine::ecs::Entity point : _points) {
        const engine::Ref<engine::Transform>& at = point.Get<SpawnPointProvider>().Value;
        if (!at || !at->GetObject().ActiveInHierarchy()) {
            continue;
        }
        const SpawnPointDataProvider& what = point.Get<SpawnPointDataProvider>();
        engine::ecs::Entity spawned =
            _prefabFactory->Spawn(*what.Prefab, at->Position(), at->Rotation(), at.Get(), true);
        SpawnData& data = spawned.Get<SpawnData>();
        data.Id = what.Id;
        data.SpawnEntity = point;
        data.Point = at;
        // Takes the point out of the filter, which is what limits it to one spawn; skipped points
        // stay in.
        point.Get<WorkedOutMarker>();
    }
}

}  // namespace game
