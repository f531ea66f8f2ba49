#pragma once
// The automation's view of the digging: `get shovel` (the player's shovel: where it is and goes, its brush,
// its level and experience, its digging) and `get items` (every buried item and decor piece).

#include "engine/core/Json.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

engine::Json DescribeShovel(engine::Scene& scene);
engine::Json DescribeItems(engine::Scene& scene);

/// Registers `get shovel` and `get items` on the engine's automation.
void RegisterDiggingQueries(engine::ModuleHost& engine);

}  // namespace game
