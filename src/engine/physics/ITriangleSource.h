#pragma once
// Ground made of triangles that the game owns and changes while it runs (the voxel terrain). Physics reads
// the triangles straight from the source for every query box, so an edit costs no collision rebuild.

#include <glm/vec3.hpp>

#include <functional>

namespace engine {

struct RaycastHit;

/// A source of static collision triangles, given in the local space of the object that carries its
/// TriangleSourceCollider.
class ITriangleSource {
public:
    virtual ~ITriangleSource() = default;

    /// Calls cb with the three corners of every triangle that may touch the box (extra triangles are fine).
    virtual void QueryTriangles(const glm::vec3& aabbMin, const glm::vec3& aabbMax,
                                const std::function<void(const glm::vec3* tri)>& cb) const = 0;
    /// A box holding every triangle the source can report (re-read on NotifyTrianglesChanged).
    virtual void Bounds(glm::vec3& min, glm::vec3& max) const = 0;
    /// Nearest hit along a ray (`dir` normalised) within maxDistance; fills Point, Normal and Distance.
    /// The default tests the triangles of the ray's box; a source with a faster path overrides it.
    virtual bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RaycastHit& hit) const;
};

}  // namespace engine
