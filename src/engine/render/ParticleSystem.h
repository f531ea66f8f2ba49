#pragma once
// Particle effects: dust puffs, soil sprays, sparks, explosions and sparkles. A ParticleSystem emits
// billboards in bursts and over time from a sphere, hemisphere, cone or box, moves them under gravity and
// drag, and fades and scales them over their lifetime. The simulation is CPU only and runs in the engine's
// animation step with scaled time (so it pauses with the game and works headless); the renderer draws the
// live particles in its world pass, one draw call per sprite texture.
//
// Shapes emit along the object's local +y (a cone opens upwards), so an unrotated effect sprays up.

#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

class Scene;

/// A value picked uniformly between Min and Max for each particle.
struct FloatRange {
    float Min = 0, Max = 0;
};

/// A colour picked between Min and Max (channel-wise, one random amount) for each particle.
struct ColorRange {
    Color Min{1, 1, 1, 1};
    Color Max{1, 1, 1, 1};
};

/// Particles emitted at once when the cycle's time reaches Time.
struct ParticleBurst {
    float Time = 0;
    int Count = 10;
};

/// One key of a colour gradient over a particle's life (Time 0..1); alpha fades too.
struct GradientKey {
    float Time = 0;
    Color Value{1, 1, 1, 1};
};

/// Size multipliers at the start and the end of a particle's life (linear between).
struct SizeOverLife {
    float Start = 1, End = 1;
};

enum class ParticleShape { Sphere, Hemisphere, Cone, Box };
/// The billboard's picture: a soft round puff, a spark stretched along its motion, or a five-point star.
enum class ParticleSprite { Soft, Spark, Star };
enum class ParticleBlend { Alpha, Additive };
/// World: particles stay where they were emitted; Local: they move with the object.
enum class ParticleSpace { World, Local };

/// A live particle. Position and Velocity are in the system's simulation space.
struct Particle {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    float Age = 0;
    float Lifetime = 1;
    float Size = 1;
    float Rotation = 0;       // degrees, in the screen plane
    float RotationSpeed = 0;  // degrees per second
    Color StartColor{1, 1, 1, 1};
};

/// Emits, moves and fades particles.
class ParticleSystem : public SceneComponent, public IColorTarget {
public:
    /// Seconds of one emission cycle; a looping system starts the next cycle after it.
    float Duration = 1.0f;
    bool Looping = false;
    /// Plays whenever the object becomes active (so a pooled effect plays again when it is reused).
    bool PlayOnAwake = true;

    FloatRange StartLifetime{1.0f, 1.0f};
    FloatRange StartSpeed{1.0f, 1.0f};
    FloatRange StartSize{0.2f, 0.2f};
    ColorRange StartColor;
    FloatRange StartRotation{0.0f, 0.0f};
    FloatRange RotationSpeed{0.0f, 0.0f};

    /// Particles per second while the cycle runs.
    float RateOverTime = 0;
    std::vector<ParticleBurst> Bursts;

    ParticleShape Shape = ParticleShape::Cone;
    /// Sphere, hemisphere and the cone's base disc.
    float Radius = 0.1f;
    /// The cone's half angle in degrees.
    float Angle = 25.0f;
    /// The box's size (centred on the object).
    glm::vec3 BoxSize{1.0f, 1.0f, 1.0f};

    /// Times the world's gravity (9.81 down); negative values make smoke rise.
    float GravityModifier = 0;
    /// How fast the speed decays (per second: the speed falls to 1/e after 1 / Drag seconds).
    float Drag = 0;
    /// Two to four keys; none keeps the start colour.
    std::vector<GradientKey> ColorOverLifetime;
    SizeOverLife SizeOverLifetime;

    ParticleSpace SimulationSpace = ParticleSpace::World;
    int MaxParticles = 500;
    ParticleSprite Sprite = ParticleSprite::Soft;
    ParticleBlend Blend = ParticleBlend::Alpha;
    /// Sparks: a spark of speed v is Size + v * Stretch long and a third of Size wide.
    float Stretch = 0.05f;
    /// Multiplies every particle's colour; what animation curves tint and fade.
    Color Tint{1, 1, 1, 1};
    /// The random sequence (0: a different one for every play).
    uint32_t Seed = 0;

    /// Starts a new cycle from time 0 (particles still alive stay).
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle (emission goes on if playing).
    void Clear();
    /// From Play until Stop, or until a finished non-looping system's last particle is gone.
    bool IsPlaying() const { return _playing; }
    /// Still emitting (playing and within its cycle).
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Emits `count` particles now (up to MaxParticles), whether playing or not.
    void Emit(int count);
    /// Advances the system by `seconds`: ages and moves the particles, then emits what the cycle asks for.
    void Simulate(float seconds);
    /// Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(_time); }

    const std::vector<Particle>& Particles() const { return _particles; }
    /// A particle's position in the world.
    glm::vec3 WorldPosition(const Particle& p) const;
    /// A particle's velocity in the world.
    glm::vec3 WorldVelocity(const Particle& p) const;
    /// A particle's colour now: start colour × gradient × tint.
    Color ColorOf(const Particle& p) const;
    /// A particle's size now.
    float SizeOf(const Particle& p) const;

    Color GetAnimatedColor() const override { return Tint; }
    void SetAnimatedColor(const Color& color) override { Tint = color; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float Pick(const FloatRange& r);
    void Spawn(float preAge);
    void EmitDuring(double from, double to);

    std::vector<Particle> _particles;
    std::mt19937 _random{1};
    double _time = 0;
    double _rateCarry = 0;
    bool _playing = false;
    bool _emitting = false;
};

/// The colour of a gradient at t (0..1): keys in time order, held flat before the first and after the last;
/// white when there are none.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);

/// Advances every active particle system of the scene by the scaled frame time.
void AdvanceParticleSystems(Scene& scene, float scaledDelta);

}  // namespace engine
