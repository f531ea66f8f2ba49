#pragma once
// The automation query "get screens": what every screen shows right now.

#include "engine/scene/Reflection.h"

namespace engine {
class ModuleHost;
}

namespace game {

class GameUI;

/// Every screen of the GameUI in set-up order with its name, shown flag, active flag and the plain text of
/// each label under it (keyed by the label's path below the screen), plus the loading screen's active flag.
engine::Json DescribeScreens(const GameUI& ui);

/// Registers "get screens" on the engine's automation.
void RegisterScreensQuery(engine::ModuleHost& engine);

}  // namespace game
