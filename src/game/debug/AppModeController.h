#pragma once
// Lays the scene out for the build mode when it is created: the development overlay in Debug, the shipped
// objects in Release, the clean recording layout (hidden hints, wider cameras) in Creative.

#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "game/debug/AppMode.h"

namespace engine::ui {
class Image;
}

namespace game {

class SharedData;

/// Switches groups of scene objects, hint images and the cameras' field of view by build mode. All fields are
/// authored; `AppMode` defaults to the build's own mode when the scene leaves it out.
class AppModeController : public engine::SceneComponent {
public:
    game::AppMode AppMode = BuildMode::BuildAppMode();
    engine::Ref<SharedData> Data;
    /// Added to every wide camera's field of view in Creative.
    float CreativeCameraChangeValue = 0;
    std::vector<engine::Ref<engine::camera::VirtualCamera>> Cameras;
    /// The normal field of view of each camera, same order and length as Cameras.
    std::vector<float> NormalFOV;
    /// On only in Release.
    std::vector<engine::Ref<engine::SceneObject>> ForRelease;
    /// On only in Creative.
    std::vector<engine::Ref<engine::SceneObject>> ForRecording;
    /// Faded out in Creative.
    std::vector<engine::Ref<engine::ui::Image>> ForRecordingImages;
    /// On only in Debug.
    std::vector<engine::Ref<engine::SceneObject>> ForDebug;

    /// Applies the mode (SPADEWORK_APP_MODE, when set, wins over the authored one).
    void Awake() override;
    /// Applies one mode to the scene.
    void Apply(game::AppMode mode);
    /// Copies every camera's current field of view into NormalFOV (fills the list while laying out a scene).
    void GetNormalFOV();
};

}  // namespace game
