/*
 * Turns tween progress into eased progress with one closed formula per curve, and ties each curve
 * to its name. Evaluate settles the two ends first, so its formulas only ever see progress
 * strictly between 0 and 1. The power curves share the small helpers above it, and the three
 * bounces are all built from OutBounce. EaseName and RegisterEaseTypes read the same kEases table,
 * so the names they give agree.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Reflection.h"

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal curvature, one per bounce. Since n is d squared, each piece peaks at 1
// where the next begins: at t = 2 / d the second gives n * (0.5 / d)² + 0.75 = 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Expects n of at least 1; anything lower returns t unchanged.
float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}
// InPower turned half around: for n = 2, t = 0.25 gives 1 - 0.75² = 0.4375.
float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
float InOutPower(float t, int n) {
    if (t < 0.5f) {
        // The factor makes both halves meet at 0.5: for n = 3, t = 0.25 gives 4 * 0.015625 =
        // 0.0625 and t = 0.75 gives 0.9375.
        return Power(2, n - 1) * Power(t, n);
    }
    return 1 - Power(-2 * t + 2, n) / 2;
}

struct EaseEntry {
    const char* Name;
    Ease Value;
};

// A new ease needs an entry here and a case in Evaluate. Without the entry its name is "?" and it
// isn't registered; without the case it plays as linear.
constexpr EaseEntry kEases[] = {
    {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
    {"InSine", Ease::InSine},           {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},     {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},         {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands exactly on its end value whatever the curve.
    if (!(t > 0)) {
        // The negated test also sends NaN here.
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3;
    constexpr float c5 = 2 * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            // Near t = 0 this approaches 2^-10, about 0.001, not 0; the pinned ends hide that
            // small jump.
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InBack:
            // Negative until t = c1 / c3, about 0.63, so callers must accept results outside 0..1.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * Power(t - 1, 3) + c1 * Power(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (Power(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (Power(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            // c4 makes one full sine wave last 0.3 of the progress; the 10.75 shift puts the sine
            // at -1 when t reaches 1, so the result ends on 1.
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            // Plays OutBounce backwards and upside down.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, as every enumerator has a case.
    return t;
}

const char* EaseName(Ease ease) {
    for (const auto& e : kEases) {
        if (e.Value == ease) {
            return e.Name;
        }
    }
    // Like the names in the table, a string literal, so callers never free it.
    return "?";
}

/// Registers the authored types of this file with the reflection registry.
void RegisterEaseTypes() {
    std::vector<std::pair<std::string, Ease>> values;
    for (const auto& e : kEases) {
        values.emplace_back(e.Name, e.Value);
    }
    RegisterEnum<Ease>("Ease", std::move(values));
}

}  // namespace engine::tween
