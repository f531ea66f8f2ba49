/*
 * Builds the instruments as closures: each takes a note request, sizes both channels and fills
 * them sample by sample from oscillators or noise, shaped by filters, envelopes and the note's
 * velocity. Phases, filters and decays are created inside the closure, so no note inherits state
 * from the one before. The random generator is the exception: it is passed in and advances, so the
 * number and order of draws affect the notes that follow. Most instruments write the left channel
 * and copy it at the end; the clap, the electric piano and the pad make a right channel of their
 * own.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

#include "Decay.h"
#include "Oscillator.h"
#include "Svf.h"

namespace soundgen::instruments {
namespace {

// Half a second at 48000 Hz gives 24001 samples; the extra one keeps even a zero length from
// giving empty buffers. `assign` also clears whatever the buffers held. The length must not be
// negative, as it is cast to an unsigned size.
void Size(std::vector<float>& left, std::vector<float>& right, double seconds, int rate) {
    auto n = static_cast<size_t>(seconds * rate) + 1;
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
}

// 1 while the key is held, then a smooth fall over `release` seconds.
float Gate(double t, double held, double release) {
    // With 0.28 held and 0.06 release, the gate is 1 up to 0.28 s, 0.5 at 0.31 s and 0 from 0.34 s
    // on. Callers pick the two so that the fall is over by the end of the buffer, which avoids a
    // click there.
    if (t < held) {
        return 1.0f;
    }
    return 1.0f - SmoothStep(t - held, release);
}

// Call it after the left channel is finished; it replaces whatever is in the right one.
void Mono(std::vector<float>& left, std::vector<float>& right) {
    right = left;
}

}  // namespace

// `soft` is captured by value because the closure outlives this call. The length is fixed, so the
// requested note length plays no part.
Instrument Kick(bool soft) {
    return [soft](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        const double length = soft ? 0.5 : 0.42;
        Size(left, right, length, n.Rate);
        // Counted in cycles, not radians: one whole period adds 1.
        double phase = 0;
        OnePole clickFilter(n.Rate, 3000);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            // The pitch drops fast, which gives the thump: the hard kick starts at 152 Hz, is near
            // 86 Hz after 32 ms and settles at 47 Hz.
            double hz = (soft ? 44 : 47) + (soft ? 70 : 105) * std::exp(-t / 0.032);
            // Summed step by step because the pitch moves; computing `hz * t` would give a
            // different sweep.
            phase += hz / n.Rate;
            float body =
                Sin01(phase) * AttackDecay(t, 0.0015, soft ? 0.22 : 0.2) * Gate(t, length - 0.08, 0.08);
            float click = clickFilter.High(rng.Bipolar()) * ExpDecay(t, 0.0025) * (soft ? 0.1f : 0.35f);
            // Velocity is applied after the saturation, so a quiet kick has the same distortion as
            // a loud one.
            left[i] = Saturate(1.3f * body + click, 1.4f) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument Snare() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        Size(left, right, 0.34, n.Rate);
        Svf body(n.Rate, 3200, 0.7);
        OnePole air(n.Rate, 6000);
        double p1 = 0, p2 = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            p1 += (180 + 40 * std::exp(-t / 0.01)) / n.Rate;
            p2 += (330 + 30 * std::exp(-t / 0.01)) / n.Rate;
            float tone = 0.55f * Sin01(p1) * ExpDecay(t, 0.045) + 0.3f * Sin01(p2) * ExpDecay(t, 0.03);
            // One draw feeds both filters, so the low and the high part of the rattle come from
            // the same noise.
            float noise = rng.Bipolar();
            float rattle =
                body.Band(noise) * ExpDecay(t, 0.1) * 1.1f + air.High(noise) * ExpDecay(t, 0.05) * 0.35f;
            // With a decay of 10 s this envelope loses only about 3% over the whole sound, so in
            // effect it adds just the 0.8 ms attack; the parts above bring their own decays.
            left[i] = (tone + rattle) * AttackDecay(t, 0.0008, 10) * Gate(t, 0.28, 0.06) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument Clap() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        Size(left, right, 0.3, n.Rate);
        Svf band(n.Rate, 1150, 1.3);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            // Three quick hand slaps, then the room.
            float env = 0;
            // The largest envelope wins instead of the sum, so overlapping slaps do not add up in
            // level. When the second slap starts, the first has fallen to about 0.08, which keeps
            // them apart to the ear. Before its own start a slap counts as 0.
            for (double at : {0.0, 0.0095, 0.019}) {
                env = std::max(env, AttackDecay(t - at, 0.0005, 0.0035));
            }
            env = std::max(env, 0.8f * AttackDecay(t - 0.027, 0.001, 0.085));
            float x = band.Band(rng.Bipolar()) * 2.2f;
            left[i] = x * env * Gate(t, 0.24, 0.05) * n.Velocity;
            // For now the right buffer holds the difference between the sides, not a channel. Both
            // lines draw noise and step the same filter, so their order is part of the sound.
            right[i] = band.Band(rng.Bipolar() * 0.3f) * env * n.Velocity;  // a touch of width
        }
        for (size_t i = 0; i < left.size(); ++i) {
            // Kept aside because the left sample is overwritten before the right one is computed.
            // A middle of 0.5 with a difference of 0.1 becomes 0.6 and 0.4; added together, the
            // sides give the middle alone.
            float mid = left[i];
            left[i] = mid + right[i];
            right[i] = mid - right[i];
        }
    };
}

Instrument Hat(bool open) {
    return [open](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        const double length = open ? 0.45 : 0.09;
        Size(left, right, length, n.Rate);
        // Six detuned squares, as a cymbal's inharmonic shimmer, plus noise, all above 6 kHz.
        static constexpr double kMetal[6] = {389.0, 537.5, 613.7, 811.2, 903.1, 1201.6};
        double phases[6] = {};
        Svf high(n.Rate, 6800, 0.9);
        Svf top(n.Rate, 9500, 0.6);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            float metal = 0;
            for (int k = 0; k < 6; ++k) {
                // Four times the table puts the squares between 1556 and about 4806 Hz, below the
                // 6800 Hz high-pass, so it is mainly their overtones that get through.
                phases[k] += kMetal[k] * 4 / n.Rate;
                // The phases grow without wrapping, so only the fraction counts: +1 in the first
                // half of a cycle, -1 in the second. The sum stays within -6 to 6.
                metal += (phases[k] - std::floor(phases[k])) < 0.5 ? 1.0f : -1.0f;
            }
            float x = high.High(0.12f * metal + 0.8f * rng.Bipolar());
            // The right-hand side still reads the old `x`, so the band filter works on the
            // high-passed signal and is mixed with it.
            x = top.Band(x) * 0.7f + x * 0.5f;
            float env = AttackDecay(t, 0.0008, open ? 0.16 : 0.022) * Gate(t, length - 0.03, 0.03);
            left[i] = x * env * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument Shaker() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        Size(left, right, 0.12, n.Rate);
        Svf band(n.Rate, 6200, 1.1);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            // The 12 ms attack is slow beside the snare's 0.8 ms, so the noise swells in instead
            // of striking.
            float env = AttackDecay(t, 0.012, 0.035) * Gate(t, 0.09, 0.03);
            left[i] = band.Band(rng.Bipolar()) * env * 1.4f * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument PluckBass() {
    return [](const NoteRequest& n, Random&, std::vector<float>& left, std::vector<float>& right) {
        const double release = 0.04;
        Size(left, right, n.Seconds + release, n.Rate);
        double hz = NoteHz(n.Midi);
        Oscillator saw(n.Rate), square(n.Rate, 0.25), sub(n.Rate);
        Svf filter(n.Rate, 800, 0.95);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            // The cutoff moves in steps of 16 samples, a third of a millisecond at 48000 Hz.
            // Sample 0 is included, so the value given to the constructor is replaced before it is
            // used.
            if (i % 16 == 0) {
                // Velocity changes the tone as well as the level: at 1 the filter opens at 2120
                // Hz, at 0.5 only at 1170 Hz, and both fall towards 220 Hz.
                filter.Set(220 + 1900 * n.Velocity * std::exp(-t / 0.085), 0.95);
            }
            float x = 0.55f * saw.Saw(hz) + 0.3f * square.Pulse(hz, 0.5);
            // `sub` runs at the note's own pitch and goes around the filter, so the fundamental
            // stays firm when the cutoff drops.
            float y = filter.Low(x) + 0.55f * sub.Sine(hz);
            // The decay ends on a floor of a quarter, so a long note keeps sounding until the gate
            // closes.
            float env = AttackDecay(t, 0.003, 0.5) * 0.75f + 0.25f;
            left[i] = y * env * Gate(t, n.Seconds, release) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument SoftBass() {
    return [](const NoteRequest& n, Random&, std::vector<float>& left, std::vector<float>& right) {
        const double release = 0.35;
        Size(left, right, n.Seconds + release, n.Rate);
        double hz = NoteHz(n.Midi);
        Oscillator sine(n.Rate), tri(n.Rate);
        OnePole soften(n.Rate, 500);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            float x = 0.8f * sine.Sine(hz) + 0.35f * soften.Low(tri.Triangle(hz));
            // Falls from full level towards 0.7, so a held note keeps most of its strength.
            float env = SmoothStep(t, 0.03) * (0.7f + 0.3f * ExpDecay(t, 0.8));
            left[i] = x * env * Gate(t, n.Seconds, release) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument ElectricPiano(double release) {
    return [release](const NoteRequest& n, Random&, std::vector<float>& left, std::vector<float>& right) {
        Size(left, right, n.Seconds + release, n.Rate);
        double hz = NoteHz(n.Midi);
        double tineHz = hz * 13.9;
        double pc = 0, pm = 0, pt = 0, trem = 0;
        // Each of these moves one sample per `Next()`, so call it at most once in each pass of the
        // loop.
        Decay bark(n.Rate, 0.3), ting(n.Rate, 0.018), body(n.Rate, 1.3);
        // A partial above half the sample rate would fold back as a false pitch. At 48000 Hz the
        // limit is 21600 Hz, so notes above roughly 1554 Hz play without the tine.
        const bool tineFits = tineHz < 0.45 * n.Rate;
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            pm += hz / n.Rate;
            pc += hz / n.Rate;
            pt += tineHz / n.Rate;
            trem += 4.2 / n.Rate;
            // FM: the bark of the attack is a higher modulation index that settles into a round tone.
            double index = (0.35 + 1.5 * n.Velocity * bark.Next()) / (2 * std::numbers::pi);
            float tone = Sin01(pc + index * Sin01(pm));
            float tine = tineFits ? 0.1f * Sin01(pt) * ting.Next() : 0.0f;
            float env = std::min(1.0f, static_cast<float>(t / 0.002)) * body.Next() *
                        Gate(t, n.Seconds, release) * n.Velocity;
            // Opposite signs on the two sides: the sound drifts left and right about four times a
            // second while the sum of the channels stays steady.
            float wobble = 0.08f * Sin01(trem);
            left[i] = (tone + tine) * env * (1 + wobble);
            right[i] = (tone + tine) * env * (1 - wobble);
        }
    };
}

Instrument Marimba() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        double hz = NoteHz(n.Midi);
        // Higher bars ring shorter: 0.42 s at 440 Hz, about 0.33 s an octave up.
        double tau = 0.42 * std::pow(440.0 / hz, 0.35);
        // After five time constants the bar is below 1% of its level, so a long note stops there:
        // at 440 Hz the buffer is at most 2.15 s, however long the note.
        Size(left, right, std::min(n.Seconds + 0.15, 5 * tau) + 0.05, n.Rate);
        double p1 = 0, p2 = 0, p3 = 0;
        Svf mallet(n.Rate, std::min(hz * 2.5, 9000.0), 1.2);
        Decay second(n.Rate, tau * 0.18), third(n.Rate, 0.01), knockDecay(n.Rate, 0.004), body(n.Rate, tau);
        const bool thirdFits = hz * 9.2 < 0.45 * n.Rate;
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            p1 += hz / n.Rate;
            p2 += hz * 3.93 / n.Rate;
            p3 += hz * 9.2 / n.Rate;
            float bar = Sin01(p1) + 0.3f * Sin01(p2) * second.Next() +
                        (thirdFits ? 0.06f * Sin01(p3) * third.Next() : 0.0f);
            // The knock has its own decay and skips the bar's envelope. It draws noise only in the
            // first 40 ms, after which it would be inaudible.
            float knock = t < 0.04 ? mallet.Band(rng.Bipolar()) * knockDecay.Next() * 0.3f : 0.0f;
            float env =
                std::min(1.0f, static_cast<float>(t / 0.0012)) * body.Next() * Gate(t, n.Seconds + 0.1, 0.05);
            left[i] = (bar * env + knock) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument PulseLead() {
    return [](const NoteRequest& n, Random&, std::vector<float>& left, std::vector<float>& right) {
        const double release = 0.09;
        Size(left, right, n.Seconds + release, n.Rate);
        const double baseHz = NoteHz(n.Midi);
        Oscillator pulse(n.Rate), saw(n.Rate, 0.37);
        Svf filter(n.Rate, 3000, 0.8);
        double lfo = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            lfo += 5.4 / n.Rate;
            // In semitones. It stays at 0 for the first 0.18 s and reaches its full depth of 0.16
            // at 0.48 s, so short notes are steady.
            double vibrato = 0.16 * SmoothStep(t - 0.18, 0.3) * Sin01(lfo);
            double hz = baseHz * SemitoneRatio(vibrato);
            if (i % 16 == 0) {
                filter.Set(2400 + 2200 * std::exp(-t / 0.12), 0.8);
            }
            // The saw is slightly sharp: at 440 Hz it is about 1.5 Hz higher, a slow beating that
            // thickens the tone.
            float x = 0.7f * pulse.Pulse(hz, 0.32) + 0.35f * saw.Saw(hz * 1.0035);
            float env = SmoothStep(t, 0.008) * (0.72f + 0.28f * ExpDecay(t, 0.25));
            left[i] = filter.Low(x) * env * Gate(t, n.Seconds, release) * n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument Pad() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        const double release = 1.3;
        Size(left, right, n.Seconds + release, n.Rate);
        // Two saws a few cents apart, one per side: the beating between them is the pad's slow movement.
        Oscillator l(n.Rate, rng.Uniform()), r(n.Rate, rng.Uniform());
        // The sides are 0.18 semitones apart, about 4.6 Hz at a note of 440 Hz.
        const double hzL = NoteHz(n.Midi - 0.09), hzR = NoteHz(n.Midi + 0.09);
        Svf filterL(n.Rate, 800, 0.6), filterR(n.Rate, 800, 0.6);
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            if (i % 32 == 0) {
                double cutoff = 650 + 550 * SmoothStep(t, 1.6);
                filterL.Set(cutoff, 0.6);
                filterR.Set(cutoff, 0.6);
            }
            // The rise takes 0.7 s and goes on during the release. A note of 0.35 s is therefore
            // only at half of its rise when the gate starts to close, and does not reach full
            // level.
            float env = SmoothStep(t, 0.7) * Gate(t, n.Seconds, release) * n.Velocity * 0.7f;
            left[i] = filterL.Low(l.Saw(hzL)) * env;
            right[i] = filterR.Low(r.Saw(hzR)) * env;
        }
    };
}

Instrument Glockenspiel() {
    return [](const NoteRequest& n, Random&, std::vector<float>& left, std::vector<float>& right) {
        double hz = NoteHz(n.Midi);
        // From 1000 Hz down the factor is 1, from 4000 Hz up it is 0.5. It scales the buffer, the
        // decays and the gate alike, so the fade still ends with the buffer.
        double ring = std::clamp(std::sqrt(1000.0 / hz), 0.5, 1.0);  // high bars ring shorter
        Size(left, right, 1.3 * ring, n.Rate);
        // Bar modes of a struck metal bar, each dying faster than the one below.
        static constexpr double kRatio[4] = {1.0, 2.76, 5.40, 8.93};
        static constexpr double kLevel[4] = {1.0, 0.35, 0.15, 0.07};
        static constexpr double kTau[4] = {0.9, 0.3, 0.1, 0.04};
        double phases[4] = {};
        // A vector, because Decay has no default constructor and each mode needs its own rate.
        std::vector<Decay> decays;
        int modes = 0;
        for (int k = 0; k < 4; ++k) {
            decays.emplace_back(n.Rate, kTau[k] * ring);
            // The ratios rise, so the modes that fit below the limit come first and their count
            // can bound the loop below. A 3000 Hz bar at 48000 Hz keeps three: the fourth would be
            // at 26790 Hz.
            modes += hz * kRatio[k] < 0.45 * n.Rate ? 1 : 0;
        }
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            float x = 0;
            for (int k = 0; k < modes; ++k) {
                phases[k] += hz * kRatio[k] / n.Rate;
                x += static_cast<float>(kLevel[k]) * Sin01(phases[k]) * decays[k].Next();
            }
            left[i] = x * std::min(1.0f, static_cast<float>(t / 0.0007)) * Gate(t, 1.1 * ring, 0.2 * ring) *
                      n.Velocity;
        }
        Mono(left, right);
    };
}

Instrument Flute() {
    return [](const NoteRequest& n, Random& rng, std::vector<float>& left, std::vector<float>& right) {
        const double release = 0.18;
        Size(left, right, n.Seconds + release, n.Rate);
        const double baseHz = NoteHz(n.Midi);
        Oscillator tone(n.Rate), over(n.Rate);
        // The breath noise sits an octave above the note, but not higher than 8000 Hz.
        Svf breath(n.Rate, std::min(NoteHz(n.Midi) * 2, 8000.0), 2.0);
        double lfo = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            double t = double(i) / n.Rate;
            lfo += 4.8 / n.Rate;
            double hz = baseHz * SemitoneRatio(0.12 * SmoothStep(t - 0.25, 0.4) * Sin01(lfo));
            float x = tone.Sine(hz) + 0.18f * over.Triangle(hz * 2) + 0.08f * breath.Band(rng.Bipolar());
            // The level swings between 0.7 and 1 at half the vibrato's speed. The quarter-cycle
            // offset starts the swing at its top, so the attack is not weakened.
            float env = SmoothStep(t, 0.07) * (0.85f + 0.15f * Sin01(lfo * 0.5 + 0.25)) *
                        Gate(t, n.Seconds, release) * n.Velocity;
            left[i] = x * env;
        }
        Mono(left, right);
    };
}

}  // namespace soundgen::instruments
