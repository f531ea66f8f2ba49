#pragma once
// Short wrappers over an animation controller that rule code and scene scripts share: resetting it, firing a
// trigger with a random variant, and setting parameters by name.

#include <string_view>

#include "engine/anim/Animator.h"
#include "game/core/Utility.h"

namespace game {

/// Animation controller wrappers (all static).
class AnimationTools {
public:
    /// Back to the default state and parameters, applied at once.
    static void ResetAnimator(engine::anim::Animator& controller);
    /// Fires the trigger unless it is already set; first sets the integer parameter `randomParameterName`
    /// (when given) to `randomValue`.
    static void SetAnimation(engine::anim::Animator& controller, int triggerId, int randomValue = 0,
                             std::string_view randomParameterName = {});
    static void SetAnimationSpeed(engine::anim::Animator& controller, std::string_view parameterName,
                                  float speed);
    static void SetAnimationBool(engine::anim::Animator& controller, std::string_view parameterName,
                                 bool state);
    static void SetAnimationNumber(engine::anim::Animator& controller, std::string_view parameterName,
                                   int number);
    static void ResetAnimationTrigger(engine::anim::Animator& controller, int triggerId);
};

/// The same wrappers as AnimationTools, plus a random blend position.
class Utility::Animation : public AnimationTools {
public:
    /// Sets the float parameter to one of `amount` evenly spaced positions in 0..1, chosen at random (0 when
    /// there are fewer than two positions).
    static void SetAnimationBlend(engine::anim::Animator& controller, std::string_view parameterName,
                                  int amount);
};

}  // namespace game
