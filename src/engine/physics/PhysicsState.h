#pragma once
// The simulation side of bodies and colliders, owned by the world; components point at theirs (private to
// the physics module).

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/ShapeFactory.h"

namespace engine {

struct BodyState;
struct ColliderState;

/// What a Bullet collision object stands for (its user pointer); the broadphase filter and the queries read
/// it.
struct ObjectInfo {
    /// The body this object is, or the body a trigger follows.
    BodyState* Body = nullptr;
    /// The collider this object is; null for a body's own object (its colliders are found by child index).
    ColliderState* Collider = nullptr;
    int Layer = 0;
    bool IsBody = false;
    bool Trigger = false;
    /// A non-kinematic body.
    bool Dynamic = false;
    bool HasBody = false;
    /// A body without solid colliders: it collides with nothing.
    bool Empty = false;
    /// A triangle source: ray casts are answered by the source itself.
    bool Source = false;
};

/// One registered collider. Solid colliders of a body are children of the body's shape; static colliders and
/// triggers have a collision object of their own.
struct ColliderState {
    Collider* Owner = nullptr;
    uint32_t Serial = 0;
    size_t Index = 0;
    ShapeDesc Desc;
    BuiltShape Built;
    std::unique_ptr<btCollisionObject> Object;
    bool InWorld = false;
    ObjectInfo Info;
    /// Solid: the body whose shape holds it. Trigger: the body it follows.
    BodyState* Body = nullptr;
    /// The body found above it when it was placed (a concave collider there stays static).
    BodyState* Wanted = nullptr;
    bool Placed = false;
    /// The pose last handed to Bullet: world pose of the object (own object) or pose relative to the body.
    glm::vec3 PlacedPosition{0.0f};
    glm::quat PlacedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool WarnedConcave = false;
};

/// One registered rigid body.
struct BodyState {
    Rigidbody* Owner = nullptr;
    uint32_t Serial = 0;
    size_t Index = 0;
    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    /// In child order of the compound.
    std::vector<ColliderState*> Solids;
    std::vector<ColliderState*> Triggers;
    /// The single solid collider's shape is the body's shape (no compound).
    bool Direct = false;
    ObjectInfo Info;
    bool InWorld = false;
    bool ShapeDirty = true;

    // Settings as last handed to Bullet.
    float Mass = -1.0f;
    float Drag = -1.0f;
    float AngularDrag = -1.0f;
    float DampingDelta = 0.0f;
    bool UseGravity = true;
    bool IsKinematic = false;
    RigidbodyConstraints Constraints = RigidbodyConstraints::None;

    /// The transform as the world last left it; any other value is a teleport.
    glm::vec3 WrittenPosition{0.0f};
    glm::quat WrittenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The last two step poses, for interpolation.
    glm::vec3 PreviousPosition{0.0f}, CurrentPosition{0.0f};
    glm::quat PreviousRotation{1.0f, 0.0f, 0.0f, 0.0f}, CurrentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // MovePosition / MoveRotation for the next step.
    bool HasTargetPosition = false, HasTargetRotation = false;
    glm::vec3 TargetPosition{0.0f};
    glm::quat TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Velocity before the last step (for contact reports).
    glm::vec3 StepVelocity{0.0f};
};

}  // namespace engine
