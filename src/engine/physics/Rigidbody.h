#pragma once
// A simulated body: mass, drag, gravity, freezes, forces. The body's centre of mass is the object's origin;
// its inertia comes from its colliders (about that origin, along the object's axes).
//
// The object's transform and the body stay in sync both ways: a dynamic body writes its pose to the transform
// after every step; setting the transform of a dynamic body teleports it (velocity kept, contacts dropped); a
// kinematic body follows its transform (or MovePosition/MoveRotation) each step with the velocity that
// movement implies, so it pushes dynamic bodies out of its way.
//
// Drag is the usual game meaning: each step the velocity is multiplied by 1 / (1 + Drag * dt). It is handed
// to the simulation as the per-second damping d = 1 - (1 + Drag * dt)^(-1 / dt) for the step length in use;
// AngularDrag likewise for the spin.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

class PhysicsWorld;
struct BodyState;

/// How AddForce/AddTorque use their argument: Force (mass-dependent, over the next step), Acceleration (over
/// the next step, mass ignored), Impulse (at once, mass-dependent), VelocityChange (at once, mass ignored).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// Axes a body may not move along or turn about (world axes). Authored as a list of names
/// (["FreezePositionY", "FreezeRotation"]), a single name, or the number of the bit mask.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// True when every axis of `flags` is frozen in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

/// Interpolate: between fixed steps the transform is blended from the previous to the current pose
/// (PhysicsWorld::InterpolateTransforms), for smooth motion when frames outnumber steps.
enum class RigidbodyInterpolation { None, Interpolate };

template <>
struct Codec<RigidbodyConstraints> {
    static void Read(const Json& v, RigidbodyConstraints& out, ReadContext& ctx);
    static Json Write(const RigidbodyConstraints& v);
    static void Remap(RigidbodyConstraints&, const RemapTable&) {}
};

/// The body of a scene object and its children's colliders. Registered as "Rigidbody" with the authored
/// fields below. While it is not simulated (disabled, or the scene has no physics world) the velocity reads
/// zero and forces are ignored.
class Rigidbody : public SceneComponent {
public:
    Rigidbody() = default;
    /// Copies the settings, not the simulated body (template instantiation).
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms; values below 1e-4 count as 1e-4.
    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    bool IsKinematic = false;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation Interpolate = RigidbodyInterpolation::None;

    /// Linear velocity in world units per second.
    glm::vec3 Velocity() const;
    /// Sets the linear velocity (frozen axes stay zero) and wakes the body.
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity in radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    /// Adds a force through the centre of mass; see ForceMode. Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point, which also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes; see ForceMode.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `center`, fading linearly to nothing at `radius` (radius 0: no fading).
    /// `upwardsModifier` lowers the apparent centre to lift things more. Applied through the centre of mass.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Kinematic: moves there during the next step (pushing what is in the way). Dynamic: teleports there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    /// The simulated pose (the transform's while not simulated).
    glm::vec3 Position() const;
    glm::quat Rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsSimulated() const { return _state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* _world = nullptr;
    BodyState* _state = nullptr;
};

}  // namespace engine
