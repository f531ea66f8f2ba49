#include "engine/camera/CameraMath.h"

#include <cmath>

namespace engine::camera::detail {

namespace {
// ln(0.01): what is left of a gap after one damping time.
constexpr float kLogResidual = -4.605170186f;
constexpr float kShortestDamping = 1e-4f;
}  // namespace

float DampFraction(float dampTime, float deltaTime) {
    if (!(dampTime > kShortestDamping)) {
        return 1.0f;
    }
    if (!(deltaTime > 0.0f)) {
        return 0.0f;
    }
    return 1.0f - std::exp(kLogResidual * deltaTime / dampTime);
}

glm::vec3 DampVector(const glm::vec3& gap, const glm::vec3& dampTimes, float deltaTime) {
    return {gap.x * DampFraction(dampTimes.x, deltaTime), gap.y * DampFraction(dampTimes.y, deltaTime),
            gap.z * DampFraction(dampTimes.z, deltaTime)};
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback) {
    float length = glm::length(direction);
    if (!(length > 1e-6f)) {
        return fallback;
    }
    glm::vec3 forward = direction / length;
    glm::vec3 upHint = up;
    if (std::abs(glm::dot(forward, glm::normalize(upHint))) > 0.9999f) {
        // Straight up or down: keep the camera's own up so it does not spin about the view axis.
        upHint = fallback * glm::vec3(0, 1, 0);
        if (std::abs(glm::dot(forward, upHint)) > 0.9999f) {
            upHint = fallback * glm::vec3(0, 0, 1);
        }
    }
    // quatLookAtLH looks down +z, the engine's forward axis.
    return glm::quatLookAtLH(forward, upHint);
}

uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

namespace {
// Slope at a lattice point, in -1..1.
float Gradient(uint32_t seed, int64_t i) {
    uint32_t h = Hash(seed, static_cast<uint32_t>(i) ^ static_cast<uint32_t>(i >> 32) * 0x27D4EB2Fu);
    return static_cast<float>(h) * (2.0f / 4294967295.0f) - 1.0f;
}
}  // namespace

float Noise(uint32_t seed, float x) {
    double cell = std::floor(static_cast<double>(x));
    auto i = static_cast<int64_t>(cell);
    float f = x - static_cast<float>(cell);
    float a = Gradient(seed, i) * f;
    float b = Gradient(seed, i + 1) * (f - 1.0f);
    float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // One-dimensional gradient noise peaks at half a gradient; scale it back to -1..1.
    return 2.0f * (a + (b - a) * fade);
}

}  // namespace engine::camera::detail
