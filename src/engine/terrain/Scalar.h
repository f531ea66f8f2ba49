#pragma once
// Branch-free float helpers for the hot loops: std::min/std::max return references and often compile to
// compare-and-branch, which mispredicts on terrain data.

namespace engine::terrain {

[[gnu::always_inline]] inline float Min(float a, float b) {
    return b < a ? b : a;
}
[[gnu::always_inline]] inline float Max(float a, float b) {
    return a < b ? b : a;
}
[[gnu::always_inline]] inline float Min3(float a, float b, float c) {
    return Min(a, Min(b, c));
}
[[gnu::always_inline]] inline float Max3(float a, float b, float c) {
    return Max(a, Max(b, c));
}
[[gnu::always_inline]] inline float Clamp(float v, float lo, float hi) {
    return Min(Max(v, lo), hi);
}

}  // namespace engine::terrain
