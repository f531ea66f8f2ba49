#pragma once

#include "Sound.h"

namespace soundgen {

/// "ost": the gameplay loop. G major, 120 BPM, 24 bars (48 s): a bouncy groove with a marimba tune, a pulse
/// lead chorus, and a breakdown that builds back into the top.
Sound GameplayLoop(bool report);
/// "ost_menu": the menu loop. C major, 80 BPM, 16 bars (48 s): pads, a soft electric-piano arpeggio, a
/// glockenspiel figure and a flute tune in the second half.
Sound MenuLoop(bool report);

}  // namespace soundgen
