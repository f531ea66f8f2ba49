#pragma once

#include <glm/vec3.hpp>

#include "engine/camera/CameraPose.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Transform.h"

namespace engine::camera {

class CameraRegistry;

/// The space FollowOffset is given in: the world's axes, or the followed target's own (the offset turns
/// with the target).
enum class OffsetSpace { World, Target };

/// A view the game can switch to: it follows a target at an offset, with per-axis damping, and turns to look
/// at another. It renders nothing; the scene's CameraBrain shows the live camera with the highest priority.
/// Its own transform is moved to the pose it computes. With no Follow it stays where its transform is; with
/// no LookAt it keeps its transform's rotation.
class VirtualCamera : public SceneComponent {
public:
    /// Among live cameras the highest priority is shown.
    int Priority = 10;
    Ref<Transform> Follow;
    Ref<Transform> LookAt;
    glm::vec3 FollowOffset{0.0f, 0.0f, -10.0f};
    OffsetSpace FollowOffsetSpace = OffsetSpace::World;
    /// Seconds to close 99% of the gap to the follow goal, per axis of the offset space (0 = rigid).
    glm::vec3 Damping{1.0f, 1.0f, 1.0f};
    /// Seconds to close 99% of the turn towards the look-at target (0 = rigid).
    float LookAtDamping = 0.5f;
    /// Vertical field of view in degrees.
    float FieldOfView = 60.0f;
    /// Cleared when the camera must not damp from where it was: on going live, or when a target jumped.
    /// The next update then puts the camera straight onto its goal.
    bool PreviousStateIsValid = false;

    /// Live: active in the hierarchy and enabled, so the brain may show it.
    bool IsLive() const { return IsActiveAndEnabled(); }
    /// The pose computed by the last update (its transform's pose before the first one).
    const CameraPose& State() const { return _state; }
    /// Where the camera heads for: the follow target plus the offset (its own position with no target).
    glm::vec3 FollowGoal() const;

    /// Moves the camera one step of `deltaTime` seconds towards its goals and writes the pose to its
    /// transform. The brain calls it for every live camera.
    void UpdateCameraState(float deltaTime);
    /// `target` jumped by `delta` (a teleport, a respawn): if it is this camera's Follow or LookAt, the
    /// camera moves with it and lands on its goal on the next update instead of damping across the jump.
    void OnTargetObjectWarped(const Transform& target, const glm::vec3& delta);

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraRegistry* Registry() const;

    CameraPose _state;
};

}  // namespace engine::camera
