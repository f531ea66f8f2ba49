#pragma once

#include <span>
#include <vector>

namespace engine {

/// Band-limited sample-rate conversion with a Kaiser-windowed sinc (32 taps when raising the rate, wider when
/// lowering it so nothing above the new Nyquist folds back). `periodic` treats the input as one turn of a
/// seamless loop, so the seam of a looping clip stays as clean as the rest.
std::vector<float> Resample(std::span<const float> interleaved, int channels, int fromRate, int toRate,
                            bool periodic);

}  // namespace engine
