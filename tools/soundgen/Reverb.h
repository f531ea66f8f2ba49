#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

/// A stereo room: eight damped feedback combs in parallel, then four allpasses in series, per channel, with
/// the right channel's delays a little longer so the tail spreads out. Feed it mono or stereo; it returns
/// only the wet signal.
class Reverb {
public:
    /// `size` 0..1 sets the decay, `damping` 0..1 how quickly highs die out.
    Reverb(double rate, float size, float damping);
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    struct Comb {
        std::vector<float> Line;
        size_t At = 0;
        float Store = 0;
    };
    struct Allpass {
        std::vector<float> Line;
        size_t At = 0;
    };
    float RunComb(Comb& c, float x);
    static float RunAllpass(Allpass& a, float x);

    Comb _combs[2][8];
    Allpass _allpasses[2][4];
    float _feedback;
    float _damping;
};

/// A feedback echo with a darkening repeat, for pings and chimes.
class Echo {
public:
    Echo(double rate, double seconds, float feedback, double tone);
    float Process(float x);

private:
    std::vector<float> _line;
    size_t _at = 0;
    float _feedback;
    float _lowpass = 0;
    float _a;
};

}  // namespace soundgen
