#pragma once

#include <string>

namespace engine::camera {

/// The curve of a change between two virtual cameras. Cut switches at once; the others move over the blend
/// time, slow at the start (EaseIn), at the end (EaseOut), at both (EaseInOut) or at a constant rate.
enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

/// How the brain changes cameras: a curve and how long it takes in seconds (0 behaves as a cut).
struct CameraBlend {
    BlendStyle Style = BlendStyle::EaseInOut;
    float Time = 2.0f;

    /// True when the change happens at once.
    bool IsCut() const { return Style == BlendStyle::Cut || !(Time > 0.0f); }
    /// Blend weight (0..1) after `elapsed` seconds.
    float Weight(float elapsed) const;
};

/// A blend authored for one change of camera. From and To name virtual camera objects (by name or by
/// path); "*" stands for any camera.
struct CameraBlendRule {
    std::string From = "*";
    std::string To = "*";
    CameraBlend Blend;
};

/// The content name of a blend style ("EaseInOut").
const char* BlendStyleName(BlendStyle style);

}  // namespace engine::camera
