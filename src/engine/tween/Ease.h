#pragma once
// Easing curves for tweens: how progress through a tween (0..1 of its duration) maps to progress of the
// value. Content names them by their enum names ("OutBack").

namespace engine::tween {

/// The easing curves a tween can follow. In* start slow, Out* end slow, InOut* do both.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// How a looping tween starts its next loop: from the start again, back the way it came, or from where the
/// previous loop ended (the change adds up; sequences, punches and shakes restart instead).
enum class LoopType { Restart, Yoyo, Incremental };

/// Overshoot of the Back eases.
inline constexpr float kBackOvershoot = 1.70158f;

/// Eased progress for progress `t`; `t` is clamped to 0..1 and the ends map exactly to 0 and 1.
float Evaluate(Ease ease, float t);

/// The enum name of an ease ("OutBack").
const char* EaseName(Ease ease);

}  // namespace engine::tween
