#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the UI types (canvases, rect transforms, images, labels, buttons, sliders, joysticks) with the
/// reflection registry and the world canvas shader with the renderer's shaders, once a process.
void RegisterUiTypes();

/// The UI module: its types, a UI system for the engine's scene (input routed in the events step; while a
/// renderer is there, screen canvases drawn as a screen overlay and world canvases in a world pass, its
/// sprites lent to world images and labels), and the `tap`, `stick` and `release` verbs.
Module UiModule();

}  // namespace engine
