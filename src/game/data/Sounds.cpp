/*
 * Picks a car hit name by drawing a random index into CarHitSounds.
 */
#include "game/data/Sounds.h"

#include "game/core/Random.h"

namespace game {

std::string_view Sounds::GetRandomCarHit() {
    return CarHitSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(CarHitSounds.size())))];
}

}  // namespace game
