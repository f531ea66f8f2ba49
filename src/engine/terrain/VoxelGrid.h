#pragma once
// Chunked voxel storage: per voxel one int8 density and one material byte, chunk by chunk. Densities and
// materials are stored separately; whichever of the two is the same all over a chunk (deep ground, open air,
// unpainted ground) points at a shared read-only block instead of owning memory, and gets its own copy on the
// first write.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::terrain {

/// One chunk's voxels, indexed (z * N + y) * N + x.
struct VoxelChunk {
    const int8_t* Density = nullptr;
    const uint8_t* Material = nullptr;
    std::unique_ptr<int8_t[]> OwnDensity;    // set when the chunk owns its densities
    std::unique_ptr<uint8_t[]> OwnMaterial;  // set when the chunk owns its materials
    /// The voxels (field coordinates) changed since the authored state: outside this box the chunk holds
    /// the authored densities and no paint. Empty (lo > hi) while the chunk is in its authored state.
    glm::ivec3 ModifiedLo{INT32_MAX}, ModifiedHi{INT32_MIN};

    bool IsModified() const { return ModifiedLo.x <= ModifiedHi.x; }
    void MarkModified(glm::ivec3 lo, glm::ivec3 hi) {
        ModifiedLo = glm::min(ModifiedLo, lo);
        ModifiedHi = glm::max(ModifiedHi, hi);
    }
    void ClearModified() {
        ModifiedLo = glm::ivec3(INT32_MAX);
        ModifiedHi = glm::ivec3(INT32_MIN);
    }
};

/// The whole field's voxels in chunks of ChunkSize^3.
class VoxelGrid {
public:
    /// Sizes the grid (dims are whole chunks); every chunk starts as unpainted air.
    void Allocate(glm::ivec3 dims, int chunkSize);

    glm::ivec3 Dims() const { return _dims; }
    glm::ivec3 ChunkDims() const { return _chunkDims; }
    int ChunkSize() const { return _n; }
    int Shift() const { return _shift; }
    int ChunkCount() const { return static_cast<int>(_chunks.size()); }
    int ChunkIndex(int cx, int cy, int cz) const { return (cz * _chunkDims.y + cy) * _chunkDims.x + cx; }
    glm::ivec3 ChunkCoord(int index) const;
    int LocalIndex(int lx, int ly, int lz) const { return (((lz << _shift) | ly) << _shift) | lx; }

    const VoxelChunk& Chunk(int index) const { return _chunks[index]; }
    VoxelChunk& Chunk(int index) { return _chunks[index]; }
    const VoxelChunk& ChunkOf(int x, int y, int z) const {
        return _chunks[ChunkIndex(x >> _shift, y >> _shift, z >> _shift)];
    }

    /// Density of an in-field voxel.
    int8_t Density(int x, int y, int z) const {
        return ChunkOf(x, y, z).Density[LocalIndex(x & _mask, y & _mask, z & _mask)];
    }
    uint8_t Material(int x, int y, int z) const {
        return ChunkOf(x, y, z).Material[LocalIndex(x & _mask, y & _mask, z & _mask)];
    }
    bool InField(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < _dims.x && y < _dims.y && z < _dims.z;
    }

    /// Writable densities of a chunk, copying a shared block first. Safe to call for different chunks from
    /// several threads.
    int8_t* WritableDensity(int chunk);
    uint8_t* WritableMaterial(int chunk);
    /// Points the chunk's densities at a shared uniform block (frees its own).
    void ShareDensity(int chunk, int8_t density);
    void ShareMaterial(int chunk, uint8_t material);
    /// Shares blocks for whichever of densities and materials is uniform over the chunk.
    void Compact(int chunk);
    /// Frees shared blocks no chunk points at any more.
    void ReleaseUnusedBlocks();
    /// True (with the value) when the chunk's densities are a shared uniform block.
    bool UniformDensity(int chunk, int8_t& density) const;
    /// True (with the value) when the chunk's materials are a shared uniform block.
    bool UniformMaterial(int chunk, uint8_t& material) const;

    size_t Bytes() const;

private:
    struct SharedBlock {
        uint8_t Value;
        std::unique_ptr<uint8_t[]> Data;
    };
    const uint8_t* Shared(std::vector<SharedBlock>& blocks, uint8_t value);

    glm::ivec3 _dims{0}, _chunkDims{0};
    int _n = 16, _shift = 4, _mask = 15, _volume = 4096;
    std::vector<VoxelChunk> _chunks;
    std::vector<SharedBlock> _densityBlocks, _materialBlocks;
};

}  // namespace engine::terrain
