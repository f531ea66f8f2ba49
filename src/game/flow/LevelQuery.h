#pragma once
// The automation's view of the level being played: `get level` (what is loaded, how far its set-up has come,
// its clock and goal), `probe X Z` (the ground under a point) and the debug aid `arrive NAME` (what the
// arrival of a dug-out item's icon at its counter does, so a level can be completed before anyone digs).

#include "engine/core/Json.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

/// Everything `get level` answers.
engine::Json DescribeLevel(engine::Scene& scene);

/// Registers `get level`, `probe` and `arrive` on the engine's automation.
void RegisterLevelQueries(engine::ModuleHost& engine);

}  // namespace game
