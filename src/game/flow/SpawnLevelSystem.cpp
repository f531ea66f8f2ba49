/*
 * Turns spawn and restart requests into a built level through one shared routine, which takes its
 * index from PlayerData. A restart therefore only puts the remembered index back before building.
 */
#include "game/flow/SpawnLevelSystem.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "game/core/Providers.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/flow/LevelComponents.h"

namespace game {

void SpawnLevelSystem::Run() {
    for (engine::ecs::Entity request : _spawns) {
        BuildLevel();
        request.Del<SpawnLevelRequest>();
    }
    for (engine::ecs::Entity request : _restarts) {
        _data->PlayerData->LevelIdx = _data->RuntimeData->LastLevelIdx;
        BuildLevel();
        request.Del<RestartLevelRequest>();
    }
}

void SpawnLevelSystem::BuildLevel() {
    PlayerData& player = *_data->PlayerData;
    const StaticData& statics = *_data->StaticData;
    // Remembered before the pin below replaces it: with index 5 and a pin of 2, level 2 is built
    // but 5 is kept, and a restart goes through 5 to 2 again.
    _data->RuntimeData->LastLevelIdx = player.LevelIdx;
    // A development setting that pins one level.
    if (statics.AlwaysLoadWorldId != -1) {
        player.LevelIdx = statics.AlwaysLoadWorldId;
    }
    const LevelData& level = statics.LevelAt(player.LevelIdx);
    engine::ecs::Entity entity =
        _prefabFactory->Spawn(*level.Prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr, true);
    entity.Get<CurrentLevelTag>();
    if (auto* object = entity.TryGet<GameObjectProvider>(); object && object->Value) {
        // Must be set before items and the shovel are spawned, as they name no parent.
        _prefabFactory->SetDefaultParent(&object->Value->GetTransform());
    }
    _debugService->Log(fmt::format("Create level with idx: {}, max lvl: {}", player.LevelIdx,
                                   static_cast<int>(statics.Levels.size()) - 1));
}

}  // namespace game
