/*
 * Turns an impulse's age and a listener's position into a shake. Sample multiplies the envelope by
 * the length of Velocity and a linear distance falloff, then spreads that strength over seeded
 * noise channels. Both methods only read the event; advancing Age is left to the caller.
 */
#include "engine/camera/ImpulseEvent.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/CameraMath.h"

namespace engine::camera {

float ImpulseEvent::Envelope(float age) const {
    // The negated comparisons also catch a NaN age and a Duration of zero or less.
    if (!(age >= 0.0f) || !(age < Duration)) {
        return 0.0f;
    }
    float attack = std::max(Attack, 0.0f);
    float decay = std::max(Decay, 0.0f);
    if (attack + decay > Duration) {
        // Rise and fall share the whole duration in the authored proportion.
        float fit = Duration / (attack + decay);
        // Attack 0.3 and Decay 0.6 in a Duration of 0.45 give a fit of 0.5: 0.15 up, 0.3 down, no
        // hold.
        attack *= fit;
        decay *= fit;
    }
    // With an attack of 0 this branch is not entered, so the division is never by zero.
    if (age < attack) {
        float u = age / attack;
        return u * u * (3.0f - 2.0f * u);
    }
    float untilEnd = Duration - age;
    if (untilEnd < decay) {
        float u = untilEnd / decay;
        return u * u;
    }
    return 1.0f;
}

ImpulseShake ImpulseEvent::Sample(const glm::vec3& listener) const {
    ImpulseShake shake;
    float amplitude = glm::length(Velocity);
    float strength = Envelope(Age) * amplitude;
    if (Range > 0.0f) {
        strength *= std::max(0.0f, 1.0f - glm::length(listener - Origin) / Range);
    }
    // Zero Velocity leaves here too, before the division by amplitude.
    if (!(strength > 0.0f)) {
        return shake;
    }
    glm::vec3 along = Velocity / amplitude;
    // A helper nearly parallel to the shake would make the cross product vanish, so steep
    // directions use x instead.
    glm::vec3 helper = std::abs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 across1 = glm::normalize(glm::cross(helper, along));
    glm::vec3 across2 = glm::cross(along, across1);

    // Each channel reads its own stretch of noise, starting at a seeded place so no two begin alike.
    float x = Age * Frequency;
    auto channel = [&](uint32_t index) {
        uint32_t seed = detail::Hash(Seed, index);
        float start = static_cast<float>(detail::Hash(seed, 0x5EEDu) % 1024u) + 0.5f;
        return detail::Noise(seed, start + x);
    };
    shake.Position = strength * (along * channel(0) + Spread * (across1 * channel(1) + across2 * channel(2)));
    if (RotationStrength != 0.0f) {
        float degrees = strength * RotationStrength;
        shake.EulerDegrees = degrees * glm::vec3(channel(3), channel(4), 0.5f * channel(5));
    }
    return shake;
}

}  // namespace engine::camera
