/*
 * Adds room and repeats to a signal, one sample per call. The delay lines are ring buffers whose
 * length is the delay: a slot is read, overwritten with new input plus feedback, and then the
 * index moves on. Tails only come out while calls continue, so the caller has to keep feeding
 * silence after the last note.
 */
#include "Reverb.h"

#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

// Delay times in milliseconds: mutually detuned so the combs' echoes never line up into a flutter.
constexpr double kCombMs[8] = {25.31, 26.94, 28.96, 30.75, 32.24, 33.81, 35.31, 36.67};
constexpr double kAllpassMs[4] = {12.61, 10.0, 7.73, 5.1};
constexpr double kSpreadMs = 0.52;

}  // namespace

// Size 1 gives a feedback of 0.98, still below 1, so the tail dies away. At 48000 Hz the first
// comb is 1214 samples long on the left and 1239 on the right.
Reverb::Reverb(double rate, float size, float damping)
    : _feedback(0.7f + 0.28f * size), _damping(0.4f * damping) {
    for (int ch = 0; ch < 2; ++ch) {
        double spread = ch * kSpreadMs;
        for (int i = 0; i < 8; ++i) {
            _combs[ch][i].Line.assign(static_cast<size_t>((kCombMs[i] + spread) * rate / 1000.0), 0.0f);
        }
        for (int i = 0; i < 4; ++i) {
            _allpasses[ch][i].Line.assign(static_cast<size_t>((kAllpassMs[i] + spread) * rate / 1000.0),
                                          0.0f);
        }
    }
}

float Reverb::RunComb(Comb& c, float x) {
    float y = c.Line[c.At];
    // A one-pole lowpass inside the loop: highs lose more on each pass than lows do.
    c.Store = y * (1 - _damping) + c.Store * _damping;
    c.Line[c.At] = x + c.Store * _feedback;
    if (++c.At == c.Line.size()) {
        c.At = 0;
    }
    return y;
}

float Reverb::RunAllpass(Allpass& a, float x) {
    float buffered = a.Line[a.At];
    float y = buffered - x;
    a.Line[a.At] = x + buffered * 0.5f;
    if (++a.At == a.Line.size()) {
        a.At = 0;
    }
    return y;
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    float in[2] = {inLeft, inRight};
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
        // The input is shared (mostly): a mono source still gets a wide tail.
        float x = 0.015f * (0.7f * in[ch] + 0.3f * in[1 - ch]);
        // A steady input can grow fiftyfold in a comb with feedback 0.98, hence the small input
        // factor above.
        float acc = 0;
        for (Comb& c : _combs[ch]) {
            acc += RunComb(c, x);
        }
        for (Allpass& a : _allpasses[ch]) {
            acc = RunAllpass(a, acc);
        }
        out[ch] = acc;
    }
    outLeft = out[0];
    outRight = out[1];
}

Echo::Echo(double rate, double seconds, float feedback, double tone)
    : _line(static_cast<size_t>(seconds * rate), 0.0f),
      _feedback(feedback),
      _a(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * tone / rate))) {}

float Echo::Process(float x) {
    // The output is taken before the lowpass, so the first repeat is unfiltered and each later one
    // is darker.
    float y = _line[_at];
    _lowpass += _a * (y - _lowpass);
    _line[_at] = x + _lowpass * _feedback;
    if (++_at == _line.size()) {
        _at = 0;
    }
    return y;
}

}  // namespace soundgen
