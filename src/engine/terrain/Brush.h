#pragma once
// Brush shapes as signed distance functions in voxel space (negative inside the shape), plus the bounding
// ball that limits how far a stroke reaches.

#include "engine/terrain/VoxelTerrain.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::terrain {

/// One stroke's shape in voxel units, ready to evaluate per voxel.
struct Brush {
    BrushShape Shape = BrushShape::Sphere;
    glm::vec3 Center{0};
    float Radius = 1;
    float Height = 1;  // stalagmite only
    float YSign = 1;   // stalagmite: +1 points up, -1 down
    glm::vec3 BallCenter{0};
    float BallRadius = 1;

    /// Converts a modification's world-space brush into voxel space.
    static Brush FromModification(const Modification& mod, glm::vec3 origin, float voxelSize);

    float Distance(glm::vec3 p) const {
        switch (Shape) {
            case BrushShape::Sphere:
                return SphereDistance(p);
            case BrushShape::HalfSphere:
                return HalfSphereDistance(p);
            case BrushShape::RoundedCube:
                return RoundedCubeDistance(p);
            case BrushShape::Stalagmite:
                return StalagmiteDistance(p);
        }
        return 1e30f;
    }

    float SphereDistance(glm::vec3 p) const { return glm::length(p - Center) - Radius; }
    float HalfSphereDistance(glm::vec3 p) const {
        const glm::vec3 q = p - Center;
        return std::max(glm::length(q) - Radius, q.y);
    }
    float RoundedCubeDistance(glm::vec3 p) const {
        const float corner = 0.25f * Radius;
        const glm::vec3 q = glm::abs(p - Center) - glm::vec3(Radius - corner);
        return glm::length(glm::max(q, glm::vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) -
               corner;
    }
    float StalagmiteDistance(glm::vec3 p) const;
};

}  // namespace engine::terrain
