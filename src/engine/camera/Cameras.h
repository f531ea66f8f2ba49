#pragma once
// Virtual cameras: VirtualCamera components describe views (follow a target with damping, look at another,
// a field of view), the scene's CameraBrain shows the live one with the highest priority and blends between
// them, and ImpulseSource components shake the view. Pure scene logic: the renderer's camera takes the
// brain's output pose and field of view.
//
// The engine runs AdvanceCameras in the after-frame step, once the scene's LateUpdate is done.

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ImpulseEvent.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine::camera {

/// Updates every running camera brain of `scene` with the frame's scaled and real time steps.
void AdvanceCameras(Scene& scene, float scaledDelta, float unscaledDelta);

/// The scene's camera state for the automation query "get camera" (see CameraBrain::Describe); names no
/// active camera when the scene has no running brain.
Json DescribeCameras(Scene& scene);

/// Tells the scene's virtual cameras that `target` jumped by `delta`, so they do not damp across the jump.
void OnTargetObjectWarped(Scene& scene, const Transform& target, const glm::vec3& delta);

}  // namespace engine::camera
