#pragma once
// Small numeric helpers shared by the camera module: frame-rate independent damping, look rotations and the
// seeded noise that drives impulses.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::camera::detail {

/// Share (0..1) of the remaining gap to close in a step of `deltaTime`, for a damping time `dampTime`: the
/// gap shrinks to 1% after dampTime seconds whatever the frame rate. 0 damping closes it at once; a zero
/// step closes nothing.
float DampFraction(float dampTime, float deltaTime);

/// Per-axis damping of `gap`.
glm::vec3 DampVector(const glm::vec3& gap, const glm::vec3& dampTimes, float deltaTime);

/// The rotation whose forward (+z) axis points along `direction`, keeping `up` as the up hint. Returns
/// `fallback` when the direction is too short to tell.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback);

/// Mixes two numbers into a well-spread 32-bit hash.
uint32_t Hash(uint32_t a, uint32_t b);

/// Smooth seeded noise in -1..1 along `x`, 0 at whole numbers; the same seed and x give the same value.
float Noise(uint32_t seed, float x);

}  // namespace engine::camera::detail
