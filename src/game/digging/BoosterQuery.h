#pragma once
// The automation's view of the boosters: `get boosters` (the player's stock, the running countdowns, the
// speed-up's dig multiplier and wind lines, the scans, the sensor and the camera's reveal effect, and the
// items the scan has outlined).

#include "engine/core/Json.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

engine::Json DescribeBoosters(engine::Scene& scene);

/// Registers `get boosters` on the engine's automation.
void RegisterBoosterQuery(engine::ModuleHost& engine);

}  // namespace game
