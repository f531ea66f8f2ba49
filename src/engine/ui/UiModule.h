#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the UI types (canvases, rect transforms, images, labels, buttons, sliders, joysticks) with the
/// reflection registry, once a process.
void RegisterUiTypes();

/// The UI module: its types, a UI system for the engine's scene (input routed in the events step, drawn as
/// a screen overlay while a renderer is there, its sprites lent to world images and labels), and the `tap`,
/// `stick` and `release` verbs.
Module UiModule();

}  // namespace engine
