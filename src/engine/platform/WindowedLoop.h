#pragma once
// The windowed main loop: opens the window and the renderer, then each frame pumps the platform events into
// the input state, runs the engine's frame with the real time that passed and presents it, honouring vsync,
// the clock's target frame rate and its screen-sleep setting. Lifecycle goes to the engine: focus lost or
// minimised pauses, focus back resumes, closing the window or SIGINT/SIGTERM quits, then everything is torn
// down in order (renderer before its GL context).

#include "engine/platform/Window.h"

namespace engine {

class Engine;

/// Runs the game in a window until it quits; returns the process exit code (1 when the window or its GL
/// context cannot be made, with the reason logged).
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace engine
