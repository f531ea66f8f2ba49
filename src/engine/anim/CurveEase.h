#pragma once
// Easing of one key segment of an animation curve: how the progress between two keys (0..1) maps to the
// progress of the value. Content names them ("OutBack"); "Stepped" holds the first key's value.

#include <optional>
#include <string_view>

namespace engine::anim {

/// The ease of a curve segment. In* start slow, Out* end slow, InOut* do both; Back overshoots.
enum class CurveEase {
    Linear,
    Stepped,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased progress for `u` in 0..1 (Back eases leave 0..1 in between; Stepped gives 0 until u reaches 1).
float ApplyCurveEase(CurveEase ease, float u);
/// The ease with this content name, or nothing.
std::optional<CurveEase> CurveEaseFromName(std::string_view name);
/// Every content name, comma separated, for error messages.
std::string_view CurveEaseNames();

}  // namespace engine::anim
