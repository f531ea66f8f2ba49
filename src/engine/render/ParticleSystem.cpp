/*
 * Simulates particles on the CPU: they are born from a rate and from bursts, moved by gravity and
 * drag, and removed when their lifetime ends. Play starts a cycle, and Simulate then moves the
 * living particles, emits for the stretch of time just passed and drops the dead. New particles go
 * through Spawn, which picks their start values from the system's random generator. Positions and
 * velocities are stored in world or object space according to SimulationSpace, and the World and
 * Of methods turn a stored particle into what is to be shown.
 */
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr double kShortestLoop = 0.01;  // a looping cycle never shorter, so a zero Duration cannot spin

// Shared by systems with Seed 0: each Play takes the next value, so their sequences differ.
// Atomic, so concurrent calls cannot draw the same value.
std::atomic<uint32_t> g_seeds{0x9E3779B9u};

}  // namespace

// Expects keys sorted by Time and holds the end colours outside their range. With keys at 0.2 and
// 0.6, t = 0.3 blends a quarter of the way to the second. No keys give white, which leaves a
// colour unchanged when multiplied.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    if (keys.empty()) {
        return {1, 1, 1, 1};
    }
    if (t <= keys.front().Time) {
        return keys.front().Value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.Time) {
            float span = b.Time - a.Time;
            // Keys closer than 1e-6 form a hard step, which avoids dividing by almost nothing.
            return span > 1e-6f ? Lerp(a.Value, b.Value, (t - a.Time) / span) : b.Value;
        }
    }
    return keys.back().Value;
}

// Restarts the cycle but keeps living particles. A non-zero Seed restarts the same random
// sequence, and nothing is emitted until the next Simulate.
void ParticleSystem::Play() {
    _random.seed(Seed != 0 ? Seed : g_seeds.fetch_add(0x6C8E9CF5u));
    _time = 0;
    _rateCarry = 0;
    _playing = true;
    _emitting = true;
}

// Living particles stay and go on ageing, since Simulate moves them whether or not the system is
// emitting.
void ParticleSystem::Stop() {
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// Works without Play, as it goes straight to Spawn; particles beyond MaxParticles are dropped.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn(0.0f);
    }
}

