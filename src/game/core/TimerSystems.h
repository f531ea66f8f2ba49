#pragma once
// The timer group's contents.

#include "engine/ecs/Ecs.h"

namespace game {

/// Adds the sixteen timer systems to `group`, one per kind, in their fixed order (EnableTimer first,
/// ShowingEarningViewTimer last). The group must have the engine clock injected.
void AddTimerSystems(engine::ecs::Systems& group);

}  // namespace game
