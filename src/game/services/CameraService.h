#pragma once
// The game's view: switches between the menu camera, the level camera and the camera of each shovel level
// of the scene's CameraSceneData, and shakes the view. The rendering camera's brain blends from the camera
// that was shown to the one made live.

#include <memory>

#include "engine/camera/Cameras.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "game/data/CameraSceneData.h"

namespace engine {
class Camera;
class ModuleHost;
}  // namespace engine

namespace game {

class ICoroutineRunner;

/// Makes one virtual camera of the scene live at a time and shakes the view. A plain service, created once by
/// the entry point and injected into the systems that declare it.
class CameraService {
public:
    CameraService(CameraSceneData& cameraSceneData, ICoroutineRunner& coroutineRunner);
    ~CameraService();
    CameraService(const CameraService&) = delete;
    CameraService& operator=(const CameraService&) = delete;

    /// Makes the camera of `type` the only live one, following `follow` and looking at `lookAt`; with `warp`
    /// it lands on its follow target at once instead of gliding there.
    void SetCamera(CameraType type, engine::Ref<engine::Transform> follow,
                   engine::Ref<engine::Transform> lookAt, bool warp);
    /// Makes the camera of shovel level `index` the only live one; the current type becomes Level.
    void SetShovelCamera(int index, engine::Ref<engine::Transform> follow,
                         engine::Ref<engine::Transform> lookAt, bool warp);
    /// SetCamera with warp once `seconds` of game time have passed.
    void SetCameraAtTime(CameraType type, engine::Ref<engine::Transform> follow,
                         engine::Ref<engine::Transform> lookAt, float seconds);
    /// One shake along the rendering camera's forward direction, as authored on the shake source.
    void Shake();

    /// The rendering camera, or null.
    engine::Camera* GetCamera() const;
    CameraType GetCurrentCameraType() const { return _currentCameraType; }
    /// The camera of the current type (during a level the Level camera, not the live shovel camera), or null.
    engine::camera::VirtualCamera* GetCurrentVC() const;
    engine::Transform* GetCurrentFollowTarget() const { return _currentFollowTarget.Get(); }
    engine::Transform* GetCurrentLookAtTarget() const { return _currentLookAtTarget.Get(); }

    /// The state for the automation query "get camera": the brain's view and blend as the camera module
    /// describes them, plus the current type, the camera last made live with its position and targets, and
    /// every live virtual camera of the scene data.
    engine::Json Describe() const;

private:
    engine::camera::VirtualCamera& Activate(engine::camera::VirtualCamera* camera,
                                            const engine::Ref<engine::Transform>& follow,
                                            const engine::Ref<engine::Transform>& lookAt, bool warp);
    void Deactivate(const engine::Ref<engine::camera::VirtualCamera>& camera,
                    const engine::camera::VirtualCamera& keep);

    CameraSceneData& _cameraSceneData;
    ICoroutineRunner& _coroutineRunner;
    CameraType _currentCameraType = CameraType::None;
    engine::Ref<engine::Transform> _currentFollowTarget;
    engine::Ref<engine::Transform> _currentLookAtTarget;
    engine::Ref<engine::camera::VirtualCamera> _liveCamera;
    // Delayed switches hold it weakly and do nothing once the service is gone.
    std::shared_ptr<engine::LifeToken> _life = std::make_shared<engine::LifeToken>();
};

/// Registers the game's automation query "get camera" on the engine, in place of the camera module's own
/// (which it answers with until the game has started).
void RegisterCameraQuery(engine::ModuleHost& engine);

}  // namespace game
