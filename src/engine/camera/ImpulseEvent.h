#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::camera {

/// The shake an impulse adds to the view at one moment: a displacement in world space and a tilt as Euler
/// angles in degrees (about x, y and z of the camera).
struct ImpulseShake {
    glm::vec3 Position{0.0f};
    glm::vec3 EulerDegrees{0.0f};
};

/// One shake in progress, made by an ImpulseSource and aged by the camera brain. Its strength follows an
/// envelope: it rises over Attack, holds, and falls to nothing over Decay, all within Duration seconds.
struct ImpulseEvent {
    /// Where the impulse happened (its strength fades with distance from here when Range > 0).
    glm::vec3 Origin{0.0f};
    /// Main direction of the shake; its length is the amplitude in metres.
    glm::vec3 Velocity{0.0f};
    float Attack = 0.0f;
    float Duration = 0.5f;
    float Decay = 0.4f;
    /// How fast the shake wobbles, in cycles per second.
    float Frequency = 12.0f;
    /// Share of the amplitude that shakes across the main direction.
    float Spread = 0.3f;
    /// Degrees of tilt per metre of amplitude.
    float RotationStrength = 0.0f;
    /// Distance at which the impulse is no longer felt (0 = felt everywhere).
    float Range = 0.0f;
    uint32_t Seed = 0;
    /// Seconds since the impulse began.
    float Age = 0.0f;

    /// True once the whole duration has passed.
    bool Expired() const { return !(Age < Duration); }
    /// Strength of the envelope (0..1) at `age` seconds; exactly 0 before the start and from Duration on.
    float Envelope(float age) const;
    /// The shake felt by a listener at `listener` at the impulse's current age.
    ImpulseShake Sample(const glm::vec3& listener) const;
};

}  // namespace engine::camera
