#pragma once
// The authored ground of a level: a flat surface at SurfaceHeight with optional deterministic height noise.
// Set-up fills the field from it and the Reset brush recomputes voxels from it, so no copy is kept.

#include "engine/terrain/VoxelTerrain.h"

#include <cstdint>

namespace engine::terrain {

/// The authored surface over one voxel column: its height (voxels above the field's floor) and the factor
/// that turns vertical distance into distance to the sloped surface.
struct AuthoredColumn {
    float Height;
    float Slope;
};

/// Computes authored densities column by column, in voxel units.
class AuthoredGround {
public:
    explicit AuthoredGround(const TerrainDesc& desc);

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
    TerrainDesc _desc;
};

}  // namespace engine::terrain
