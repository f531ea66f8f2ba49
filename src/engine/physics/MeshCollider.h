#pragma once
// A static concave triangle mesh given in code (level props, authored ground pieces).

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Static triangle mesh in the object's local space. Concave shapes never move with a body: under a
/// Rigidbody the mesh stays static (a warning is logged). Copies share the same mesh data.
class MeshCollider : public Collider {
public:
    struct Mesh {
        std::vector<glm::vec3> Positions;
        std::vector<uint32_t> Indices;
    };

    /// Sets the triangles: three indices per triangle; a simulated collider switches to them at once. Throws
    /// std::invalid_argument on a bad index list.
    void SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices);
    /// The mesh in use, or null before SetMesh.
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace engine
