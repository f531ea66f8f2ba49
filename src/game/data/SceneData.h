#pragma once
// References to objects of the game scene that rules need: the object factory, the cameras, the menu
// backdrop and the terrain kit.

#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/data/CameraSceneData.h"

namespace game {

class PrefabFactory;
class CameraEffect;

/// Scene references, set on the scene object in the game scene.
class SceneData : public engine::SceneComponent {
public:
    /// The object factory; a service, set by the entry point when it creates it.
    game::PrefabFactory* PrefabFactory = nullptr;
    game::CameraSceneData CameraSceneData;
    /// The backdrop shown in the menu and hidden while a level runs.
    engine::Ref<engine::Transform> LevelPoint;
    /// The terrain kit's run-time object.
    engine::Ref<engine::SceneObject> TerrainKitRuntime;
    /// The terrain kit's authoring object; not read.
    engine::Ref<engine::SceneObject> TerrainKitMaster;
    /// The scan image effect on the rendering camera.
    engine::Ref<game::CameraEffect> CameraEffect;
    /// The menu camera's follow and look-at target.
    engine::Ref<engine::Transform> MenuPoint;
};

}  // namespace game
