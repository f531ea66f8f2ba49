#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Sound.h"

namespace soundgen {

/// One sound the game asks for: its name (the file and the asset id), how it is made and how it is levelled.
struct SoundEntry {
    std::string Name;
    std::function<Sound(bool report)> Make;
    /// Effects are levelled by their peak; music levels itself by loudness (0 here).
    double PeakDb = 0;
    /// Authored to loop: its AudioClip document says so.
    bool SeamlessLoop = false;
    /// Long enough to be played from its file rather than held in memory (music).
    bool Stream = false;
};

/// Every sound, in the order they are generated.
const std::vector<SoundEntry>& SoundCatalog();

}  // namespace soundgen
