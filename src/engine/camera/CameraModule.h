#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the camera types (virtual cameras, brains, blends, impulse sources) with the reflection
/// registry, once a process.
void RegisterCameraModuleTypes();

/// The virtual-camera module: its types, the camera brains advancing after the late update, and
/// `get camera`.
Module CameraModule();

}  // namespace engine
