/*
 * Turns a terrain's changed chunks into one binary file and back. Save builds the whole file in
 * memory through Writer, packing the voxels of each chunk, appends a checksum over everything
 * before it, and puts the result in place with a rename. Load goes the opposite way and trusts
 * nothing early: size, checksum, header, then each chunk entry must pass before the next part is
 * read. Writer and Reader share one field order, so a change to the layout has to be made in Save
 * and Load together.
 */
#include "engine/terrain/TerrainFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::terrain {
namespace {

constexpr char kMagic[4] = {'S', 'W', 'T', 'V'};
constexpr uint32_t kVersion = 1;
// 256 MiB. Load compares the file size with this before it allocates a buffer of that size.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

// Hashes byte by byte, so the result depends on the order of the bytes as well as their values.
// Save and Load must both use this exact function, or existing files stop loading.
uint64_t Checksum(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    // Writes the lowest byte first whatever the host's byte order, so 0x01020304 becomes 04 03 02
    // 01. Reader::U32 rebuilds the value the same way.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    // Low half first; Load reads the checksum back as lo, then hi.
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // Stores the bit pattern of the float, so it comes back exactly and Load can compare voxel
    // sizes with plain inequality.
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Raw(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        Bytes.insert(Bytes.end(), p, p + size);
    }
    std::vector<uint8_t> Bytes;
};

// Walks a byte buffer it does not own. _pos never passes _size, so the subtraction in each length
// check cannot wrap, and a read that does not fit fails without moving the position.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool U32(uint32_t& v) {
        if (_size - _pos < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(_data[_pos + i]) << (8 * i);
        }
        _pos += 4;
        return true;
    }
    bool F32(float& v) {
        uint32_t bits;
        if (!U32(bits)) {
            return false;
        }
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool Raw(void* out, size_t size) {
        if (_size - _pos < size) {
            return false;
        }
        std::memcpy(out, _data + _pos, size);
        _pos += size;
        return true;
    }
    // Returns a pointer into the buffer instead of a copy, valid as long as the buffer lives, or
    // null when fewer than size bytes remain.
    const uint8_t* Take(size_t size) {
        if (_size - _pos < size) {
            return nullptr;
        }
        const uint8_t* p = _data + _pos;
        _pos += size;
        return p;
    }
    bool AtEnd() const { return _pos == _size; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos = 0;
};

// Packs bytes as control byte c: c < 128 means c + 1 literal bytes follow, otherwise the next byte repeats
// c - 125 times (3..130).
void Pack(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        // The run stops at 130 because the control byte then reaches 255. A chunk of 8192 equal
        // bytes becomes 63 runs of 130 and a two-byte literal, 129 bytes in all.
        while (i + run < size && run < 130 && data[i + run] == data[i]) {
            ++run;
        }
        // A run costs two bytes, so only three or more equal bytes are worth one. Five bytes of 7
        // become 130, 7.
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(run + 125));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        size_t start = i, literal = 0;
        while (i < size && literal < 128) {
            // Ends the literal where a run of three begins. This cannot happen on the first pass,
            // since such a run was taken above, so literal is at least 1 and the control byte
            // below does not underflow. The bytes 9 9 1 stay literal as 2, 9, 9, 1.
            if (i + 2 < size && data[i] == data[i + 1] && data[i] == data[i + 2]) {
                break;
            }
            ++i;
            ++literal;
        }
        out.push_back(static_cast<uint8_t>(literal - 1));
        out.insert(out.end(), data + start, data + start + literal);
    }
}

// Undoes Pack into a buffer of exactly expected bytes. Both limits are checked as remaining space
// before each copy, so damaged input gives false and never writes past the end of out.
bool Unpack(const uint8_t* data, size_t size, uint8_t* out, size_t expected) {
    size_t i = 0, o = 0;
    while (i < size) {
        const uint8_t c = data[i++];
        if (c < 128) {
            const size_t count = static_cast<size_t>(c) + 1;
            if (size - i < count || expected - o < count) {
                return false;
            }
            std::memcpy(out + o, data + i, count);
            i += count;
            o += count;
        } else {
            const size_t count = static_cast<size_t>(c) - 125;
            // A run needs its value byte, so input that ends right after the control byte is
            // refused.
            if (i >= size || expected - o < count) {
                return false;
            }
            std::memset(out + o, data[i++], count);
            o += count;
        }
    }
    // Input that ends early is an error too; otherwise the rest of the chunk would silently keep
    // its initial zeros.
    return o == expected;
}

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

}  // namespace

// Joins only, without checking the id: folder "saves" and id "cave" give cave.terrain inside
// saves.
std::string TerrainFile::PathFor(const std::string& folder, const std::string& id) {
    return (std::filesystem::path(folder) / (id + Extension)).string();
}

