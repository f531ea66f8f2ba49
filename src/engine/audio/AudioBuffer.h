#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

struct StreamedFile;

/// Sound ready for the mixer: interleaved float frames at the mixer rate, one or two channels. Shared
/// between a clip and the voices playing it, and never changed once built. A streamed clip holds no samples
/// here: `Stream` names the file its voices read as they play, and `Frames` is the file's length.
struct AudioBuffer {
    std::vector<float> Samples;
    int Channels = 1;
    size_t Frames = 0;
    std::shared_ptr<const StreamedFile> Stream;
};

}  // namespace engine