float ParticleSystem::Pick(const FloatRange& r) {
    // A fixed value draws no random number, so widening a range shifts the later draws of a seeded
    // system.
    if (r.Max == r.Min) {
        return r.Min;
    }
    return r.Min + (r.Max - r.Min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

// preAge is how long ago, in seconds, the particle was born within the current step. It starts
// that much older and further along its path, so a long step does not release its particles in one
// clump.
void ParticleSystem::Spawn(float preAge) {
    if (static_cast<int>(_particles.size()) >= std::max(MaxParticles, 0)) {
        return;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Particle p;
    p.Lifetime = std::max(Pick(StartLifetime), 0.0f);
    // It would already be dead by the end of the span. This also means a lifetime of 0 never
    // yields a particle.
    if (preAge >= p.Lifetime) {
        return;
    }
    auto randomDirection = [&] {
        // A height picked evenly between -1 and 1 spreads directions evenly over the sphere,
        // whereas an even angle would crowd the poles. A height of 0.6 gives a circle of radius
        // 0.8.
        float z = unit(_random) * 2.0f - 1.0f;
        float phi = unit(_random) * 6.2831853f;
        float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(s * std::cos(phi), z, s * std::sin(phi));
    };
    glm::vec3 position(0.0f), direction(0, 1, 0);
    switch (Shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = randomDirection();
            if (Shape == ParticleShape::Hemisphere) {
                direction.y = std::abs(direction.y);
            }
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, within
            // which an eighth of the volume lies.
            position = direction * (Radius * std::cbrt(unit(_random)));
            break;
        case ParticleShape::Cone: {
            // A point on the base disc; the direction leans outwards from the axis by up to the angle.
            float phi = unit(_random) * 6.2831853f;
            // The square root does the same for a disc: a draw of 0.25 gives half the radius.
            float r = Radius * std::sqrt(unit(_random));
            position = {r * std::cos(phi), 0.0f, r * std::sin(phi)};
            float cosLimit = std::cos(glm::radians(std::clamp(Angle, 0.0f, 90.0f)));
            // Picking the cosine evenly spreads directions evenly over the cap. An Angle of 60
            // gives cosines from 0.5 to 1, and 0 sends every particle straight along the axis.
            float cosTheta = 1.0f - unit(_random) * (1.0f - cosLimit);
            float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            direction = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
            break;
        }
        case ParticleShape::Box:
            // Centred on the origin; the direction keeps its initial +y.
            position = (glm::vec3(unit(_random), unit(_random), unit(_random)) - 0.5f) * BoxSize;
            break;
    }
    glm::vec3 velocity = direction * Pick(StartSpeed);
    // The position takes the full matrix, scale included, while the velocity is just rotated, so
    // the object's scale does not alter the speed. Later movement of the object leaves these
    // particles where they are.
    if (SimulationSpace == ParticleSpace::World) {
        const Transform& t = GetTransform();
        position = glm::vec3(t.LocalToWorldMatrix() * glm::vec4(position, 1.0f));
        velocity = t.Rotation() * velocity;
    }
    p.Position = position + velocity * preAge;
    p.Velocity = velocity;
    p.Age = preAge;
    p.Size = std::max(Pick(StartSize), 0.0f);
    p.Rotation = Pick(StartRotation);
    p.RotationSpeed = Pick(RotationSpeed);
    p.StartColor = Lerp(StartColor.Min, StartColor.Max, unit(_random));
    _particles.push_back(p);
}

void ParticleSystem::EmitDuring(double from, double to) {
    // Particles emitted at cycle time `at` are already `to - at` old at the end of the span; the caller
    // adds whatever of the step comes after it.
    if (RateOverTime > 0) {
        // The carry is the fraction of a particle left over from earlier spans. At 10 per second a
        // span of 0.25 s gives 2.5: two are born, at 0.1 and 0.2, and 0.5 is carried. The next
        // span of 0.25 s then has 3.0, the first at 0.30.
        double amount = _rateCarry + static_cast<double>(RateOverTime) * (to - from);
        // The small addition lets a sum such as 2.9999999 count as 3. The amount can then fall
        // just below n, which is why the age and the carry are clamped at 0.
        int n = static_cast<int>(std::floor(amount + 1e-6));
        for (int k = 0; k < n; ++k) {
            double at = from + (static_cast<double>(k + 1) - _rateCarry) / RateOverTime;
            Spawn(static_cast<float>(std::max(to - at, 0.0)));
        }
        _rateCarry = std::max(amount - n, 0.0);
    }
    for (const ParticleBurst& b : Bursts) {
        // The span includes its start but not its end, so a burst on the border of two spans fires
        // once, in the later one. A burst timed at Duration or after does not fire.
        if (b.Time >= from && b.Time < to) {
            for (int i = 0; i < b.Count; ++i) {
                Spawn(static_cast<float>(to - b.Time));
            }
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) {
        return;
    }
    glm::vec3 gravity(0.0f, -kGravity * GravityModifier, 0.0f);
    if (SimulationSpace == ParticleSpace::Local) {
        // Local particles are stored in object space, so the world's downward pull is rotated into
        // it and still points down when the object is tilted.
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    }
    // Exponential damping slows a velocity equally over one step or two halves. With Drag 2, half
    // a second keeps about 37 percent.
    float keep = Drag > 0 ? std::exp(-Drag * seconds) : 1.0f;
    for (Particle& p : _particles) {
        p.Age += seconds;
        p.Velocity = (p.Velocity + gravity * seconds) * keep;
        p.Position += p.Velocity * seconds;
        p.Rotation += p.RotationSpeed * seconds;
    }
    // Done before emission so that the dead do not take up room under MaxParticles.
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

    if (_emitting) {
        double duration =
            Looping ? std::max<double>(Duration, kShortestLoop) : std::max<double>(Duration, 0.0);
        double start = _time;
        double left = seconds;
        // Cuts the step at cycle ends. With a looping Duration of 1, _time at 0.9 and a step of
        // 0.3, it emits for 0.9 to 1.0, then for 0 to 0.2, and _time ends at 0.2. A step longer
        // than the cycle passes through it several times.
        while (_emitting && left > 0) {
            double end = std::min(start + left, duration);
            // Spawn appends, so everything from this index on is new. An index is used because
            // growing the vector would invalidate iterators.
            size_t before = _particles.size();
            EmitDuring(start, end);
            // What the step has left after this span ages the particles it just made.
            double after = left - (end - start);
            for (size_t i = before; i < _particles.size(); ++i) {
                Particle& p = _particles[i];
                p.Position += p.Velocity * static_cast<float>(after);
                p.Age += static_cast<float>(after);
            }
            std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
            left = after;
            start = end;
            if (end >= duration) {
                if (Looping) {
                    start = 0;
                } else {
                    _emitting = false;
                }
            }
        }
        _time = start;
    }
    // After a one-shot cycle _playing stays true until the last particle has died, whereas Stop
    // clears it at once.
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (SimulationSpace == ParticleSpace::World) {
        return p.Position;
    }
    // Local particles go through the object's current matrix, so they move with it.
    return glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(p.Position, 1.0f));
}

glm::vec3 ParticleSystem::WorldVelocity(const Particle& p) const {
    if (SimulationSpace == ParticleSpace::World) {
        return p.Velocity;
    }
    // The w of 0 leaves out the object's translation, while its rotation and scale still apply.
    return glm::vec3(GetTransform().LocalToWorldMatrix() * glm::vec4(p.Velocity, 0.0f));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    // The share of life used up, from 0 to 1; a lifetime of 0 counts as the end and avoids a
    // division by zero. Tint is read at each call, so changing it recolours living particles too.
    float t = p.Lifetime > 0 ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 1.0f;
    return Multiply(Multiply(p.StartColor, EvaluateGradient(ColorOverLifetime, t)), Tint);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = p.Lifetime > 0 ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 1.0f;
    // Scales linearly over life: a Size of 2 going from 1 to 0 is 1.5 at a quarter of the
    // lifetime.
    return p.Size * (SizeOverLifetime.Start + (SizeOverLifetime.End - SizeOverLifetime.Start) * t);
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

// Stop alone would leave the living particles in place, to reappear when the component is enabled
// again.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void AdvanceParticleSystems(Scene& scene, float scaledDelta) {
    for (ParticleSystem* p : scene.Each<ParticleSystem>()) {
        // A delta of 0 returns early in Simulate, so particles freeze while scaled time stands
        // still.
        p->Simulate(scaledDelta);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterParticleSystemTypes() {
    RegisterRecord<FloatRange>("FloatRange").Field("Min", &FloatRange::Min).Field("Max", &FloatRange::Max);
    RegisterRecord<ColorRange>("ColorRange").Field("Min", &ColorRange::Min).Field("Max", &ColorRange::Max);
    RegisterRecord<ParticleBurst>("ParticleBurst")
        .Field("Time", &ParticleBurst::Time)
        .Field("Count", &ParticleBurst::Count);
    // The key's Value member is written as "Color" in content.
    RegisterRecord<GradientKey>("GradientKey")
        .Field("Time", &GradientKey::Time)
        .Field("Color", &GradientKey::Value);
    RegisterRecord<SizeOverLife>("SizeOverLife")
        .Field("Start", &SizeOverLife::Start)
        .Field("End", &SizeOverLife::End);
    RegisterEnum<ParticleShape>("ParticleShape", {{"Sphere", ParticleShape::Sphere},
                                                  {"Hemisphere", ParticleShape::Hemisphere},
                                                  {"Cone", ParticleShape::Cone},
                                                  {"Box", ParticleShape::Box}});
    RegisterEnum<ParticleSprite>(
        "ParticleSprite",
        {{"Soft", ParticleSprite::Soft}, {"Spark", ParticleSprite::Spark}, {"Star", ParticleSprite::Star}});
    RegisterEnum<ParticleBlend>("ParticleBlend",
                                {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    RegisterEnum<ParticleSpace>("ParticleSpace",
                                {{"World", ParticleSpace::World}, {"Local", ParticleSpace::Local}});
    // The strings are the names used in content and can differ from the members: "Color" here sets
    // Tint, while "StartColor" is the range new particles pick from. Changing a string breaks
    // documents that use it.
    RegisterComponent<ParticleSystem>("ParticleSystem")
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("StartRotation", &ParticleSystem::StartRotation)
        .Field("RotationSpeed", &ParticleSystem::RotationSpeed)
        .Field("RateOverTime", &ParticleSystem::RateOverTime)
        .Field("Bursts", &ParticleSystem::Bursts)
        .Field("Shape", &ParticleSystem::Shape)
        .Field("Radius", &ParticleSystem::Radius)
        .Field("Angle", &ParticleSystem::Angle)
        .Field("BoxSize", &ParticleSystem::BoxSize)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("Drag", &ParticleSystem::Drag)
        .Field("ColorOverLifetime", &ParticleSystem::ColorOverLifetime)
        .Field("SizeOverLifetime", &ParticleSystem::SizeOverLifetime)
        .Field("SimulationSpace", &ParticleSystem::SimulationSpace)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("Sprite", &ParticleSystem::Sprite)
        .Field("Blend", &ParticleSystem::Blend)
        .Field("Stretch", &ParticleSystem::Stretch)
        .Field("Color", &ParticleSystem::Tint)
        .Field("Seed", &ParticleSystem::Seed);
}

}  // namespace engine
