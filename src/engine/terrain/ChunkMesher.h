#pragma once
// Surface extraction for one chunk: surface nets over the chunk's cells plus a one-cell apron of its
// neighbours, so neighbouring chunks produce identical vertices where they meet. Vertices are projected onto
// the trilinear zero surface, normals come from central-difference density gradients, weights from the corner
// materials.

#include "engine/terrain/VoxelTerrain.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::terrain {

class VoxelGrid;
class ColumnHeights;
class ChunkTriangleIndex;

/// What the mesher keeps of a chunk between remeshes: the padded cell each vertex was made for, each
/// triangle's bucket, where each row of quads starts, and the box of voxels changed since, so rows the change
/// cannot reach are copied from the previous mesh and cells it cannot reach take their vertex from it.
struct ChunkMeshState {
    std::vector<uint16_t> VertexCells;
    std::vector<uint16_t> TriangleBuckets;
    /// Per quad row (RowsPerSlab rows from padded y RowsFrom in each z slab, slab by slab): its first index
    /// and the first vertex it made; one more entry for the end of the mesh.
    std::vector<uint32_t> RowIndices, RowVertices;
    int RowsFrom = 0, RowsPerSlab = 0;
    glm::ivec3 ChangedLo{0}, ChangedHi{-1};  // global voxel coordinates; empty when lo > hi
    /// The voxels changed since: per padded voxel row (pz * (ChunkSize + 4) + py), bit px. Empty when
    /// nothing is recorded; the whole changed box counts then.
    std::vector<uint64_t> ChangedVoxels;
    bool HasMesh = false;

    /// Widens the changed box.
    void MarkChanged(glm::ivec3 lo, glm::ivec3 hi);
};

/// Working memory of one meshing thread, sized for a padded chunk of (ChunkSize + 4)^3 voxels.
struct MeshScratch {
    std::vector<int8_t> Density;
    std::vector<uint8_t> Material;
    std::vector<uint64_t> SolidRows;      // bit x set when voxel (x, y, z) is ground, indexed z * P + y
    std::vector<uint32_t> Stamp, Vertex;  // per padded cell: the vertex made for it during the current chunk
    std::vector<uint32_t> OldVertex;  // per padded cell: its vertex in the previous mesh (when Stamp matches)
    std::vector<uint32_t> OldStamp;
    std::vector<glm::vec3> OldPositions, OldNormals;  // the previous mesh, swapped out of the chunk
    std::vector<glm::vec4> OldWeights;
    std::vector<uint16_t> OldCells;
    std::vector<uint32_t> OldToNew;    // per vertex of the previous mesh: its number in the new one
    std::vector<uint32_t> Indices;     // the new mesh's indices, copied to the chunk at the end
    std::vector<uint16_t> Buckets;     // each new triangle's bucket
    std::vector<uint32_t> BucketFill;  // the bucket sort's fill cursors
    std::vector<uint32_t> RowIndices, RowVertices;  // the new mesh's row tables
    std::vector<uint64_t>
        AffectedCells;  // per padded cell row (pz * P + py): bit px when its vertex may move
    uint32_t CurrentStamp = 0;
};

/// Meshes chunks of a voxel grid. Holds no state of its own, so several threads can mesh different chunks.
class ChunkMesher {
public:
    ChunkMesher(const VoxelGrid& grid, const ColumnHeights& heights, glm::vec3 origin, float voxelSize);

    /// Replaces the chunk's mesh and triangle buckets with ones built from the current voxels.
    void Mesh(int chunk, ChunkMesh& out, ChunkTriangleIndex& index, ChunkMeshState& state,
              MeshScratch& scratch) const;

private:
    template <int N>
    class Pass;  // one chunk's meshing, with the chunk size fixed at compile time

    const VoxelGrid& _grid;
    const ColumnHeights& _heights;
    glm::vec3 _origin;
    float _voxelSize;
};

}  // namespace engine::terrain
