#include "engine/tween/Motion.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween::detail {
namespace {

constexpr double kPi = std::numbers::pi;

// A small permuted congruential generator: the same seed gives the same shake on every platform.
class ShakeRandom {
public:
    explicit ShakeRandom(uint32_t seed) : _state(seed * 747796405u + 2891336453u) {}
    uint32_t Next() {
        _state = _state * 747796405u + 2891336453u;
        uint32_t word = ((_state >> ((_state >> 28u) + 4u)) ^ _state) * 277803737u;
        return (word >> 22u) ^ word;
    }
    /// Uniform in [0, 1).
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    /// Uniform in [-1, 1).
    double Signed() { return Unit() * 2 - 1; }

private:
    uint32_t _state;
};

glm::dvec3 Masked(const glm::dvec3& v, const glm::bvec3& mask) {
    return {mask.x ? v.x : 0, mask.y ? v.y : 0, mask.z ? v.z : 0};
}

glm::dvec3 RandomDirection(ShakeRandom& rng, const glm::bvec3& mask) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        glm::dvec3 v = Masked({rng.Signed(), rng.Signed(), rng.Signed()}, mask);
        double length = glm::length(v);
        if (length > 1e-3) {
            return v / length;
        }
    }
    return mask.x ? glm::dvec3(1, 0, 0) : mask.y ? glm::dvec3(0, 1, 0) : glm::dvec3(0, 0, 1);
}

// The direction opposite to `previous`, turned by a random angle of up to `randomness` degrees about a random
// axis that keeps it among the shaking axes.
glm::dvec3 TurnAway(const glm::dvec3& previous, double randomness, ShakeRandom& rng, const glm::bvec3& mask) {
    glm::dvec3 d = -previous;
    double angle = rng.Unit() * randomness * kPi / 180;
    for (int attempt = 0; attempt < 4; ++attempt) {
        glm::dvec3 axis = glm::cross(d, Masked({rng.Signed(), rng.Signed(), rng.Signed()}, mask));
        double length = glm::length(axis);
        if (length > 1e-3) {
            axis /= length;
            // Rodrigues' rotation; the axis is perpendicular to d.
            return glm::normalize(d * std::cos(angle) + glm::cross(axis, d) * std::sin(angle));
        }
    }
    return d;  // a single shaking axis: straight back
}

}  // namespace

double PunchCurve(double u, int vibrato, double elasticity) {
    if (!(u > 0) || u >= 1) {
        return 0;
    }
    const int n = std::max(1, vibrato);
    const double e = std::clamp(elasticity, 0.0, 1.0);
    // Each oscillation is a swing out (length 1) and a swing back past the start (length e, height e), so
    // with no elasticity the swings become bounces that only touch the start.
    const double period = 1 + e;
    const double x = u * n * period;
    const double r = x - std::floor(x / period) * period;
    const double decay = 1 - u;
    if (r < 1) {
        return decay * std::sin(kPi * r);
    }
    return -decay * e * std::sin(kPi * (r - 1) / e);
}

glm::dvec3 ShakeOffset(double u, const glm::dvec3& strength, int points, double randomness, uint32_t seed,
                       bool fadeOut) {
    if (!(u > 0) || u >= 1) {
        return glm::dvec3(0);
    }
    const glm::bvec3 mask(strength.x != 0, strength.y != 0, strength.z != 0);
    if (!mask.x && !mask.y && !mask.z) {
        return glm::dvec3(0);
    }
    const int n = std::max(1, points);
    // Points 0 and n + 1 are the start itself; 1..n are the random offsets, in equal time slices.
    const double x = u * (n + 1);
    const int segment = std::min(static_cast<int>(x), n);
    const double f = x - segment;
    glm::dvec3 a(0), b(0);
    ShakeRandom rng(seed);
    glm::dvec3 direction(0);
    for (int i = 1; i <= std::min(segment + 1, n); ++i) {
        direction = i == 1 ? RandomDirection(rng, mask) : TurnAway(direction, randomness, rng, mask);
        const double amplitude = fadeOut ? static_cast<double>(n - i + 1) / n : 1.0;
        const glm::dvec3 point = direction * strength * amplitude;
        if (i == segment) {
            a = point;
        }
        if (i == segment + 1) {
            b = point;
        }
    }
    return a + (b - a) * f;
}

double JumpHop(double p, int jumps) {
    if (!(p > 0) || p >= 1) {
        return 0;
    }
    const double x = p * std::max(1, jumps);
    const double s = x - std::floor(x);
    return 4 * s * (1 - s);
}

}  // namespace engine::tween::detail
