/*
 * Forwards parameter changes to the animator passed in and keeps no state of its own, so the order
 * of calls on that animator is what matters.
 */
#include "game/core/AnimationTools.h"

#include "game/core/Random.h"

namespace game {

void AnimationTools::ResetAnimator(engine::anim::Animator& controller) {
    controller.Rebind();
    // A zero step applies the rebind without advancing time.
    controller.Update(0.0f);
}

void AnimationTools::SetAnimation(engine::anim::Animator& controller, int triggerId, int randomValue,
                                  std::string_view randomParameterName) {
    // Leaving early also keeps the random parameter, so a pending trigger retains the variant
    // chosen for it.
    if (controller.GetBool(triggerId)) {
        return;
    }
    if (!randomParameterName.empty()) {
        // Set before the trigger so the variant is in place when the trigger fires.
        controller.SetInteger(randomParameterName, randomValue);
    }
    controller.SetTrigger(triggerId);
}

void AnimationTools::SetAnimationSpeed(engine::anim::Animator& controller, std::string_view parameterName,
                                       float speed) {
    controller.SetFloat(parameterName, speed);
}

void AnimationTools::SetAnimationBool(engine::anim::Animator& controller, std::string_view parameterName,
                                      bool state) {
    controller.SetBool(parameterName, state);
}

void AnimationTools::SetAnimationNumber(engine::anim::Animator& controller, std::string_view parameterName,
                                        int number) {
    controller.SetInteger(parameterName, number);
}

void AnimationTools::ResetAnimationTrigger(engine::anim::Animator& controller, int triggerId) {
    controller.ResetTrigger(triggerId);
}

void Utility::Animation::SetAnimationBlend(engine::anim::Animator& controller, std::string_view parameterName,
                                           int amount) {
    float value = 0;
    if (amount > 1) {
        // With amount 5 the step is 0.25, so a draw of 3 gives 0.75. An amount of 1 would divide
        // by zero and therefore keeps 0.
        value = (1.0f / static_cast<float>(amount - 1)) * static_cast<float>(Random::Range(0, amount));
    }
    controller.SetFloat(parameterName, value);
}

}  // namespace game
