#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// The haptics module: a `haptics::Haptics` as a scene service, its patterns advancing every frame, and
/// `get haptics`. Headless engines record pulses only; others rumble the first game controller through SDL,
/// whose controller support starts with the first pulse.
Module HapticsModule();

}  // namespace engine
