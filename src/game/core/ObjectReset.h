#pragma once
// Bringing a body and an animation controller back to rest, before their object leaves the scene or is
// reused.

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"

namespace game {

/// Sets the body's velocity and angular velocity to zero.
void ResetRigibodyVelocity(engine::Rigidbody& body);

/// Rebinds the controller and updates it by zero time, so it stands in its default state.
void ResetAnimator(engine::anim::Animator& animator);

}  // namespace game
