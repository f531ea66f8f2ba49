#pragma once
// What every booster system shares: the shovel it acts on and the punch of its scale.

#include "engine/ecs/Ecs.h"
#include "engine/scene/Transform.h"

namespace game {

/// The first entity of a shovel filter (the game has one shovel), or a null handle.
template <class FilterT>
engine::ecs::Entity FirstShovel(FilterT& shovels) {
    for (engine::ecs::Entity shovel : shovels) {
        return shovel;
    }
    return {};
}

/// Puts the transform's running tweens back, then punches its scale by `factor` × its local scale for half a
/// second (vibrato 2, elasticity 0.5): a booster's start grows the shovel for a moment, its end shrinks it.
void PunchShovelScale(engine::Transform& transform, float factor);

}  // namespace game
