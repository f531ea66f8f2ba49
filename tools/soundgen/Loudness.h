#pragma once

#include "Sound.h"

namespace soundgen {

/// Integrated loudness in LUFS the broadcast way: K-weighting, 400 ms blocks overlapping by 75 %, an absolute
/// gate at -70 LUFS and a relative one 10 LU under the ungated level. -200 for silence.
double IntegratedLoudness(const Sound& sound);

}  // namespace soundgen
