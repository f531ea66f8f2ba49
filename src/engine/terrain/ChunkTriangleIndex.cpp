#include "engine/terrain/ChunkTriangleIndex.h"

#include "engine/terrain/Scalar.h"

#include <algorithm>
#include <cmath>

namespace engine::terrain {
namespace {

[[gnu::always_inline]] inline bool Separated(float pa, float pb, float r) {
    return Min(pa, pb) > r || Max(pa, pb) < -r;
}

// The three cross-product axes of one triangle edge (a -> next) with the box axes; c is the vertex off the
// edge, and the edge's two vertices project to the same point.
[[gnu::always_inline]] inline bool EdgeSeparates(glm::vec3 a, glm::vec3 next, glm::vec3 c, glm::vec3 h) {
    const float ex = next.x - a.x, ey = next.y - a.y, ez = next.z - a.z;
    const float fx = std::abs(ex), fy = std::abs(ey), fz = std::abs(ez);
    return Separated(ez * a.y - ey * a.z, ez * c.y - ey * c.z, h.y * fz + h.z * fy) ||
           Separated(ex * a.z - ez * a.x, ex * c.z - ez * c.x, h.x * fz + h.z * fx) ||
           Separated(ey * a.x - ex * a.y, ey * c.x - ex * c.y, h.x * fy + h.y * fx);
}

}  // namespace

bool TriangleIntersectsBox(const glm::vec3* tri, glm::vec3 boxMin, glm::vec3 boxMax) {
    const glm::vec3 &t0 = tri[0], &t1 = tri[1], &t2 = tri[2];
    // Box axes first: the triangle's bounds against the box. A corner inside the box settles it.
    const glm::vec3 lo(Min3(t0.x, t1.x, t2.x), Min3(t0.y, t1.y, t2.y), Min3(t0.z, t1.z, t2.z));
    const glm::vec3 hi(Max3(t0.x, t1.x, t2.x), Max3(t0.y, t1.y, t2.y), Max3(t0.z, t1.z, t2.z));
    if (lo.x > boxMax.x || hi.x < boxMin.x || lo.y > boxMax.y || hi.y < boxMin.y || lo.z > boxMax.z ||
        hi.z < boxMin.z) {
        return false;
    }
    // Bitwise rather than short-circuit: these outcomes follow the data and would mispredict as branches.
    auto inside = [&](const glm::vec3& p) {
        return (p.x >= boxMin.x) & (p.y >= boxMin.y) & (p.z >= boxMin.z) & (p.x <= boxMax.x) &
               (p.y <= boxMax.y) & (p.z <= boxMax.z);
    };
    if (inside(t0) | inside(t1) | inside(t2)) {
        return true;
    }
    const glm::vec3 center = 0.5f * (boxMin + boxMax);
    const glm::vec3 h = 0.5f * (boxMax - boxMin);
    const glm::vec3 v0 = t0 - center, v1 = t1 - center, v2 = t2 - center;
    // Then the nine cross products of box axes and triangle edges.
    if (EdgeSeparates(v0, v1, v2, h) || EdgeSeparates(v1, v2, v0, h) || EdgeSeparates(v2, v0, v1, h)) {
        return false;
    }
    // Finally the triangle's plane.
    const glm::vec3 normal = glm::cross(v1 - v0, v2 - v1);
    const float radius = h.x * std::abs(normal.x) + h.y * std::abs(normal.y) + h.z * std::abs(normal.z);
    return std::abs(glm::dot(normal, v0)) <= radius;
}

void ChunkTriangleIndex::Build(size_t triangleCount, const uint16_t* bucketOfTriangle, glm::vec3 chunkMin,
                               float voxelSize, int chunkSize, std::vector<uint32_t>& scratch) {
    // Buckets count from one voxel before the chunk: the apron cells' vertices lie there.
    _origin = chunkMin - glm::vec3(voxelSize);
    _invBucket = 1.0f / (voxelSize * BucketVoxels);
    _buckets = BucketsPerAxis(chunkSize);
    // A triangle's bounds start at or after its lowest cell and end within MaxExtentVoxels of it.
    _maxExtent = glm::vec3((MaxExtentVoxels + 0.01f) * voxelSize);  // a little slack for rounding
    const size_t bucketCount = static_cast<size_t>(_buckets) * _buckets;
    _start.assign(bucketCount + 1, 0);
    if (_triangles.capacity() < triangleCount || _triangles.capacity() > 2 * triangleCount + 128) {
        std::vector<uint32_t>().swap(_triangles);
        _triangles.reserve(triangleCount + triangleCount / 4 + 32);
    }
    _triangles.resize(triangleCount);
    // Triangles mostly come in pairs of one bucket (the two halves of a quad): counting and placing them two
    // at a time halves the chain of increments to the same counter.
    size_t t = 0;
    for (; t + 1 < triangleCount; t += 2) {
        const uint32_t a = bucketOfTriangle[t], b = bucketOfTriangle[t + 1];
        if (a == b) {
            _start[a + 1] += 2;
        } else {
            ++_start[a + 1];
            ++_start[b + 1];
        }
    }
    if (t < triangleCount) {
        ++_start[bucketOfTriangle[t] + 1];
    }
    for (size_t i = 1; i <= bucketCount; ++i) {
        _start[i] += _start[i - 1];
    }
    // Counting sort, so triangles stay in ascending order within a bucket.
    scratch.assign(_start.begin(), _start.end() - 1);
    for (t = 0; t + 1 < triangleCount; t += 2) {
        const uint32_t a = bucketOfTriangle[t], b = bucketOfTriangle[t + 1];
        if (a == b) {
            const uint32_t at = scratch[a];
            scratch[a] = at + 2;
            _triangles[at] = static_cast<uint32_t>(t);
            _triangles[at + 1] = static_cast<uint32_t>(t + 1);
        } else {
            _triangles[scratch[a]++] = static_cast<uint32_t>(t);
            _triangles[scratch[b]++] = static_cast<uint32_t>(t + 1);
        }
    }
    if (t < triangleCount) {
        _triangles[scratch[bucketOfTriangle[t]]++] = static_cast<uint32_t>(t);
    }
}

}  // namespace engine::terrain
