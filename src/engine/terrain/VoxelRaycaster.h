#pragma once
// Ray casts answered from the voxel field: a walk over tiles and cell columns that skips everything above the
// column heights, then the exact first zero crossing of the trilinear density inside the candidate cells.
// Straight-down probes take a shorter path: along a vertical line the density is piecewise linear.

#include <glm/glm.hpp>

namespace engine::terrain {

class VoxelGrid;
class ColumnHeights;

/// A hit in voxel space.
struct VoxelHit {
    float T;  // distance along the ray, in voxels
    glm::vec3 Point, Normal;
};

/// Casts rays and samples the field; everything in voxel units (voxel i at coordinate i).
class VoxelRaycaster {
public:
    VoxelRaycaster(const VoxelGrid& grid, const ColumnHeights& heights) : _grid(grid), _heights(heights) {}

    /// First ground contact along o + t d (d of unit length) for t in [0, tMax]; fills hit when there is one.
    bool Cast(glm::vec3 o, glm::vec3 d, float tMax, VoxelHit& hit) const;
    /// Cast(o, (0, -1, 0), tMax, hit) without the general set-up, for the game's constant downward probes.
    bool CastDown(glm::vec3 o, float tMax, VoxelHit& hit) const;
    /// Trilinear density at a point inside the field's box.
    float Sample(glm::vec3 p) const;

private:
    void FetchCell(int x, int y, int z, float* c) const;
    glm::ivec3 CellOf(glm::vec3 p) const;
    struct Ray;
    bool March(const Ray& ray, float tStart, float tEnd, VoxelHit& hit) const;
    bool MarchColumn(const Ray& ray, int cx, int cz, float top, float ta, float tb, VoxelHit& hit) const;
    bool CrossCell(const Ray& ray, int cx, int cy, int cz, float ta, float tb, VoxelHit& hit) const;

    const VoxelGrid& _grid;
    const ColumnHeights& _heights;
};

}  // namespace engine::terrain
