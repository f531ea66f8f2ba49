#pragma once
// Automation commands for the renderer: "get render" (the last frame's statistics) and "screenshot PATH".
// They answer sensibly in headless runs, where there is no renderer.

#include <functional>

namespace engine {

class Automation;
class Renderer;

/// Adds "get render" and "screenshot PATH"; `renderer` returns the live renderer or null.
void RegisterRenderAutomation(Automation& automation, std::function<Renderer*()> renderer);

}  // namespace engine
