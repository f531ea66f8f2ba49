#pragma once
// Sounds played from their files as they go, for long music: a voice holds only a few seconds of float frames
// around its play head, refilled from the file by the main thread while the audio thread plays them.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace engine {

/// A WAVE file whose samples are read as they are played: where it is and how its samples are stored.
/// Shared by the clip and every voice that plays it.
struct StreamedFile {
    std::string Path;
    WavLayout Layout;
};

/// The frames of one streaming voice around its play head, in a ring the main thread fills ahead (Fill) and
/// the audio thread reads behind (Frame, then Release).
///
/// Frames are numbered along the voice's play, not the file's: a loop's second lap goes on from the number
/// of frames in the file, and the frame before the first is the file's last, so the numbers only grow and a
/// loop needs no seam. Frame n holds the file's frame n modulo its length.
///
/// Threads: Fill belongs to the main thread, Frame and Release to the audio thread. The audio thread never
/// waits and never reads from the file: a frame not filled in time reads as missing (an underrun) and plays
/// as silence; the next Fill starts again from where the voice has got to.
class StreamRing {
public:
    /// About 2.7 s at the mixer's rate: enough for the main thread to stall for a long load.
    static constexpr int64_t kCapacity = int64_t{1} << 17;

    /// A ring whose first frame is `first` (may be -1: the frame before the start); nothing is read yet.
    StreamRing(std::shared_ptr<const StreamedFile> file, int64_t first);
    ~StreamRing();
    StreamRing(const StreamRing&) = delete;
    StreamRing& operator=(const StreamRing&) = delete;

    // ---- main thread

    /// Reads from the file until the ring is full. A file that cannot be read any more fills with silence
    /// after one logged error.
    void Fill();

    // ---- audio thread

    /// The samples of frame `index` (Channels() floats), or null when it has not been filled.
    const float* Frame(int64_t index) const {
        if (index < _released.load(std::memory_order_relaxed) ||
            index >= _filled.load(std::memory_order_acquire)) {
            return nullptr;
        }
        return _samples.data() + static_cast<size_t>(index & (kCapacity - 1)) * _channels;
    }
    /// The audio thread will not read any frame before `index` again: Fill may reuse their room.
    void Release(int64_t index);

    int Channels() const { return static_cast<int>(_channels); }

private:
    // Reads `frames` frames from file frame `at` on into the ring from frame `index`; false on a read error.
    bool Read(int64_t at, int64_t index, int64_t frames);

    std::shared_ptr<const StreamedFile> _file;
    size_t _channels = 1;
    int64_t _length = 0;  // frames in the file
    std::vector<float> _samples;
    std::atomic<int64_t> _released;  // frames before this are free (written by the audio thread)
    std::atomic<int64_t> _filled;    // frames before this hold samples (written by the main thread)

    // Main thread.
    std::FILE* _handle = nullptr;
    std::string _openError;
    int64_t _handleAt = -1;  // the file frame the handle reads next; -1 = unknown
    std::vector<uint8_t> _bytes;
    bool _failed = false;
};

}  // namespace engine
