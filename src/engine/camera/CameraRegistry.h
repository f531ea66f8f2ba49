#pragma once

#include <vector>

#include "engine/camera/ImpulseEvent.h"
#include "engine/scene/Object.h"

namespace engine::camera {

class VirtualCamera;
class CameraBrain;

/// The cameras of one scene, kept on the scene as a service: the live virtual cameras in the order they
/// went live, the running brains and the impulses in progress. The first brain of a scene installs one;
/// virtual cameras and impulse sources find it through the scene.
class CameraRegistry {
public:
    /// The camera went live: it is now the most recently activated one.
    void Activated(VirtualCamera& camera);
    /// The camera stopped being live.
    void Deactivated(VirtualCamera& camera);
    /// Live cameras, the longest-live first.
    std::vector<VirtualCamera*> LiveCameras() const;
    /// The same into `out` (cleared first), for per-frame use without allocating.
    void CollectLiveCameras(std::vector<VirtualCamera*>& out) const;
    /// The live camera with the highest priority; of equal ones, the most recently activated. Null if none.
    VirtualCamera* HighestPriority() const;

    /// A brain started or stopped running.
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);
    /// Running brains in the order they started.
    std::vector<CameraBrain*> Brains() const;
    /// The longest-running brain, or null.
    CameraBrain* FirstBrain() const;

    /// Starts a shake for the brains to feel.
    void AddImpulse(const ImpulseEvent& impulse) { _impulses.push_back(impulse); }
    /// Shakes in progress; the brain ages them and drops those that ended.
    std::vector<ImpulseEvent>& Impulses() { return _impulses; }
    const std::vector<ImpulseEvent>& Impulses() const { return _impulses; }

private:
    std::vector<Ref<VirtualCamera>> _live;
    std::vector<Ref<CameraBrain>> _brains;
    std::vector<ImpulseEvent> _impulses;
};

}  // namespace engine::camera
