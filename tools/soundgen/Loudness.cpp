/*
 * Measures how loud a sound is over its whole length. Each channel runs through a high shelf and
 * then a high-pass, the squares are summed into 100 ms pieces, and four neighbouring pieces at a
 * time form a block. Two gated averages over the blocks follow, the second with a gate set by the
 * first. The filters remember earlier samples, so a channel has to run through them in order.
 */
#include "Loudness.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace soundgen {
namespace {

// A direct-form biquad from the usual cookbook formulas.
struct Biquad {
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;

    double Run(double x) {
        double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }
    static Biquad HighShelf(double rate, double hz, double gainDb, double q) {
        // Dividing by 40 gives the square root of the linear gain: 4 dB makes a about 1.259, and
        // the shelf lifts the highs by a * a, about 1.585.
        double a = std::pow(10.0, gainDb / 40.0);
        double w = 2 * std::numbers::pi * hz / rate;
        double alpha = std::sin(w) / (2 * q);
        double c = std::cos(w);
        double sa = 2 * std::sqrt(a) * alpha;
        double a0 = (a + 1) - (a - 1) * c + sa;
        Biquad b;
        b.B0 = a * ((a + 1) + (a - 1) * c + sa) / a0;
        b.B1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
        b.B2 = a * ((a + 1) + (a - 1) * c - sa) / a0;
        b.A1 = 2 * ((a - 1) - (a + 1) * c) / a0;
        b.A2 = ((a + 1) - (a - 1) * c - sa) / a0;
        return b;
    }
    static Biquad HighPass(double rate, double hz, double q) {
        double w = 2 * std::numbers::pi * hz / rate;
        double alpha = std::sin(w) / (2 * q);
        double c = std::cos(w);
        double a0 = 1 + alpha;
        Biquad b;
        b.B0 = (1 + c) / 2 / a0;
        b.B1 = -(1 + c) / a0;
        b.B2 = (1 + c) / 2 / a0;
        b.A1 = -2 * c / a0;
        b.A2 = (1 - alpha) / a0;
        return b;
    }
};

}  // namespace

double IntegratedLoudness(const Sound& sound) {
    size_t frames = sound.Frames();
    size_t ch = static_cast<size_t>(sound.Channels);
    auto step = static_cast<size_t>(0.1 * sound.Rate);
    // At 48000 Hz a step is 4800 frames, so fewer than 19200 frames cannot fill one block.
    if (frames < 4 * step) {
        return -200;
    }
    // Squared K-weighted samples summed over the channels, in 100 ms pieces.
    std::vector<double> pieces(frames / step, 0.0);
    for (size_t c = 0; c < ch; ++c) {
        // Fresh filters per channel, so the history of one never leaks into the next.
        Biquad shelf = Biquad::HighShelf(sound.Rate, 1681.97, 4.0, 0.7072);
        Biquad highpass = Biquad::HighPass(sound.Rate, 38.14, 0.5003);
        for (size_t i = 0; i < pieces.size() * step; ++i) {
            double y = highpass.Run(shelf.Run(sound.Samples[i * ch + c]));
            pieces[i / step] += y * y;
        }
    }
    std::vector<double> blocks;
    // Blocks start one piece apart: ten pieces give seven blocks.
    for (size_t i = 0; i + 4 <= pieces.size(); ++i) {
        blocks.push_back((pieces[i] + pieces[i + 1] + pieces[i + 2] + pieces[i + 3]) / (4.0 * step));
    }
    auto lufs = [](double ms) { return ms > 0 ? -0.691 + 10 * std::log10(ms) : -200.0; };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double b : blocks) {
            if (lufs(b) > gate) {
                sum += b;
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    };
    double ungated = gatedMean(-70);
    if (ungated <= 0) {
        return -200;
    }
    // An ungated level of -20 puts this gate at -30, so quiet passages don't drag the result down.
    return lufs(gatedMean(lufs(ungated) - 10));
}

}  // namespace soundgen