bool TerrainFile::IsValidId(const std::string& id) {
    // The leading dot is refused so that "." and ".." cannot pass.
    if (id.empty() || id[0] == '.') {
        return false;
    }
    for (char c : id) {
        // Plain ASCII ranges keep the answer independent of the locale. Path separators are not in
        // the set, so an id such as "a/b" fails.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool TerrainFile::Save(const std::string& path, const Header& header, const std::vector<Chunk>& chunks,
                       std::string* error) {
    Writer w;
    w.Raw(kMagic, 4);
    w.U32(kVersion);
    w.U32(static_cast<uint32_t>(header.Dims.x));
    w.U32(static_cast<uint32_t>(header.Dims.y));
    w.U32(static_cast<uint32_t>(header.Dims.z));
    w.U32(static_cast<uint32_t>(header.ChunkSize));
    w.F32(header.VoxelSize);
    w.U32(static_cast<uint32_t>(header.Id.size()));
    w.Raw(header.Id.data(), header.Id.size());
    w.U32(static_cast<uint32_t>(chunks.size()));
    std::vector<uint8_t> packed;
    for (const Chunk& chunk : chunks) {
        // The buffer is reused between chunks and Pack appends, so it has to be emptied each time.
        packed.clear();
        Pack(chunk.Voxels.data(), chunk.Voxels.size(), packed);
        w.U32(chunk.Index);
        w.U32(static_cast<uint32_t>(packed.size()));
        w.Raw(packed.data(), packed.size());
    }
    // The sum is computed before U64 appends it, so it covers every byte except itself.
    w.U64(Checksum(w.Bytes.data(), w.Bytes.size()));

    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            SetError(error, "cannot create folder '" + target.parent_path().string() + "': " + ec.message());
            return false;
        }
    }
    // The temporary file sits beside the target, so the rename stays within one folder. A failed
    // write leaves the old file as it was.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(w.Bytes.data()),
                   static_cast<std::streamsize>(w.Bytes.size()));
        // Flushing pushes buffered bytes out now, so that a write error shows in the stream state
        // tested below. The enclosing block then closes the file before the rename.
        file.flush();
        if (!file) {
            SetError(error, "cannot write '" + temp + "'");
            file.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // The message is built before the cleanup, because remove overwrites ec.
        SetError(error, "cannot replace '" + path + "': " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool TerrainFile::Load(const std::string& path, const Header& expected, int chunkCount,
                       std::vector<Chunk>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, "cannot read '" + path + "': " + ec.message());
        return false;
    }
    // The lower limit also keeps size - 8 from wrapping below.
    if (size < 16 || size > kMaxFileBytes) {
        SetError(error, "'" + path + "' has an implausible size of " + std::to_string(size) + " bytes");
        return false;
    }
    std::vector<uint8_t> bytes(size);
    {
        std::ifstream file(path, std::ios::binary);
        file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        if (!file) {
            SetError(error, "cannot read '" + path + "'");
            return false;
        }
    }
    // The last 8 bytes hold the checksum. Checking it first means that accidental damage is
    // reported as such and not as a confusing header error.
    Reader trailer(bytes.data() + size - 8, 8);
    uint32_t lo = 0, hi = 0;
    trailer.U32(lo);
    trailer.U32(hi);
    if ((static_cast<uint64_t>(hi) << 32 | lo) != Checksum(bytes.data(), size - 8)) {
        SetError(error, "'" + path + "' is damaged (checksum mismatch)");
        return false;
    }

    Reader r(bytes.data(), size - 8);
    char magic[4];
    uint32_t version = 0, dx = 0, dy = 0, dz = 0, chunkSize = 0, idLength = 0, count = 0;
    float voxelSize = 0;
    if (!r.Raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
        SetError(error, "'" + path + "' is not a terrain file");
        return false;
    }
    if (!r.U32(version) || version != kVersion) {
        SetError(error, "'" + path + "' has unsupported version " + std::to_string(version));
        return false;
    }
    // The id length is capped at 1024 before it is used to allocate the string.
    if (!r.U32(dx) || !r.U32(dy) || !r.U32(dz) || !r.U32(chunkSize) || !r.F32(voxelSize) ||
        !r.U32(idLength) || idLength > 1024) {
        SetError(error, "'" + path + "' has a truncated header");
        return false;
    }
    std::string id(idLength, '\0');
    if (!r.Raw(id.data(), idLength) || !r.U32(count)) {
        SetError(error, "'" + path + "' has a truncated header");
        return false;
    }
    // All of these must match, because chunk indices and voxel counts only make sense for the same
    // grid. From here on chunkSize equals the caller's value.
    if (glm::ivec3(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dz)) != expected.Dims ||
        static_cast<int>(chunkSize) != expected.ChunkSize || voxelSize != expected.VoxelSize ||
        id != expected.Id) {
        SetError(error, "'" + path + "' belongs to another terrain ('" + id + "', " + std::to_string(dx) +
                            "x" + std::to_string(dy) + "x" + std::to_string(dz) + " voxels of " +
                            std::to_string(voxelSize) + ", chunks of " + std::to_string(chunkSize) + ")");
        return false;
    }
    if (count > static_cast<uint32_t>(chunkCount)) {
        SetError(error,
                 "'" + path + "' lists " + std::to_string(count) + " chunks, more than the terrain has");
        return false;
    }
    // One density and one material byte per voxel: chunk size 16 gives 2 * 4096 = 8192 bytes.
    const size_t voxelBytes = 2 * static_cast<size_t>(chunkSize) * chunkSize * chunkSize;
    std::vector<bool> seen(chunkCount, false);
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0, packedSize = 0;
        if (!r.U32(index) || !r.U32(packedSize)) {
            SetError(error, "'" + path + "' is truncated");
            return false;
        }
        const uint8_t* packed = r.Take(packedSize);
        // The range test comes first because seen is indexed by the same number. A chunk listed
        // twice is refused, so each index appears at most once in out.
        if (index >= static_cast<uint32_t>(chunkCount) || seen[index] || packed == nullptr) {
            SetError(error, "'" + path + "' has a bad entry for chunk " + std::to_string(index));
            return false;
        }
        seen[index] = true;
        Chunk chunk{index, std::vector<uint8_t>(voxelBytes)};
        if (!Unpack(packed, packedSize, chunk.Voxels.data(), voxelBytes)) {
            SetError(error, "'" + path + "' has damaged voxels for chunk " + std::to_string(index));
            return false;
        }
        out.push_back(std::move(chunk));
    }
    // The chunk count must account for every byte up to the checksum.
    if (!r.AtEnd()) {
        SetError(error, "'" + path + "' has trailing bytes");
        return false;
    }
    return true;
}

}  // namespace engine::terrain
