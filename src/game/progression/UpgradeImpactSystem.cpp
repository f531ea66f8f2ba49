/*
 * Loops over the matching entities with an empty body, so running it has no effect.
 */
#include "game/progression/UpgradeImpactSystem.h"

namespace game {

void UpgradeImpactSystem::Run() {
    for ([[maybe_unused]] engine::ecs::Entity entity : _upgradeEvents) {
    }
}

}  // namespace game
