/*
 * Streams a WAVE file into a ring of float frames shared by two threads without a lock. Fill
 * advances _filled and Release advances _released, so each counter has one writing thread once the
 * ring is built. Fill stays within kCapacity frames of _released, which keeps it from overwriting
 * frames still to be played.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Frames read from the file at a time.
constexpr int64_t kReadFrames = 4096;

}  // namespace

// Both counters start at `first`, so the ring begins empty. A failed open is only remembered here;
// the first Read logs it.
StreamRing::StreamRing(std::shared_ptr<const StreamedFile> file, int64_t first)
    : _file(std::move(file)),
      _channels(static_cast<size_t>(_file->Layout.Channels)),
      _length(static_cast<int64_t>(_file->Layout.Frames)),
      _samples(static_cast<size_t>(kCapacity) * _channels, 0.0f),
      _released(first),
      _filled(first) {
    _handle = std::fopen(_file->Path.c_str(), "rb");
    if (!_handle) {
        _openError = std::strerror(errno);
    }
}

StreamRing::~StreamRing() {
    if (_handle) {
        std::fclose(_handle);
    }
}

// Only moves forward. The release store pairs with the acquire in Fill, so reads of the old frames
// are over before their room is reused.
void StreamRing::Release(int64_t index) {
    if (index > _released.load(std::memory_order_relaxed)) {
        _released.store(index, std::memory_order_release);
    }
}

void StreamRing::Fill() {
    if (_length <= 0) {
        return;
    }
    const int64_t released = _released.load(std::memory_order_acquire);
    int64_t filled = _filled.load(std::memory_order_relaxed);
    if (filled < released) {
        // The voice played on through frames that were never filled; go on from where it is.
        filled = released;
        _filled.store(filled, std::memory_order_release);
    }
    const int64_t end = released + kCapacity;
    while (filled < end) {
        // The second modulo handles negative numbers: with 1000 frames in the file, frame -1 gives
        // -1, then 999.
        const int64_t at = ((filled % _length) + _length) % _length;
        const int64_t slot = filled & (kCapacity - 1);
        // Stops at the full ring, the file's end or the array's end, so each read is contiguous.
        // In a 10000-frame file, a read at 8192 takes 1808 frames and the next starts at 0.
        const int64_t frames = std::min({end - filled, _length - at, kCapacity - slot, kReadFrames});
        if (!Read(at, filled, frames)) {
            // Overwrites stale samples from an earlier pass, since _filled advances even after a
            // failure.
            std::fill_n(_samples.begin() + slot * static_cast<int64_t>(_channels),
                        frames * static_cast<int64_t>(_channels), 0.0f);
        }
        filled += frames;
        // Published only after the samples are written; Frame's acquire load relies on that order.
        _filled.store(filled, std::memory_order_release);
    }
}

bool StreamRing::Read(int64_t at, int64_t index, int64_t frames) {
    if (_failed) {
        return false;
    }
    const WavLayout& layout = _file->Layout;
    const size_t frameBytes = layout.FrameBytes();
    const size_t bytes = static_cast<size_t>(frames) * frameBytes;
    auto fail = [&](const std::string& why) {
        Log::Error("audio: cannot read '" + _file->Path + "' (" + why + "); it plays on as silence");
        _failed = true;
        return false;
    };
    if (!_handle) {
        return fail(_openError);
    }
    // Consecutive reads need no seek; a loop's wrap to frame 0 does.
    if (_handleAt != at) {
        const auto offset = static_cast<long>(layout.DataOffset + static_cast<size_t>(at) * frameBytes);
        if (std::fseek(_handle, offset, SEEK_SET) != 0) {
            return fail(std::strerror(errno));
        }
    }
    _bytes.resize(bytes);
    if (std::fread(_bytes.data(), 1, bytes, _handle) != bytes) {
        _handleAt = -1;
        return fail(std::ferror(_handle) ? std::strerror(errno) : "the file is shorter than it was");
    }
    _handleAt = at + frames;
    ConvertWavFrames(layout, _bytes.data(), static_cast<size_t>(frames),
                     _samples.data() + static_cast<size_t>(index & (kCapacity - 1)) * _channels);
    return true;
}

}  // namespace engine
