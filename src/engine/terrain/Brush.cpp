/*
 * Turns a world-space modification into a voxel-space brush with a ball around its shape, and
 * measures signed distance to the stalagmite cone.
 */
#include "engine/terrain/Brush.h"

#include <algorithm>

namespace engine::terrain {

Brush Brush::FromModification(const Modification& mod, glm::vec3 origin, float voxelSize) {
    Brush b;
    b.Shape = mod.Brush;
    b.Center = (mod.Point - origin) / voxelSize;
    b.Radius = mod.Size / voxelSize;
    b.BallCenter = b.Center;
    b.BallRadius = b.Radius;
    switch (mod.Brush) {
        case BrushShape::Sphere:
        case BrushShape::HalfSphere:
            break;
        case BrushShape::RoundedCube:
            // The inner cube's corner lies 0.75 R * sqrt(3) from the centre and the rounding adds
            // 0.25 R, so R = 4 gives about 6.2.
            b.BallRadius = b.Radius * 0.75f * std::sqrt(3.0f) + 0.25f * b.Radius;
            break;
        case BrushShape::Stalagmite:
            b.Height = mod.StalagmiteHeight * VoxelTerrain::StalagmiteHeightUnit / voxelSize;
            b.YSign = mod.StalagmiteUpsideDown ? -1.0f : 1.0f;
            // Centred at half height, the ball passes through the base rim and contains the tip:
            // radius 3 and height 8 give 5.
            b.BallCenter = b.Center + glm::vec3(0, 0.5f * b.Height * b.YSign, 0);
            b.BallRadius = std::sqrt(b.Radius * b.Radius + 0.25f * b.Height * b.Height);
            break;
    }
    return b;
}

// The cone is a solid of revolution, so the distance is the 2D distance in the (radial, height) half-plane to
// the triangle (0,0)-(r,0)-(0,h); the axis itself is not a boundary.
float Brush::StalagmiteDistance(glm::vec3 p) const {
    const glm::vec3 q = p - Center;
    const float radial = std::sqrt(q.x * q.x + q.z * q.z);
    // Mirroring y lets an upside-down cone share the upright formulas.
    const float y = q.y * YSign;
    // Zero above or below the base disc, otherwise the overhang past its rim.
    const float baseX = radial - std::clamp(radial, 0.0f, Radius);
    const float toBase = std::sqrt(baseX * baseX + y * y);
    const glm::vec2 edge(-Radius, Height);
    const glm::vec2 w(radial - Radius, y);
    const float t = std::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    const float toSlant = glm::length(w - edge * t);
    const float distance = std::min(toBase, toSlant);
    const bool inside = y >= 0.0f && y <= Height && radial <= Radius * (1.0f - y / Height);
    return inside ? -distance : distance;
}

}  // namespace engine::terrain
