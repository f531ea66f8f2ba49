#include "game/data/SceneData.h"

#include "engine/scene/Reflection.h"
#include "game/digging/CameraEffect.h"

namespace game {

/// Registers the authored types of this file with the reflection registry. The factory is a service and is
/// never authored.
void RegisterSceneDataTypes() {
    engine::RegisterComponent<SceneData>("SceneData")
        .Field("CameraSceneData", &SceneData::CameraSceneData)
        .Field("LevelPoint", &SceneData::LevelPoint)
        .Field("TerrainKitRuntime", &SceneData::TerrainKitRuntime)
        .Field("TerrainKitMaster", &SceneData::TerrainKitMaster)
        .Field("CameraEffect", &SceneData::CameraEffect)
        .Field("MenuPoint", &SceneData::MenuPoint);
}

}  // namespace game
