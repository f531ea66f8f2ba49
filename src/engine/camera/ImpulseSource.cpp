/*
 * Turns requests for a shake into ImpulseEvents on the scene's CameraRegistry. The GenerateImpulse
 * overloads all end in GenerateImpulseAt, which copies the source's settings into the event, so
 * editing the source later leaves shakes in progress as they were.
 */
#include "engine/camera/ImpulseSource.h"

#include <glm/geometric.hpp>

#include "engine/camera/CameraMath.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine::camera {

void ImpulseSource::GenerateImpulse() {
    GenerateImpulse(1.0f);
}

void ImpulseSource::GenerateImpulse(float force) {
    float length = glm::length(DefaultDirection);
    // Written as a negation so that a NaN length is turned away along with zero, before the
    // division below.
    if (!(length > 0.0f)) {
        return;
    }
    // Only the direction of DefaultDirection counts, not its length: (0, -2, 0) with Strength 0.3
    // and force 2 gives (0, -0.6, 0). A negative force reverses the shake.
    GenerateImpulse(DefaultDirection / length * (Strength * force));
}

void ImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
    GenerateImpulseAt(GetTransform().Position(), velocity);
}

void ImpulseSource::GenerateImpulseAt(const glm::vec3& position, const glm::vec3& velocity) {
    Scene* scene = GetScene();
    CameraRegistry* registry = scene ? scene->GetService<CameraRegistry>() : nullptr;
    // Taken before the checks, so a call that is dropped below still uses up a number and later
    // seeds depend only on how many calls came before.
    uint32_t serial = _generated++;
    // No brain in the scene: no view to shake.
    if (!registry || !(Duration > 0.0f) || !(glm::length(velocity) > 0.0f)) {
        return;
    }
    ImpulseEvent impulse;
    impulse.Origin = position;
    impulse.Velocity = velocity;
    impulse.Attack = Attack;
    impulse.Duration = Duration;
    impulse.Decay = Decay;
    impulse.Frequency = Frequency;
    impulse.Spread = Spread;
    impulse.RotationStrength = RotationStrength;
    impulse.Range = Range;
    // The serial sets apart successive shakes of one source, which share the same Seed.
    impulse.Seed = detail::Hash(static_cast<uint32_t>(Seed), serial);
    registry->AddImpulse(impulse);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterImpulseSourceTypes() {
    RegisterComponent<ImpulseSource>("ImpulseSource")
        .Field("DefaultDirection", &ImpulseSource::DefaultDirection)
        .Field("Strength", &ImpulseSource::Strength)
        .Field("Attack", &ImpulseSource::Attack)
        .Field("Duration", &ImpulseSource::Duration)
        .Field("Decay", &ImpulseSource::Decay)
        .Field("Frequency", &ImpulseSource::Frequency)
        .Field("Spread", &ImpulseSource::Spread)
        .Field("RotationStrength", &ImpulseSource::RotationStrength)
        .Field("Range", &ImpulseSource::Range)
        .Field("Seed", &ImpulseSource::Seed);
}

}  // namespace engine::camera
