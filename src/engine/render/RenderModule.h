#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the render types (meshes, textures, materials, the drawing components) with the reflection
/// registry, once a process.
void RegisterRenderTypes();

/// The render module: its types, the built-in meshes, textures and materials (there for content to name,
/// with or without a window), particle systems advancing on scaled time after the tweens (they pause with the
/// game and run headless), and terrain renderers copying their remeshed chunks after the late update, once
/// the frame's buffered strokes have been carved.
Module RenderModule();

}  // namespace engine
