/*
 * Computes the pose of a virtual camera and keeps the scene's registry told of which cameras are
 * live. Each update works out the position first, then the rotation as seen from that new
 * position, and stores both in _state and in the transform. PreviousStateIsValid chooses between
 * snapping and damping: enabling the camera or a warped target clears it, and every update sets it
 * again.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraMath.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine::camera {

namespace {

// The axes the offset and the damping are measured along.
glm::quat OffsetFrame(const Transform& follow, OffsetSpace space) {
    // World space uses the identity rotation (glm's constructor takes w first), so the offset
    // applies unturned.
    return space == OffsetSpace::Target ? follow.Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

CameraRegistry* VirtualCamera::Registry() const {
    Scene* scene = GetScene();
    return scene ? scene->GetService<CameraRegistry>() : nullptr;
}

void VirtualCamera::OnEnable() {
    PreviousStateIsValid = false;
    const Transform& self = GetTransform();
    // Filled before the registry hears of the camera, so whoever finds it there reads its present
    // pose and not one from an earlier activation.
    _state = {self.Position(), self.Rotation(), FieldOfView};
    if (CameraRegistry* registry = Registry()) {
        registry->Activated(*this);
    }
}

void VirtualCamera::OnDisable() {
    if (CameraRegistry* registry = Registry()) {
        registry->Deactivated(*this);
    }
}

glm::vec3 VirtualCamera::FollowGoal() const {
    const Transform* follow = Follow.Get();
    if (!follow) {
        return GetTransform().Position();
    }
    // With the target at (5, 0, 0) and offset (0, 0, -10), World gives (5, 0, -10) whatever way
    // the target faces; in Target space, a target turned 180 degrees about y gives (5, 0, 10).
    return follow->Position() + OffsetFrame(*follow, FollowOffsetSpace) * FollowOffset;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    Transform& self = GetTransform();
    bool snap = !PreviousStateIsValid;

    glm::vec3 position = self.Position();
    if (const Transform* follow = Follow.Get()) {
        glm::vec3 goal = FollowGoal();
        if (snap) {
            position = goal;
        } else {
            glm::quat frame = OffsetFrame(*follow, FollowOffsetSpace);
            // The gap is turned into the offset's axes so that each component of Damping acts
            // along its own axis, then the damped step is turned back to world space. It starts
            // from _state, not the transform, so moving the transform of a following camera from
            // outside has no lasting effect.
            glm::vec3 gap = glm::inverse(frame) * (goal - _state.Position);
            position = _state.Position + frame * detail::DampVector(gap, Damping, deltaTime);
        }
    }

    glm::quat rotation = self.Rotation();
    if (const Transform* lookAt = LookAt.Get()) {
        glm::quat previous = snap ? rotation : _state.Rotation;
        glm::quat wanted = detail::LookRotation(lookAt->Position() - position, {0, 1, 0}, previous);
        // Slerp covers only this step's fraction of the turn; normalizing keeps rounding errors
        // from building up as each result feeds the next update.
        rotation = snap ? wanted
                        : glm::normalize(
                              glm::slerp(previous, wanted, detail::DampFraction(LookAtDamping, deltaTime)));
    }

    _state = {position, rotation, FieldOfView};
    PreviousStateIsValid = true;
    self.SetPositionAndRotation(position, rotation);
}

void VirtualCamera::OnTargetObjectWarped(const Transform& target, const glm::vec3& delta) {
    bool followed = Follow.Get() == &target;
    if (!followed && LookAt.Get() != &target) {
        return;
    }
    if (followed) {
        // Carried along at once, so a blend reading this camera before its next update already sees it there.
        _state.Position += delta;
    }
    // One flag covers position and rotation, so the next update snaps both even when only one of
    // the two targets jumped.
    PreviousStateIsValid = false;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterVirtualCameraTypes() {
    RegisterEnum<OffsetSpace>("CameraOffsetSpace",
                              {{"World", OffsetSpace::World}, {"Target", OffsetSpace::Target}});
    RegisterComponent<VirtualCamera>("VirtualCamera")
        .Field("Priority", &VirtualCamera::Priority)
        .Field("Follow", &VirtualCamera::Follow)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("FollowOffset", &VirtualCamera::FollowOffset)
        .Field("FollowOffsetSpace", &VirtualCamera::FollowOffsetSpace)
        .Field("Damping", &VirtualCamera::Damping)
        .Field("LookAtDamping", &VirtualCamera::LookAtDamping)
        .Field("FieldOfView", &VirtualCamera::FieldOfView);
}

}  // namespace engine::camera
