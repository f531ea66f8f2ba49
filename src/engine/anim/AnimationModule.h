#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the animation types (controllers, animators) with the reflection registry, once a process.
void RegisterAnimationTypes();

/// The animation module: its types, and animation controllers advancing (and firing their events) in the
/// frame's animation step, before the tweens.
Module AnimationModule();

}  // namespace engine
