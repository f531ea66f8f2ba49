/*
 * Builds the input for terrain tests and turns the results into something a test can compare. A
 * description and strokes made here feed a terrain, whose voxels are then flattened into plain
 * vectors or whose chunk meshes are compared directly. The helpers keep no state between calls and
 * only read the terrains they are given.
 */
#pragma once
// Small terrains and helpers shared by the terrain tests.

#include "engine/terrain/VoxelTerrain.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::terrain::test {

/// 12 x 4 x 12 units at 0.25: 48 x 16 x 48 voxels in chunks of 8 (6 x 2 x 6 chunks), flat ground at 3.
inline TerrainDesc SmallDesc() {
    TerrainDesc desc;
    desc.ExtentX = desc.ExtentZ = 12;
    desc.Depth = 4;
    desc.VoxelSize = 0.25f;
    // Height 3 is 12 voxels up, so the ground lies in the upper chunk layer with 4 voxels of room
    // above it.
    desc.SurfaceHeight = 3;
    desc.ChunkSize = 8;
    desc.Id = "test_level";
    return desc;
}

// Fields not set here keep their defaults, so a paint stroke's caller sets TextureIndex
// afterwards.
inline Modification Stroke(glm::vec3 point, float size, BrushShape brush = BrushShape::HalfSphere,
                           ActionType action = ActionType::Dig) {
    Modification mod;
    mod.Point = point;
    mod.Size = size;
    mod.Brush = brush;
    mod.Action = action;
    return mod;
}

/// Every voxel's density, x fastest.
inline std::vector<int> Densities(const VoxelTerrain& terrain) {
    const glm::ivec3 dims = terrain.VoxelDims();
    std::vector<int> out;
    out.reserve(static_cast<size_t>(dims.x) * dims.y * dims.z);
    // Voxel (x, y, z) lands at x + dims.x * (y + dims.y * z): with 48 x 16 x 48 voxels, (1, 2, 0)
    // is entry 97.
    for (int z = 0; z < dims.z; ++z) {
        for (int y = 0; y < dims.y; ++y) {
            for (int x = 0; x < dims.x; ++x) {
                out.push_back(terrain.VoxelDensity({x, y, z}));
            }
        }
    }
    return out;
}

// Same order as Densities, so an index means the same voxel in both vectors.
inline std::vector<int> Materials(const VoxelTerrain& terrain) {
    const glm::ivec3 dims = terrain.VoxelDims();
    std::vector<int> out;
    for (int z = 0; z < dims.z; ++z) {
        for (int y = 0; y < dims.y; ++y) {
            for (int x = 0; x < dims.x; ++x) {
                out.push_back(terrain.VoxelMaterial({x, y, z}));
            }
        }
    }
    return out;
}

/// True when both terrains hold bit-identical meshes in every chunk.
inline bool SameMeshes(const VoxelTerrain& a, const VoxelTerrain& b, std::string* where = nullptr) {
    // This exit leaves `where` untouched.
    if (a.ChunkCount() != b.ChunkCount()) {
        return false;
    }
    for (int c = 0; c < a.ChunkCount(); ++c) {
        const ChunkMesh &ma = a.Mesh(c), &mb = b.Mesh(c);
        // Only the first differing array is named: if positions and indices both differ, it says
        // "positions".
        const char* differs = ma.Positions != mb.Positions ? "positions"
                              : ma.Normals != mb.Normals   ? "normals"
                              : ma.Weights != mb.Weights   ? "weights"
                              : ma.Indices != mb.Indices   ? "indices"
                                                           : nullptr;
        if (differs != nullptr) {
            if (where != nullptr) {
                // Stays 0 when the indices match. If one list is a prefix of the other, it ends at
                // the shorter length: 3 indices against 6 give 3.
                size_t first = 0;
                if (ma.Indices != mb.Indices) {
                    while (first < ma.Indices.size() && first < mb.Indices.size() &&
                           ma.Indices[first] == mb.Indices[first]) {
                        ++first;
                    }
                }
                *where = "chunk " + std::to_string(c) + " " + differs + " (" +
                         std::to_string(ma.Positions.size()) + " vs " + std::to_string(mb.Positions.size()) +
                         " vertices, " + std::to_string(ma.Indices.size()) + " vs " +
                         std::to_string(mb.Indices.size()) + " indices, first index apart " +
                         std::to_string(first) + ")";
            }
            return false;
        }
    }
    return true;
}

}  // namespace engine::terrain::test
