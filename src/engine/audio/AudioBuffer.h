#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// Decoded sound ready for the mixer: interleaved float frames at the mixer rate, one or two channels.
/// Shared between a clip and the voices playing it, and never changed once built.
struct AudioBuffer {
    std::vector<float> Samples;
    int Channels = 1;
    size_t Frames = 0;
};

}  // namespace engine
