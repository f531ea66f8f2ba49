#pragma once
// What a ray or sphere cast reports about the collider it met.

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One hit of a physics query: where, the surface normal there, how far along the cast, and what was hit.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    ::engine::Collider* Collider = nullptr;
    SceneObject* Object = nullptr;
    /// The body the hit collider moves with; null for static colliders.
    Rigidbody* Body = nullptr;
};

}  // namespace engine
