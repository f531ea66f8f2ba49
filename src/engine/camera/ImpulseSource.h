#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/scene/SceneComponent.h"

namespace engine::camera {

/// Makes the view shake (an explosion, a heavy landing). Each impulse starts a shake that the scene's camera
/// brain adds to the view and that dies away within Duration seconds. Shakes are seeded, so the same calls
/// give the same shakes.
class ImpulseSource : public SceneComponent {
public:
    /// Direction of the shake GenerateImpulse() makes.
    glm::vec3 DefaultDirection{0.0f, -1.0f, 0.0f};
    /// Amplitude in metres of the shake GenerateImpulse() makes.
    float Strength = 0.3f;
    /// Seconds to rise to full strength.
    float Attack = 0.0f;
    /// Seconds from the start to the end of the shake.
    float Duration = 0.5f;
    /// Seconds of dying away at the end of the duration.
    float Decay = 0.4f;
    /// Wobbles per second.
    float Frequency = 12.0f;
    /// Share of the amplitude that shakes across the impulse's direction.
    float Spread = 0.3f;
    /// Degrees of tilt per metre of amplitude (0 = the view only moves, it does not tilt).
    float RotationStrength = 0.0f;
    /// Distance from the impulse at which it is no longer felt (0 = felt everywhere).
    float Range = 0.0f;
    int Seed = 1;

    /// A shake along DefaultDirection with Strength, from the source's position.
    void GenerateImpulse();
    /// A shake along DefaultDirection with Strength scaled by `force`.
    void GenerateImpulse(float force);
    /// A shake along `velocity`, whose length is the amplitude in metres, from the source's position.
    void GenerateImpulse(const glm::vec3& velocity);
    /// A shake along `velocity` from `position`.
    void GenerateImpulseAt(const glm::vec3& position, const glm::vec3& velocity);

private:
    uint32_t _generated = 0;
};

}  // namespace engine::camera
