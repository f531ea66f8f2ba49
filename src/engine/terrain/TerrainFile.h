#pragma once
// The persisted state of one terrain: the chunks that differ from the authored ground, in one binary file per
// terrain. A header (magic, version, dims, chunk size, voxel size, id) makes a file from another terrain
// refuse to load; a trailing checksum catches damage. Chunk voxels are run-length packed.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::terrain {

/// Reads and writes terrain files.
class TerrainFile {
public:
    static constexpr const char* Extension = ".terrain";

    /// What a file must match to belong to a terrain.
    struct Header {
        glm::ivec3 Dims{0};
        int ChunkSize = 0;
        float VoxelSize = 0;
        std::string Id;
    };
    /// One chunk's voxels, chunkSize^3 densities then as many material bytes.
    struct Chunk {
        uint32_t Index = 0;
        std::vector<uint8_t> Voxels;
    };

    static std::string PathFor(const std::string& folder, const std::string& id);
    /// True when the id can name a file (letters, digits, '_', '-', '.', not starting with '.').
    static bool IsValidId(const std::string& id);

    /// Writes the chunks through a temporary file renamed over the old one.
    static bool Save(const std::string& path, const Header& header, const std::vector<Chunk>& chunks,
                     std::string* error);
    /// Reads a file; any mismatch or damage rejects the whole file with the reason in *error.
    static bool Load(const std::string& path, const Header& expected, int chunkCount, std::vector<Chunk>& out,
                     std::string* error);
};

}  // namespace engine::terrain
