#pragma once
// The scene's cameras: the rendering camera, the shake source, the menu and level virtual cameras and one
// virtual camera per shovel level.

#include <vector>

#include "engine/scene/Object.h"
#include "game/core/SerializableDictionary.h"

namespace engine {
// Brought by the camera module (rendering camera, virtual cameras, impulse sources).
class Camera;
class VirtualCamera;
class ImpulseSource;
}  // namespace engine

namespace game {

/// Which virtual camera.
enum class CameraType : int { None = 0, Level = 1, Menu = 2 };

/// Virtual cameras by type.
using VirtualCameraByType = SerializableDictionary<CameraType, engine::Ref<engine::VirtualCamera>>;

/// The scene's cameras, set on the scene object that carries SceneData.
struct CameraSceneData {
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::ImpulseSource> ShakeSource;
    VirtualCameraByType Cameras;
    /// Entry n is used at shovel level n.
    std::vector<engine::Ref<engine::VirtualCamera>> ShovelCameras;
};

}  // namespace game
