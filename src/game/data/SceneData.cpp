#include "game/data/SceneData.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// The camera effect is authored once the scanner exists; the factory is a service and is never authored.

}  // namespace

/// Registers the authored types of this file with the reflection registry.
void RegisterSceneDataTypes() {
    engine::RegisterComponent<SceneData>("SceneData")
        .Field("CameraSceneData", &SceneData::CameraSceneData)
        .Field("LevelPoint", &SceneData::LevelPoint)
        .Field("TerrainKitRuntime", &SceneData::TerrainKitRuntime)
        .Field("TerrainKitMaster", &SceneData::TerrainKitMaster)
        .Field("MenuPoint", &SceneData::MenuPoint);
}

}  // namespace game
