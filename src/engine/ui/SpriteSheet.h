#pragma once
// A sheet of sprites painted by code: named painters registered one call per sprite (the engine's own panels
// and icons, the game's items and badges), painted once a process the first time a sprite library packs the
// sheet. Every library after that packs copies of the same pictures, so a second engine or test fixture
// paints nothing. With a cache file, the pictures one run painted are read back by the next run of the same
// program instead of painted again.

#include <glm/vec4.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace engine::ui {

/// A painted sprite: its picture and its nine-slice borders in pixels (left, bottom, right, top; all zero =
/// not sliced).
struct SpritePicture {
    engine::Image Picture;
    glm::vec4 Border{0.0f};
};

/// Named sprite painters and, once painted, their pictures.
class SpriteSheet {
public:
    /// Paints one sprite; the same picture every call.
    using Painter = std::function<SpritePicture()>;
    /// A sprite of the sheet with its picture.
    struct Entry {
        std::string Id;
        SpritePicture Sprite;
    };

    SpriteSheet() = default;
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    /// Adds the painter of a sprite id. False, with an error logged, for an id the sheet already has, an
    /// empty painter, or once the sheet has been painted (libraries that packed it would never see the
    /// sprite).
    bool Register(std::string id, Painter paint);
    /// Keeps the pictures in a file: Pictures() reads them from it, or paints them and writes it. `stamp`
    /// names what painted them (the program's build, Storage::ExecutableStamp()): a file written under
    /// another stamp, for other sprites, or damaged is painted over and written again. A file that cannot be
    /// written only costs the next run its painting. False, with an error logged, once the sheet has been
    /// painted.
    bool UseCacheFile(std::string path, std::string stamp);

    /// The registered ids, in registration order.
    std::vector<std::string> Ids() const;
    /// Every sprite in registration order, painted on the first call (a few painters at once) and kept. A
    /// painter that throws leaves its picture empty and logs an error naming the sprite.
    const std::vector<Entry>& Pictures() const;
    /// How many times the sheet has run a painter: once per sprite when painted, never again (none when the
    /// pictures came from the cache file).
    int PainterCalls() const { return _painterCalls.load(); }

private:
    void PaintAll() const;
    // Fills _pictures from the cache file; false (and _pictures left empty) when it does not hold this
    // sheet's pictures under this stamp.
    bool ReadCache(std::string& why) const;
    void WriteCache() const;

    struct Registered {
        std::string Id;
        Painter Paint;
    };
    mutable std::mutex _mutex;
    std::vector<Registered> _painters;
    mutable bool _painted = false;
    mutable std::once_flag _paintOnce;
    mutable std::vector<Entry> _pictures;
    mutable std::atomic<int> _painterCalls{0};
    std::string _cachePath;
    std::string _cacheStamp;
};

}  // namespace engine::ui
