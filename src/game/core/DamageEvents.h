#pragma once
// Damage and death events of the scheduled combat-style systems. Nothing in this game makes them; the update
// group still deletes them at the end of each run.

#include "engine/ecs/Ecs.h"

namespace game {

/// Damage dealt to the entity carrying it.
struct DamageEvent {
    float Value = 0;
    engine::ecs::Entity Source;
};

/// The entity carrying it has died.
struct DeathEvent {};

}  // namespace game
