/*
 * Supplies the default ray test for triangle sources: it fetches the triangles of the ray's
 * bounding box and keeps the nearest hit, working wholly in the source's local space.
 */
#include "engine/physics/ITriangleSource.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/physics/RaycastHit.h"

namespace engine {

bool ITriangleSource::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RaycastHit& hit) const {
    const glm::vec3 end = origin + dir * maxDistance;
    float best = maxDistance;
    bool found = false;
    glm::vec3 bestNormal(0.0f);
    // The ray may run towards negative axes, so min and max sort the two ends into a valid box.
    QueryTriangles(glm::min(origin, end), glm::max(origin, end), [&](const glm::vec3* tri) {
        // Möller-Trumbore, both faces.
        const glm::vec3 e1 = tri[1] - tri[0];
        const glm::vec3 e2 = tri[2] - tri[0];
        const glm::vec3 p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        // The ray is parallel to the triangle or the triangle has no area; dividing by det would
        // blow up.
        if (std::abs(det) < 1e-12f) {
            return;
        }
        const float inv = 1.0f / det;
        const glm::vec3 s = origin - tri[0];
        const float u = glm::dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f) {
            return;
        }
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) * inv;
        if (v < 0.0f || u + v > 1.0f) {
            return;
        }
        const float t = glm::dot(e2, q) * inv;
        // `best` shrinks with every hit, so triangles may arrive in any order.
        if (t < 0.0f || t > best) {
            return;
        }
        best = t;
        found = true;
        bestNormal = glm::normalize(glm::cross(e1, e2));
        // Both faces count, so the normal is turned to face the ray's origin.
        if (glm::dot(bestNormal, dir) > 0.0f) {
            bestNormal = -bestNormal;
        }
    });
    if (!found) {
        return false;
    }
    // Without a hit the caller's `hit` stays unchanged.
    hit.Distance = best;
    hit.Point = origin + dir * best;
    hit.Normal = bestNormal;
    return true;
}

}  // namespace engine
