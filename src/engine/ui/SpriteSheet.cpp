/*
 * Collects named painters, then produces all their pictures once, either from a cache file or by
 * running the painters on several threads. Registration and cache setup must come before the first
 * call to Pictures, which triggers the work and closes the sheet to both. ReadCache accepts a file
 * only if its checksum, stamp, ids and length all match; otherwise everything is painted afresh
 * and, if no painter failed, WriteCache replaces the file. A mutex guards the setup state, and a
 * once flag guards the painting.
 */
#include "engine/ui/SpriteSheet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <thread>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine::ui {
namespace {

// The cache file: this tag, the stamp, the sprites in registration order (id, width, height, the four
// border values, RGBA pixels), then a checksum of all that. Numbers are in the machine's own byte order: the
// file never leaves the machine that wrote it.
constexpr char kCacheTag[8] = {'S', 'P', 'W', 'K', 'S', 'H', 'T', '1'};
// Bounds both sides before pixels are allocated, so one entry asks for at most 8192 x 8192 x 4
// bytes, 256 MiB.
constexpr uint32_t kMaxCachedSide = 8192;

// A quick 64-bit hash of the bytes, a word at a time: enough to tell a damaged file.
uint64_t Checksum(const char* data, size_t size) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        // Multiplying carries bits only upwards, so the high half is folded back down.
        h ^= h >> 32;
    }
    for (; i < size; ++i) {
        h = (h ^ static_cast<uint8_t>(data[i])) * 0xC4CEB9FE1A85EC53ull;
    }
    return h ^ (h >> 29);
}

void Put(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}
void PutU32(std::string& out, uint32_t value) {
    Put(out, &value, sizeof value);
}

// Reads what the cache file holds, front to back; every read fails once the bytes run out.
struct CacheReader {
    const std::string& Bytes;
    size_t At = 0;

    bool Get(void* out, size_t size) {
        // At never passes the end, so this subtraction cannot wrap, whereas At + size could for a
        // huge size.
        if (size > Bytes.size() - At) {
            return false;
        }
        std::memcpy(out, Bytes.data() + At, size);
        At += size;
        return true;
    }
    bool GetU32(uint32_t& value) { return Get(&value, sizeof value); }
    bool GetString(std::string& text) {
        uint32_t size = 0;
        if (!GetU32(size) || size > Bytes.size() - At) {
            return false;
        }
        text.assign(Bytes.data() + At, size);
        At += size;
        return true;
    }
};

}  // namespace

bool SpriteSheet::Register(std::string id, Painter paint) {
    std::lock_guard lock(_mutex);
    auto refuse = [&](const std::string& why) {
        Log::Error("Sprite '" + id + "' not registered: " + why);
        return false;
    };
    if (_painted) {
        return refuse("its sheet has already been painted");
    }
    if (!paint) {
        return refuse("no painter");
    }
    for (const Registered& r : _painters) {
        if (r.Id == id) {
            return refuse("the sheet already has a painter for it");
        }
    }
    _painters.push_back({std::move(id), std::move(paint)});
    return true;
}

bool SpriteSheet::UseCacheFile(std::string path, std::string stamp) {
    std::lock_guard lock(_mutex);
    if (_painted) {
        Log::Error("Sprite cache '" + path + "' not used: its sheet has already been painted");
        return false;
    }
    // An empty path leaves the cache off, as PaintAll tests for it.
    _cachePath = std::move(path);
    _cacheStamp = std::move(stamp);
    return true;
}

std::vector<std::string> SpriteSheet::Ids() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> ids;
    for (const Registered& r : _painters) {
        ids.push_back(r.Id);
    }
    return ids;
}

const std::vector<SpriteSheet::Entry>& SpriteSheet::Pictures() const {
    // Concurrent first callers wait here until painting ends. After that nothing changes
    // _pictures, so the reference stays valid as long as the sheet.
    std::call_once(_paintOnce, [this] { PaintAll(); });
    return _pictures;
}

