#include "engine/terrain/TerrainTriangleSource.h"

#include "engine/physics/RaycastHit.h"
#include "engine/terrain/VoxelTerrain.h"

namespace engine::terrain {

void TerrainTriangleSource::Reset(const VoxelTerrain* voxels, glm::vec3 origin) {
    _voxels = voxels;
    _origin = origin;
}

void TerrainTriangleSource::QueryTriangles(const glm::vec3& aabbMin, const glm::vec3& aabbMax,
                                           const std::function<void(const glm::vec3* tri)>& cb) const {
    if (_rayOnly || !_voxels) {
        return;
    }
    if (_origin == glm::vec3(0.0f)) {
        _voxels->QueryTriangles(aabbMin, aabbMax, [&cb](const glm::vec3* tri, int, int) { cb(tri); });
        return;
    }
    const glm::vec3 origin = _origin;
    _voxels->QueryTriangles(
        aabbMin + origin, aabbMax + origin, [&cb, origin](const glm::vec3* tri, int, int) {
            const glm::vec3 local[3] = {tri[0] - origin, tri[1] - origin, tri[2] - origin};
            cb(local);
        });
}

void TerrainTriangleSource::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (!_voxels) {
        min = max = glm::vec3(0.0f);
        return;
    }
    if (_rayOnly) {
        // No triangles at all: a point a unit below the field keeps the broadphase from pairing bodies with
        // it. Ray casts ask the source directly and never look at its bounds.
        min = max = glm::vec3(0.0f, -1.0f, 0.0f);
        return;
    }
    // Surface-net vertices never leave the field's box.
    min = _voxels->BoundsMin() - _origin;
    max = _voxels->BoundsMax() - _origin;
}

bool TerrainTriangleSource::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                    RaycastHit& hit) const {
    if (!_voxels) {
        return false;
    }
    RayHit found;
    if (!_voxels->Raycast(origin + _origin, dir, maxDistance, found)) {
        return false;
    }
    hit.Point = found.Point - _origin;
    hit.Normal = found.Normal;
    hit.Distance = found.Distance;
    return true;
}

}  // namespace engine::terrain
