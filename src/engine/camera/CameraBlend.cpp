/*
 * Turns the time passed in a camera change into the destination's share of the view, and ties the
 * blend types to their content names. The brain feeds its running elapsed time to Weight and mixes
 * two poses by the result. The registration exposes styles, blends and rules by name, so authored
 * data can fill them.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Ease.h"

namespace engine::camera {

float CameraBlend::Weight(float elapsed) const {
    if (IsCut()) {
        return 1.0f;
    }
    // IsCut has already ruled out a zero, negative or NaN Time, so the division is sound. With
    // Time 2, an elapsed 0.5 gives t = 0.25. t is not clamped here; the brain ends a blend once
    // elapsed reaches Time.
    float t = elapsed / Time;
    switch (Style) {
        case BlendStyle::Linear:
            return tween::Evaluate(tween::Ease::Linear, t);
        case BlendStyle::EaseIn:
            return tween::Evaluate(tween::Ease::InSine, t);
        case BlendStyle::EaseOut:
            return tween::Evaluate(tween::Ease::OutSine, t);
        case BlendStyle::EaseInOut:
            return tween::Evaluate(tween::Ease::InOutSine, t);
        case BlendStyle::Cut:
            break;
    }
    return 1.0f;
}

const char* BlendStyleName(BlendStyle style) {
    switch (style) {
        case BlendStyle::Cut:
            return "Cut";
        case BlendStyle::EaseInOut:
            return "EaseInOut";
        case BlendStyle::Linear:
            return "Linear";
        case BlendStyle::EaseIn:
            return "EaseIn";
        case BlendStyle::EaseOut:
            return "EaseOut";
    }
    // Reached only by a value outside the enum.
    return "?";
}

/// Registers the authored types of this file with the reflection registry.
void RegisterCameraBlendTypes() {
    // These strings match the ones BlendStyleName returns; a new style needs an entry in both
    // places and a case in Weight.
    RegisterEnum<BlendStyle>("CameraBlendStyle", {{"Cut", BlendStyle::Cut},
                                                  {"EaseInOut", BlendStyle::EaseInOut},
                                                  {"Linear", BlendStyle::Linear},
                                                  {"EaseIn", BlendStyle::EaseIn},
                                                  {"EaseOut", BlendStyle::EaseOut}});
    RegisterRecord<CameraBlend>("CameraBlend")
        .Field("Style", &CameraBlend::Style)
        .Field("Time", &CameraBlend::Time);
    RegisterRecord<CameraBlendRule>("CameraBlendRule")
        .Field("From", &CameraBlendRule::From)
        .Field("To", &CameraBlendRule::To)
        .Field("Blend", &CameraBlendRule::Blend);
}

}  // namespace engine::camera