// Painting takes tens of milliseconds for a sheet; the sprites are independent, so a few workers take them
// in turn. Each picture lands in its own slot: the result does not depend on which worker painted it.
void SpriteSheet::PaintAll() const {
    // Held until painting ends, so a painter must not call Register, UseCacheFile or Ids on its
    // own sheet: those take the same mutex.
    std::lock_guard lock(_mutex);
    _painted = true;
    std::string why;
    if (!_cachePath.empty()) {
        if (ReadCache(why)) {
            return;
        }
        Log::Info("Sprites: painting " + std::to_string(_painters.size()) + " sprites (" + why + ")");
    }
    // Sized before any worker starts, so the slots do not move while they are written.
    _pictures.resize(_painters.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // Each worker claims the next free index and stops once the index it gets is past the end.
        for (size_t i = next++; i < _painters.size(); i = next++) {
            _pictures[i].Id = _painters[i].Id;
            ++_painterCalls;
            try {
                _pictures[i].Sprite = _painters[i].Paint();
            } catch (const std::exception& e) {
                Log::Error("Painting sprite '" + _painters[i].Id + "' failed: " + e.what());
                _pictures[i].Sprite = {};
                failed = true;
            }
        }
    };
    // The core count may be reported as 0, hence the floor of 1. Sixteen cores and 40 sprites give
    // 8 workers: 7 threads and the caller.
    size_t workers =
        std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, _painters.size()});
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i) {
        threads.emplace_back(work);
    }
    work();
    // The workers use this function's locals by reference, so they must end before it does, and
    // before the failed flag and the pictures are read.
    for (std::thread& t : threads) {
        t.join();
    }
    // After a failed painter the next run paints again (and says why again) rather than keep the gap.
    if (!_cachePath.empty() && !failed) {
        WriteCache();
    }
}

bool SpriteSheet::ReadCache(std::string& why) const {
    std::optional<std::string> file = Storage::ReadFile(_cachePath);
    if (!file) {
        why = "no cache file yet";
        return false;
    }
    const std::string& bytes = *file;
    // Set ahead so that the plain returns below report damage; the mismatches overwrite it.
    why = "the cache file is damaged";
    // The size test also keeps the subtraction for body from wrapping.
    if (bytes.size() < sizeof kCacheTag + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kCacheTag, sizeof kCacheTag) != 0) {
        return false;
    }
    const size_t body = bytes.size() - sizeof(uint64_t);
    uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + body, sizeof checksum);
    if (checksum != Checksum(bytes.data(), body)) {
        return false;
    }
    CacheReader in{bytes, sizeof kCacheTag};
    std::string stamp;
    uint32_t count = 0;
    if (!in.GetString(stamp) || !in.GetU32(count)) {
        return false;
    }
    if (stamp != _cacheStamp) {
        why = "the cache file was made by another build";
        return false;
    }
    // Checked before the list is allocated, so the file's own count cannot decide its size.
    if (count != _painters.size()) {
        why = "the cache file holds other sprites";
        return false;
    }
    std::vector<Entry> pictures(count);
    for (uint32_t i = 0; i < count; ++i) {
        Entry& entry = pictures[i];
        uint32_t width = 0, height = 0;
        if (!in.GetString(entry.Id) || !in.GetU32(width) || !in.GetU32(height) ||
            !in.Get(&entry.Sprite.Border, sizeof entry.Sprite.Border) || width > kMaxCachedSide ||
            height > kMaxCachedSide) {
            return false;
        }
        // Order counts too: the same ids registered in another order are painted again.
        if (entry.Id != _painters[i].Id) {
            why = "the cache file holds other sprites";
            return false;
        }
        entry.Sprite.Picture.Width = static_cast<int>(width);
        entry.Sprite.Picture.Height = static_cast<int>(height);
        entry.Sprite.Picture.Pixels.resize(size_t{width} * height * 4);
        if (!in.Get(entry.Sprite.Picture.Pixels.data(), entry.Sprite.Picture.Pixels.size())) {
            return false;
        }
    }
    // The reader can also see the trailing checksum, so entries that run into it, or stop short of
    // it, are caught here.
    if (in.At != body) {
        return false;
    }
    _pictures = std::move(pictures);
    return true;
}

// Writes the fields in the order and widths ReadCache expects, so the two must change together.
// Pixels carry no length of their own: the reader derives it as width x height x 4.
void SpriteSheet::WriteCache() const {
    std::string out(kCacheTag, sizeof kCacheTag);
    PutU32(out, static_cast<uint32_t>(_cacheStamp.size()));
    out += _cacheStamp;
    PutU32(out, static_cast<uint32_t>(_pictures.size()));
    for (const Entry& entry : _pictures) {
        const Image& picture = entry.Sprite.Picture;
        PutU32(out, static_cast<uint32_t>(entry.Id.size()));
        out += entry.Id;
        // A negative side would turn into a huge unsigned number, so it is stored as 0.
        PutU32(out, static_cast<uint32_t>(std::max(picture.Width, 0)));
        PutU32(out, static_cast<uint32_t>(std::max(picture.Height, 0)));
        Put(out, &entry.Sprite.Border, sizeof entry.Sprite.Border);
        Put(out, picture.Pixels.data(), picture.Pixels.size());
    }
    const uint64_t checksum = Checksum(out.data(), out.size());
    Put(out, &checksum, sizeof checksum);
    std::string error;
    if (!Storage::WriteFileAtomic(_cachePath, out, &error)) {
        Log::Info("Sprites: the cache is not kept (" + error + "); the next start paints again");
    }
}

}  // namespace engine::ui
