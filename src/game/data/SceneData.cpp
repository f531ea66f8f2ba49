#include "game/data/SceneData.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// The factory, the cameras and the camera effect are set up by their own modules once those exist; the scene
// references that are plain objects and transforms are authored here.
const bool kRegistered = [] {
    engine::RegisterComponent<SceneData>("SceneData")
        .Field("LevelPoint", &SceneData::LevelPoint)
        .Field("TerrainKitRuntime", &SceneData::TerrainKitRuntime)
        .Field("TerrainKitMaster", &SceneData::TerrainKitMaster)
        .Field("MenuPoint", &SceneData::MenuPoint);
    return true;
}();

}  // namespace
}  // namespace game
