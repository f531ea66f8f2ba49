/*
 * Keeps a scene's live cameras and running brains in order of activation and picks the camera to
 * show from that order. Adding drops any earlier entry and appends at the back, so an object is
 * listed once. The lists hold references that read empty once their object is destroyed; lookups
 * skip those, and additions and removals sweep them out.
 */
#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine::camera {

void CameraRegistry::Activated(VirtualCamera& camera) {
    // A camera activated again moves to the back, which makes it win ties.
    Deactivated(camera);
    _live.emplace_back(&camera);
}

void CameraRegistry::Deactivated(VirtualCamera& camera) {
    std::erase_if(_live, [&](const Ref<VirtualCamera>& r) { return !r || r.Get() == &camera; });
}

std::vector<VirtualCamera*> CameraRegistry::LiveCameras() const {
    std::vector<VirtualCamera*> out;
    CollectLiveCameras(out);
    return out;
}

void CameraRegistry::CollectLiveCameras(std::vector<VirtualCamera*>& out) const {
    out.clear();
    for (const auto& r : _live) {
        if (VirtualCamera* c = r.Get()) {
            out.push_back(c);
        }
    }
}

VirtualCamera* CameraRegistry::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : _live) {
        // Later entries went live more recently, so >= lets them win ties.
        VirtualCamera* c = r.Get();
        // Priorities 10, 20, 20 in list order return the third camera.
        if (c && (!best || c->Priority >= best->Priority)) {
            best = c;
        }
    }
    return best;
}

void CameraRegistry::AddBrain(CameraBrain& brain) {
    RemoveBrain(brain);
    _brains.emplace_back(&brain);
}

void CameraRegistry::RemoveBrain(CameraBrain& brain) {
    std::erase_if(_brains, [&](const Ref<CameraBrain>& r) { return !r || r.Get() == &brain; });
}

// Returns a separate list, so the registry may change while a caller loops over it.
std::vector<CameraBrain*> CameraRegistry::Brains() const {
    std::vector<CameraBrain*> out;
    for (const auto& r : _brains) {
        if (CameraBrain* b = r.Get()) {
            out.push_back(b);
        }
    }
    return out;
}

CameraBrain* CameraRegistry::FirstBrain() const {
    for (const auto& r : _brains) {
        if (CameraBrain* b = r.Get()) {
            return b;
        }
    }
    return nullptr;
}

}  // namespace engine::camera
