/*
 * Maps progress between two animation keys to eased progress, and translates the ease names used
 * in content into enum values. The name lookup scans a constant table, and the value it yields
 * selects the formula in the easing switch. Nothing here keeps mutable state, so calls are
 * independent and need no order.
 */
#include "engine/anim/CurveEase.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine::anim {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// A new ease needs an entry here, a case in ApplyCurveEase and its name in the separate literal in
// CurveEaseNames; nothing ties the three together.
constexpr std::pair<std::string_view, CurveEase> kNames[] = {
    {"Linear", CurveEase::Linear},     {"Stepped", CurveEase::Stepped},       {"InQuad", CurveEase::InQuad},
    {"OutQuad", CurveEase::OutQuad},   {"InOutQuad", CurveEase::InOutQuad},   {"InCubic", CurveEase::InCubic},
    {"OutCubic", CurveEase::OutCubic}, {"InOutCubic", CurveEase::InOutCubic}, {"InSine", CurveEase::InSine},
    {"OutSine", CurveEase::OutSine},   {"InOutSine", CurveEase::InOutSine},   {"InBack", CurveEase::InBack},
    {"OutBack", CurveEase::OutBack},   {"InOutBack", CurveEase::InOutBack},
};

}  // namespace

// u is not clamped, so Linear turns 1.5 into 1.5; callers keep it within 0..1.
float ApplyCurveEase(CurveEase ease, float u) {
    switch (ease) {
        case CurveEase::Linear:
            return u;
        case CurveEase::Stepped:
            return u >= 1.0f ? 1.0f : 0.0f;
        case CurveEase::InQuad:
            return u * u;
        case CurveEase::OutQuad:
            return 1.0f - (1.0f - u) * (1.0f - u);
        case CurveEase::InOutQuad:
            return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        case CurveEase::InCubic:
            return u * u * u;
        case CurveEase::OutCubic: {
            float v = 1.0f - u;
            return 1.0f - v * v * v;
        }
        case CurveEase::InOutCubic: {
            if (u < 0.5f) {
                return 4.0f * u * u * u;
            }
            float v = 1.0f - u;
            return 1.0f - 4.0f * v * v * v;
        }
        case CurveEase::InSine:
            return 1.0f - std::cos(u * kPi * 0.5f);
        case CurveEase::OutSine:
            return std::sin(u * kPi * 0.5f);
        case CurveEase::InOutSine:
            return 0.5f * (1.0f - std::cos(u * kPi));
        // Dips below 0 first: u = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        case CurveEase::InBack:
            return u * u * ((kBack + 1.0f) * u - kBack);
        case CurveEase::OutBack: {
            float v = u - 1.0f;
            return 1.0f + v * v * ((kBack + 1.0f) * v + kBack);
        }
        case CurveEase::InOutBack: {
            if (u < 0.5f) {
                float v = 2.0f * u;
                return 0.5f * v * v * ((kBackInOut + 1.0f) * v - kBackInOut);
            }
            // Shifts the second half to v in -1..0; at u = 0.5 both halves give 0.5, so the curve
            // has no jump.
            float v = 2.0f * u - 2.0f;
            return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
        }
    }
    // Reached only for a value outside the enumerators, which then eases linearly.
    return u;
}

// The match is exact and case-sensitive: "outquad" yields nullopt.
std::optional<CurveEase> CurveEaseFromName(std::string_view name) {
    for (const auto& [n, e] : kNames) {
        if (n == name) {
            return e;
        }
    }
    return std::nullopt;
}

std::string_view CurveEaseNames() {
    return "Linear, Stepped, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, "
           "InOutSine, InBack, OutBack, InOutBack";
}

}  // namespace engine::anim
