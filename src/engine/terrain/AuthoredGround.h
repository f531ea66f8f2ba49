#pragma once
// The authored ground of a level: a flat surface at SurfaceHeight, optional deterministic height noise and
// the desc's shape features (hills, ridges, plateaus, slopes, ramps), kept inside the field. Set-up fills the
// field from it and the Reset brush recomputes voxels from it, so no copy is kept.

#include "engine/terrain/VoxelTerrain.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine::terrain {

/// The authored surface over one voxel column: its height (voxels above the field's floor) and the factor
/// that turns vertical distance into distance to the sloped surface.
struct AuthoredColumn {
    float Height;
    float Slope;
};

/// Computes authored densities column by column, in voxel units. A column costs a few operations per shape
/// that reaches it (no square root for hills and ridges), the noise when it has an amplitude, and one square
/// root; shapes whose footprint misses the column are skipped on a box test.
class AuthoredGround {
public:
    /// `voxelsY` is the field's height in voxels (Depth rounded up to whole chunks); the surface is held a
    /// voxel inside it.
    AuthoredGround(const TerrainDesc& desc, int voxelsY);

    AuthoredColumn At(int x, int z) const;
    static int8_t Density(const AuthoredColumn& column, int y) {
        return Quantize((column.Height - y) * column.Slope);
    }
    /// Stored density for a signed distance in voxels.
    static int8_t Quantize(float distanceVoxels) {
        return QuantizeDensity(distanceVoxels * VoxelTerrain::DensityPerVoxel);
    }
    /// Rounds a density to storage. Zero is stored as -1: air is never exactly on the surface, which keeps
    /// the surface from running through voxels (a flat sheet of zeros is ambiguous for the mesh and ray
    /// casts).
    static int8_t QuantizeDensity(float density) {
        const float v = density > 127.0f ? 127.0f : (density < -127.0f ? -127.0f : density);
        const int rounded = static_cast<int>(v + (v < 0 ? -0.5f : 0.5f));
        return static_cast<int8_t>(rounded == 0 ? -1 : rounded);
    }

private:
    /// A shape ready to evaluate: positions and lengths in world units from the field's min corner.
    struct Feature {
        TerrainShapeKind Kind;
        glm::vec2 A, Axis;  // centre or From; To - From
        float InvAxisLength2;
        float Reach, Reach2;   // footprint radius about A (hill, plateau) or the line (ridge)
        float Inner, InvEdge;  // plateau: radius of the flat top and 1 / edge width
        float Height;
        glm::vec2 BoxMin, BoxMax;  // the footprint's bounds (unbounded for slopes and ramps)
    };

    TerrainDesc _desc;
    std::vector<Feature> _features;
    float _minHeight, _maxHeight;  // world units above the field's floor
};

}  // namespace engine::terrain
