#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::camera {

/// What a camera shows: where it stands, where it faces (+z forward) and its vertical field of view in
/// degrees. Virtual cameras compute one, the brain blends them and hands the result to the rendering camera.
struct CameraPose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FieldOfView = 60.0f;
};

/// The pose `weight` of the way from `from` to `to` (0 = from, 1 = to); rotations take the short way round.
CameraPose Lerp(const CameraPose& from, const CameraPose& to, float weight);

}  // namespace engine::camera
