/*
 * Zeroes a body's motion and applies an animator's default state at once, without advancing its
 * time.
 */
#include "game/core/ObjectReset.h"

namespace game {

void ResetRigibodyVelocity(engine::Rigidbody& body) {
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
}

void ResetAnimator(engine::anim::Animator& animator) {
    animator.Rebind();
    animator.Update(0.0f);
}

}  // namespace game
