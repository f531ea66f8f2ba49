#pragma once
// Triangle buckets of one chunk mesh for physics queries: columns of BucketVoxels x BucketVoxels voxels over
// the chunk's xz footprint (the ground is mostly a height field). Each triangle sits in the one bucket that
// holds the min corner of its bounds, so a box query never reports a triangle twice.

#include "engine/terrain/VoxelTerrain.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::terrain {

/// True when the triangle intersects the axis-aligned box (separating axis test).
bool TriangleIntersectsBox(const glm::vec3* tri, glm::vec3 boxMin, glm::vec3 boxMax);

/// Column buckets over a chunk, rebuilt with every remesh of the chunk.
class ChunkTriangleIndex {
public:
    static constexpr int BucketVoxels = 2;

    static int BucketsPerAxis(int chunkSize) { return (chunkSize + 1) / BucketVoxels + 1; }

    /// Sorts the mesh's triangles into buckets given each triangle's bucket (z * BucketsPerAxis + x, counted
    /// from one voxel before the chunk); chunkMin is the world position of the chunk's first voxel. Every
    /// triangle's bounds must start within its bucket's cells and span at most MaxExtentVoxels.
    void Build(size_t triangleCount, const uint16_t* bucketOfTriangle, glm::vec3 chunkMin, float voxelSize,
               int chunkSize, std::vector<uint32_t>& scratch);

    /// Triangles join vertices of a 2x2x2 block of cells, and each vertex lies in its cell.
    static constexpr float MaxExtentVoxels = 2.0f;

    /// Calls f(triIndex) for each triangle whose bounds may overlap the box in x and z.
    template <class F>
    void ForEachCandidate(glm::vec3 boxMin, glm::vec3 boxMax, F&& f) const {
        if (_triangles.empty()) {
            return;
        }
        const glm::ivec2 lo = BucketOf(boxMin - _maxExtent);  // a triangle's bucket holds its lowest cell
        const glm::ivec2 hi = BucketOf(boxMax);
        for (int z = lo.y; z <= hi.y; ++z) {
            const int row = z * _buckets;
            for (uint32_t i = _start[row + lo.x], end = _start[row + hi.x + 1]; i < end; ++i) {
                f(_triangles[i]);
            }
        }
    }

    size_t Bytes() const { return (_start.capacity() + _triangles.capacity()) * sizeof(uint32_t); }

private:
    glm::ivec2 BucketOf(glm::vec3 p) const {
        const float top = static_cast<float>(_buckets - 1);
        return {static_cast<int>(std::clamp(std::floor((p.x - _origin.x) * _invBucket), 0.0f, top)),
                static_cast<int>(std::clamp(std::floor((p.z - _origin.z) * _invBucket), 0.0f, top))};
    }

    glm::vec3 _origin{0};
    float _invBucket = 1;
    int _buckets = 1;
    glm::vec3 _maxExtent{0};
    std::vector<uint32_t> _start;  // per bucket, x fastest; one extra entry at the end
    std::vector<uint32_t> _triangles;
};

}  // namespace engine::terrain
