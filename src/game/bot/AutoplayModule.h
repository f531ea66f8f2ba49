#pragma once
// The autoplay bot as a module of the engine: attach it after the game's module. It makes the engine's
// Autoplayer (off until switched on), runs it at the end of every frame, and adds the verb `autoplay on|off`
// and the query `get autoplay` to the automation table.

#include "engine/host/ModuleHost.h"

namespace engine {
class Scene;
}

namespace game {

/// The bot's module.
engine::Module AutoplayModule();

/// Switches the bot of the engine whose scene this is on or off; false when the module is not attached.
bool SetAutoplay(engine::Scene& scene, bool enabled);

}  // namespace game
