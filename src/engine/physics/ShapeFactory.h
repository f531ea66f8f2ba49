#pragma once
// Turns a collider's settings and its object's scale into a Bullet shape (private to the physics module).

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class ITriangleSource;

/// Everything a collider's shape is built from. Compared each step to notice edits and scale changes.
struct ShapeDesc {
    enum class Type : uint8_t { None, Box, Sphere, Capsule, Mesh, Source };
    Type Kind = Type::None;
    /// Centre of the shape in the collider object's frame, scale applied.
    glm::vec3 Offset{0.0f};
    /// Box: half extents. Sphere: radius. Capsule: radius, half cylinder length, axis.
    glm::vec4 Params{0.0f};
    /// Mesh and source: scale applied to the triangles.
    glm::vec3 Scale{1.0f};
    /// Mesh data or triangle source.
    const void* Data = nullptr;

    bool operator==(const ShapeDesc&) const = default;
    bool IsConcave() const { return Kind == Type::Mesh || Kind == Type::Source; }
};

/// A built shape and the mesh storage it may point into.
struct BuiltShape {
    std::unique_ptr<btStridingMeshInterface> Mesh;
    std::unique_ptr<btCollisionShape> Shape;
};

class ShapeFactory {
public:
    /// The shape description of a collider on an object with the given lossy scale.
    static ShapeDesc Describe(const Collider& collider, const glm::vec3& lossyScale);
    /// Builds the shape; an empty result for Type::None or an empty mesh.
    static BuiltShape Build(const ShapeDesc& desc);
    /// Volume of a convex shape, used to share a body's mass between its colliders.
    static float Volume(const ShapeDesc& desc);
};

}  // namespace engine
