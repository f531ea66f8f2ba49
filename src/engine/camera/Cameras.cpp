/*
 * Forwards the frame step, the automation query and target jumps from a Scene to its
 * CameraRegistry, which is looked up afresh on each call. A scene without that service is
 * accepted: stepping and warping do nothing, and the description comes back with null entries.
 */
#include "engine/camera/Cameras.h"

namespace engine::camera {

void AdvanceCameras(Scene& scene, float scaledDelta, float unscaledDelta) {
    CameraRegistry* registry = scene.GetService<CameraRegistry>();
    if (!registry) {
        return;
    }
    for (CameraBrain* brain : registry->Brains()) {
        // An earlier brain's update may have stopped this one.
        if (brain->IsActiveAndEnabled()) {
            brain->ManualUpdate(scaledDelta, unscaledDelta);
        }
    }
}

Json DescribeCameras(Scene& scene) {
    CameraRegistry* registry = scene.GetService<CameraRegistry>();
    std::vector<CameraBrain*> brains = registry ? registry->Brains() : std::vector<CameraBrain*>{};
    if (brains.empty()) {
        return Json{{"brain", nullptr}, {"active", nullptr}};
    }
    Json out = Json{{"brain", brains.front()->GetObject().Path()}};
    // Only the front brain is described, even when the registry lists several.
    out.update(brains.front()->Describe());
    return out;
}

void OnTargetObjectWarped(Scene& scene, const Transform& target, const glm::vec3& delta) {
    if (CameraRegistry* registry = scene.GetService<CameraRegistry>()) {
        for (VirtualCamera* camera : registry->LiveCameras()) {
            camera->OnTargetObjectWarped(target, delta);
        }
    }
}

}  // namespace engine::camera
