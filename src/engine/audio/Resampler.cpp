#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace engine {
namespace {

constexpr double kZeroCrossings = 16;  // per side, at the filter's own cutoff
constexpr double kKaiserBeta = 9.0;    // about 90 dB of stopband
constexpr double kPassband = 0.96;     // of the lower of the two Nyquist frequencies
constexpr int64_t kMaxPhases = 4096;

double BesselI0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-12) {
            break;
        }
    }
    return sum;
}

struct Kernel {
    double Cutoff;     // in cycles per input sample, times two (1 = input Nyquist)
    double HalfWidth;  // in input samples
    double Norm;

    double operator()(double t) const {
        double x = t * Cutoff;
        double r = x / kZeroCrossings;
        if (r <= -1.0 || r >= 1.0) {
            return 0.0;
        }
        double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        return Cutoff * sinc * BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) * Norm;
    }
};

// Weights of the taps around an output position that lies `frac` input samples after tap 0; taps run from
// 1 - half to half. They are normalised so a constant signal keeps its level exactly.
void Weights(const Kernel& kernel, int half, double frac, float* out) {
    double sum = 0;
    for (int j = 1 - half; j <= half; ++j) {
        double w = kernel(frac - j);
        out[j - 1 + half] = static_cast<float>(w);
        sum += w;
    }
    if (sum != 0) {
        for (int j = 0; j < 2 * half; ++j) {
            out[j] = static_cast<float>(out[j] / sum);
        }
    }
}

}  // namespace

std::vector<float> Resample(std::span<const float> in, int channels, int fromRate, int toRate,
                            bool periodic) {
    const int64_t frames = channels > 0 ? static_cast<int64_t>(in.size()) / channels : 0;
    if (fromRate == toRate || frames == 0 || fromRate <= 0 || toRate <= 0) {
        return std::vector<float>(in.begin(), in.begin() + frames * std::max(channels, 0));
    }
    const int64_t g = std::gcd(static_cast<int64_t>(fromRate), static_cast<int64_t>(toRate));
    const int64_t up = toRate / g;      // output samples per cycle
    const int64_t down = fromRate / g;  // input samples per cycle
    const int64_t outFrames = periodic ? (frames * up + down / 2) / down : (frames * up + down - 1) / down;

    Kernel kernel{kPassband * std::min(1.0, static_cast<double>(toRate) / fromRate), 0, 1};
    kernel.HalfWidth = kZeroCrossings / kernel.Cutoff;
    kernel.Norm = 1.0 / BesselI0(kKaiserBeta);
    const int half = static_cast<int>(std::ceil(kernel.HalfWidth));
    const int taps = 2 * half;

    // Output n sits at input position n * down / up: phase (n * down) % up repeats every `up` outputs, so
    // for the usual rates (44.1k, 32k, 22.05k) the weights are computed once per phase.
    const bool tabled = up <= kMaxPhases;
    std::vector<float> table(static_cast<size_t>(tabled ? up : 1) * taps);
    if (tabled) {
        for (int64_t p = 0; p < up; ++p) {
            Weights(kernel, half, static_cast<double>(p) / up, table.data() + p * taps);
        }
    }
    std::vector<float> scratch(taps);

    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    for (int64_t n = 0; n < outFrames; ++n) {
        int64_t num = n * down;
        int64_t base = num / up;
        int64_t phase = num % up;
        const float* w = table.data();
        if (tabled) {
            w += phase * taps;
        } else {
            Weights(kernel, half, static_cast<double>(phase) / up, scratch.data());
            w = scratch.data();
        }
        int64_t first = base + 1 - half;
        float* o = out.data() + n * channels;
        if (first >= 0 && first + taps <= frames) {
            // Several partial sums, so the additions do not wait on each other.
            const float* s = in.data() + first * channels;
            if (channels == 1) {
                float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
                int j = 0;
                for (; j + 4 <= taps; j += 4) {
                    a0 += w[j] * s[j];
                    a1 += w[j + 1] * s[j + 1];
                    a2 += w[j + 2] * s[j + 2];
                    a3 += w[j + 3] * s[j + 3];
                }
                for (; j < taps; ++j) {
                    a0 += w[j] * s[j];
                }
                o[0] = (a0 + a1) + (a2 + a3);
            } else {
                float l0 = 0, l1 = 0, r0 = 0, r1 = 0;
                int j = 0;
                for (; j + 2 <= taps; j += 2) {
                    l0 += w[j] * s[2 * j];
                    r0 += w[j] * s[2 * j + 1];
                    l1 += w[j + 1] * s[2 * j + 2];
                    r1 += w[j + 1] * s[2 * j + 3];
                }
                for (; j < taps; ++j) {
                    l0 += w[j] * s[2 * j];
                    r0 += w[j] * s[2 * j + 1];
                }
                o[0] = l0 + l1;
                o[1] = r0 + r1;
            }
            continue;
        }
        // Near the ends: wrap around for loops, silence outside for everything else.
        for (int c = 0; c < channels; ++c) {
            float acc = 0;
            for (int j = 0; j < taps; ++j) {
                int64_t k = first + j;
                if (k < 0 || k >= frames) {
                    if (!periodic) {
                        continue;
                    }
                    k %= frames;
                    k += k < 0 ? frames : 0;
                }
                acc += w[j] * in[static_cast<size_t>(k * channels + c)];
            }
            o[c] = acc;
        }
    }
    return out;
}

}  // namespace engine
