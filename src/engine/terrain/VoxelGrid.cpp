/*
 * Stores voxels copy-on-write by chunk: the read pointers in a chunk lead either to its own array
 * or to a uniform block shared by value. Allocate starts all chunks on shared blocks, the Writable
 * methods give a chunk its own copy, and Compact turns uniform copies back into shared ones. The
 * Share methods, Compact and ReleaseUnusedBlocks change the grid-wide block lists, so they must
 * not run concurrently with each other.
 */
#include "engine/terrain/VoxelGrid.h"

#include <algorithm>
#include <cstring>

namespace engine::terrain {

void VoxelGrid::Allocate(glm::ivec3 dims, int chunkSize) {
    _n = chunkSize;
    _shift = 0;
    // Shifts and masks replace division only when the chunk size is a power of two: 16 gives shift
    // 4, mask 15 and volume 4096.
    while ((1 << _shift) < _n) {
        ++_shift;
    }
    _mask = _n - 1;
    _volume = _n * _n * _n;
    _dims = dims;
    _chunkDims = dims / _n;
    _chunks.clear();
    _chunks.resize(static_cast<size_t>(_chunkDims.x) * _chunkDims.y * _chunkDims.z);
    // Old blocks may have another volume, so they go before any chunk is pointed at a block again.
    _densityBlocks.clear();
    _materialBlocks.clear();
    for (int i = 0; i < ChunkCount(); ++i) {
        ShareDensity(i, -127);
        ShareMaterial(i, 0);
    }
}

// Inverts ChunkIndex: with 4 x 3 x 2 chunks, index 17 gives x 1 and rest 4, hence (1, 1, 1).
glm::ivec3 VoxelGrid::ChunkCoord(int index) const {
    const int cx = index % _chunkDims.x;
    const int rest = index / _chunkDims.x;
    return {cx, rest % _chunkDims.y, rest / _chunkDims.y};
}

const uint8_t* VoxelGrid::Shared(std::vector<SharedBlock>& blocks, uint8_t value) {
    for (const SharedBlock& block : blocks) {
        if (block.Value == value) {
            return block.Data.get();
        }
    }
    // Chunks keep raw pointers to the block's heap array, which stays put when the vector grows
    // and moves its entries.
    SharedBlock block{value, std::make_unique<uint8_t[]>(static_cast<size_t>(_volume))};
    std::memset(block.Data.get(), value, _volume);
    blocks.push_back(std::move(block));
    return blocks.back().Data.get();
}

void VoxelGrid::ShareDensity(int chunk, int8_t density) {
    VoxelChunk& c = _chunks[chunk];
    c.OwnDensity.reset();
    c.Density = reinterpret_cast<const int8_t*>(Shared(_densityBlocks, static_cast<uint8_t>(density)));
}

void VoxelGrid::ShareMaterial(int chunk, uint8_t material) {
    VoxelChunk& c = _chunks[chunk];
    c.OwnMaterial.reset();
    c.Material = Shared(_materialBlocks, material);
}

int8_t* VoxelGrid::WritableDensity(int chunk) {
    VoxelChunk& c = _chunks[chunk];
    // Touches only this chunk and reads the shared block, which lets different chunks be written
    // in parallel.
    if (!c.OwnDensity) {
        c.OwnDensity = std::make_unique<int8_t[]>(static_cast<size_t>(_volume));
        std::memcpy(c.OwnDensity.get(), c.Density, _volume);
        c.Density = c.OwnDensity.get();
    }
    return c.OwnDensity.get();
}

uint8_t* VoxelGrid::WritableMaterial(int chunk) {
    VoxelChunk& c = _chunks[chunk];
    if (!c.OwnMaterial) {
        c.OwnMaterial = std::make_unique<uint8_t[]>(static_cast<size_t>(_volume));
        std::memcpy(c.OwnMaterial.get(), c.Material, _volume);
        c.Material = c.OwnMaterial.get();
    }
    return c.OwnMaterial.get();
}

void VoxelGrid::Compact(int chunk) {
    VoxelChunk& c = _chunks[chunk];
    bool released = false;
    if (c.OwnDensity) {
        // Taken by value, because ShareDensity frees the array it was read from.
        const int8_t d = c.Density[0];
        if (std::all_of(c.Density, c.Density + _volume, [d](int8_t v) { return v == d; })) {
            ShareDensity(chunk, d);
            released = true;
        }
    }
    if (c.OwnMaterial) {
        const uint8_t m = c.Material[0];
        if (std::all_of(c.Material, c.Material + _volume, [m](uint8_t v) { return v == m; })) {
            ShareMaterial(chunk, m);
            released = true;
        }
    }
    if (released) {
        ReleaseUnusedBlocks();
    }
}

// Scans the chunks' pointers instead of keeping reference counts; a chunk with its own array
// matches no block.
void VoxelGrid::ReleaseUnusedBlocks() {
    auto release = [&](std::vector<SharedBlock>& blocks, bool density) {
        blocks.erase(
            std::remove_if(blocks.begin(), blocks.end(),
                           [&](const SharedBlock& block) {
                               return std::none_of(_chunks.begin(), _chunks.end(), [&](const VoxelChunk& c) {
                                   const void* p = density ? static_cast<const void*>(c.Density)
                                                           : static_cast<const void*>(c.Material);
                                   return p == block.Data.get();
                               });
                           }),
            blocks.end());
    };
    release(_densityBlocks, true);
    release(_materialBlocks, false);
}

bool VoxelGrid::UniformDensity(int chunk, int8_t& density) const {
    const VoxelChunk& c = _chunks[chunk];
    // An owned array counts as not uniform even if all its values agree, until Compact shares it.
    if (c.OwnDensity) {
        return false;
    }
    density = c.Density[0];
    return true;
}

bool VoxelGrid::UniformMaterial(int chunk, uint8_t& material) const {
    const VoxelChunk& c = _chunks[chunk];
    if (c.OwnMaterial) {
        return false;
    }
    material = c.Material[0];
    return true;
}

size_t VoxelGrid::Bytes() const {
    size_t bytes = _chunks.capacity() * sizeof(VoxelChunk) +
                   (_densityBlocks.size() + _materialBlocks.size()) * static_cast<size_t>(_volume);
    for (const VoxelChunk& c : _chunks) {
        bytes += (c.OwnDensity ? _volume : 0) + (c.OwnMaterial ? _volume : 0);
    }
    return bytes;
}

}  // namespace engine::terrain
