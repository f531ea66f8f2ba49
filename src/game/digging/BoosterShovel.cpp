/*
 * Punches a transform's scale by a share of its own size, and does nothing when no scene tweens
 * are found.
 */
#include "game/digging/BoosterShovel.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace game {

void PunchShovelScale(engine::Transform& transform, float factor) {
    if (auto* tweens = engine::tween::SceneTweens(transform.GetObject())) {
        // The punch is measured from the local scale, so a scale still in mid-punch has to be put
        // back first.
        tweens->ResetTweensOf(transform);
        tweens->PunchScale(transform, factor * transform.LocalScale(), 0.5f, 2, 0.5f);
    }
}

}  // namespace game
