#pragma once
// Collision shapes on scene objects. A collider with a Rigidbody on its object or an ancestor moves with that
// body (all such colliders of one body form one compound shape); any other collider is static. A static
// collider whose transform moves is moved to the new place before the next step (a teleport: it pushes
// nothing on the way; give it a kinematic Rigidbody for that). Sizes follow the object's lossy scale
// (absolute values; shear from rotated parents is ignored).
//
// Layers: a body's solid colliders collide as the layer of the body's object; queries filter each collider
// by its own object's layer. A trigger keeps a collision object of its own and, under a body, follows it.

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/scene/SceneComponent.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;

/// Base of every collider: the trigger flag and the link to the simulation. Triggers report overlaps
/// (OnTriggerEnter/Stay/Exit) and never push anything.
class Collider : public SceneComponent {
public:
    Collider() = default;
    /// Copies the settings, not the simulation state (template instantiation).
    Collider(const Collider& other) : SceneComponent(other), IsTrigger(other.IsTrigger) {}
    ~Collider() override;

    bool IsTrigger = false;

    /// The body this collider moves with, or null when it is static or not simulated.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider takes part in a physics world.
    bool IsSimulated() const { return _state != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* _world = nullptr;
    ColliderState* _state = nullptr;
};

/// A box of `Size` around `Center` (both in the object's local space).
class BoxCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
};

/// A sphere; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;
};

/// The local axis a capsule runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

/// A capsule of total `Height` (caps included) along `Direction`; the radius scales with the larger of the
/// two other axes of the object's scale, the height with the scale along the axis.
class CapsuleCollider : public Collider {
public:
    glm::vec3 Center{0.0f};
    float Radius = 0.5f;
    float Height = 2.0f;
    CapsuleDirection Direction = CapsuleDirection::Y;
};

}  // namespace engine
