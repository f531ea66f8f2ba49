#pragma once
// The scene's cameras: the rendering camera, the shake source, the menu and level virtual cameras and one
// virtual camera per shovel level.

#include <vector>

#include "engine/camera/Cameras.h"
#include "engine/scene/Object.h"
#include "game/core/SerializableDictionary.h"

namespace engine {
// The rendering camera (engine/render/Render.h); only the files that use it see the whole renderer.
class Camera;
}  // namespace engine

namespace game {

/// Which virtual camera.
enum class CameraType : int { None = 0, Level = 1, Menu = 2 };

/// Virtual cameras by type.
using VirtualCameraByType = SerializableDictionary<CameraType, engine::Ref<engine::camera::VirtualCamera>>;

/// The scene's cameras, set on the scene object that carries SceneData.
struct CameraSceneData {
    /// The rendering camera; its object carries the CameraBrain that shows the live virtual camera.
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::camera::ImpulseSource> ShakeSource;
    VirtualCameraByType Cameras;
    /// Entry n is used at shovel level n.
    std::vector<engine::Ref<engine::camera::VirtualCamera>> ShovelCameras;
};

/// The content name of a camera type ("Menu").
const char* CameraTypeName(CameraType type);

}  // namespace game

namespace engine {

/// The camera table in content: {"keyData": ["Menu", ...], "valueData": ["@Cameras/MenuCamera", ...]}.
/// References resolve only once the whole scene document is built, after a keyed table has already turned
/// its lists into entries; so each camera reference is read straight into its entry of the table.
template <>
struct Codec<game::VirtualCameraByType> {
    static void Read(const Json& v, game::VirtualCameraByType& out, ReadContext& ctx);
    static Json Write(const game::VirtualCameraByType& table);
    static void Remap(game::VirtualCameraByType& table, const RemapTable& remap);
};

}  // namespace engine
