#include "game/data/SceneData.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// The cameras and the camera effect are authored once their modules exist; the factory is a service and is
// never authored.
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
