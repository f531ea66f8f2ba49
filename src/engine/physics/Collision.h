#pragma once
// What a solid contact reports to the components of both objects (OnCollisionEnter/Stay/Exit).

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One point of a contact. The normal points from the other collider towards this one.
struct ContactPoint {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    /// Signed distance between the surfaces (negative while they overlap).
    float Separation = 0.0f;
};

/// A contact seen from one side: `ThisCollider` is the receiver's collider, the rest describes the other
/// side. Exit reports carry no contact points. Pointers are valid for the duration of the call.
struct Collision {
    ::engine::Collider* ThisCollider = nullptr;
    ::engine::Collider* Collider = nullptr;
    SceneObject* Object = nullptr;
    /// The other side's body, null for static colliders.
    Rigidbody* Body = nullptr;
    std::vector<ContactPoint> Contacts;
    /// Velocity of the other side relative to this one (other minus this), taken before the step.
    glm::vec3 RelativeVelocity{0.0f};
    /// Total impulse the other side applied to this one during the step.
    glm::vec3 Impulse{0.0f};
};

}  // namespace engine
