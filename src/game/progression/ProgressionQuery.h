#pragma once
// The automation queries "get missions" (the chain, the current mission's tasks and what the mission screen
// shows) and "get upgrades" (each upgrade's level, price and panel texts).

#include "engine/scene/Reflection.h"

namespace engine {
class ModuleHost;
}

namespace game {

class SharedData;
class GameUI;

/// The current mission's index and tasks (type, current, goal, done), whether the claim is enabled, and each
/// mission card as the screen shows it (texts, reward sprite, colour name, check, fill).
engine::Json DescribeMissions(const SharedData& data, const GameUI& ui);
/// Every upgrade of the catalogue: type, level, max, price, can buy, unlocked, and its panel texts.
engine::Json DescribeUpgrades(const SharedData& data);

/// Registers "get missions" and "get upgrades" on the engine's automation.
void RegisterProgressionQueries(engine::ModuleHost& engine);

}  // namespace game
