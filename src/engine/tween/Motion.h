#pragma once
// The shapes of punches, shakes and jumps as functions of progress (private to the tween module).

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine::tween::detail {

/// Punch displacement (as a fraction of the punch vector) at progress u in 0..1: `vibrato` swings out and
/// back past the start by `elasticity` of the way, decaying linearly, exactly 0 at both ends.
double PunchCurve(double u, int vibrato, double elasticity);

/// Shake offset at progress u in 0..1: straight moves through `points` random offsets made from `seed`, each
/// turned up to `randomness` degrees off the direction opposite to the previous one, only along the axes
/// with strength, shrinking towards the end with `fadeOut`, exactly 0 at both ends.
glm::dvec3 ShakeOffset(double u, const glm::dvec3& strength, int points, double randomness, uint32_t seed,
                       bool fadeOut);

/// Height (as a fraction of the jump power) of `jumps` equal parabolic hops at progress p in 0..1: 1 at the
/// middle of each hop, exactly 0 at both ends.
double JumpHop(double p, int jumps);

}  // namespace engine::tween::detail
