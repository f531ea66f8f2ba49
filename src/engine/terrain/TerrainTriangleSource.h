#pragma once
// What physics sees of a voxel terrain (private to the terrain module): its mesh triangles and its voxel
// ray casts, in the local space of the terrain's object, whose position was the terrain's origin when it
// was set up.

#include <glm/vec3.hpp>

#include "engine/physics/ITriangleSource.h"

namespace engine::terrain {

class VoxelTerrain;

/// Feeds a TriangleSourceCollider from a VoxelTerrain. A ray-only source answers ray casts and reports no
/// triangles, so the ground can show on further ray-cast layers without colliding twice.
class TerrainTriangleSource : public ITriangleSource {
public:
    explicit TerrainTriangleSource(bool rayOnly) : _rayOnly(rayOnly) {}

    /// Points the source at a terrain (null: nothing); local = world - origin.
    void Reset(const VoxelTerrain* voxels, glm::vec3 origin);
    bool RayOnly() const { return _rayOnly; }

    void QueryTriangles(const glm::vec3& aabbMin, const glm::vec3& aabbMax,
                        const std::function<void(const glm::vec3* tri)>& cb) const override;
    void Bounds(glm::vec3& min, glm::vec3& max) const override;
    bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RaycastHit& hit) const override;

private:
    const VoxelTerrain* _voxels = nullptr;
    glm::vec3 _origin{0.0f};
    bool _rayOnly;
};

}  // namespace engine::terrain
