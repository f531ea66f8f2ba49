/*
 * Computes each effect sample by sample into a mono buffer of fixed length. A recipe typically
 * accumulates oscillator phases, shapes them and filtered noise with envelopes of the time t, and
 * writes the mix; notes are added on top with Chime or Brass. AddEcho and AddRoom come last
 * because they lengthen the buffer and process all that is already in it. Random generators are
 * local and seeded with constants, so the order of draws inside a recipe is part of its sound:
 * adding one draw changes the noise after it.
 */
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Decay.h"
#include "Oscillator.h"
#include "Random.h"
#include "Reverb.h"
#include "Svf.h"

namespace soundgen::effects {
namespace {

// A double, so that steps such as 620 / kRate or 12 / kRate keep their fraction. With the int
// kEffectRate they would divide to 0 and the phase would never move. Phases count whole cycles,
// not radians.
constexpr double kRate = kEffectRate;

Sound Mono(double seconds) {
    return MakeSound(kEffectRate, 1, seconds);
}

double T(size_t i) {
    return static_cast<double>(i) / kRate;
}

// Fades the last `seconds` of the sound to silence, so cutting it there is inaudible.
void FadeEnd(Sound& s, double seconds) {
    // Capping n at the buffer length keeps the backward index in range when the sound is shorter
    // than the fade. Index i = 0 is the last sample, so the gain rises going backwards.
    size_t n = std::min(s.Samples.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        s.Samples[s.Samples.size() - 1 - i] *= SmoothStep(static_cast<double>(i), static_cast<double>(n));
    }
}

// Adds a room (or hall) after the dry sound, lengthening it by `tail` seconds.
void AddRoom(Sound& s, float size, float damping, float wet, double tail) {
    // The dry sound must reach silence before zeros are appended, or the join would be a step that
    // clicks and is repeated by the reverb. The fade takes the last 40 ms, about 1280 samples, of
    // whatever the buffer holds now, including the tail of an earlier AddEcho.
    FadeEnd(s, 0.04);
    s.Samples.resize(s.Samples.size() + static_cast<size_t>(tail * kRate), 0.0f);
    Reverb room(kRate, size, damping);
    for (float& v : s.Samples) {
        float l, r;
        // The mono sample feeds both inputs, and the two outputs are averaged back to mono. The
        // dry sample keeps its full level, so wet only adds; over the appended zeros only the
        // reverb is heard.
        room.Process(v, v, l, r);
        v += wet * 0.5f * (l + r);
    }
}

void AddEcho(Sound& s, double delay, float feedback, float wet, double tone, double tail) {
    // Same order as in AddRoom: fade, lengthen, then run over the whole buffer so the repeats can
    // ring on into the added tail.
    FadeEnd(s, 0.04);
    s.Samples.resize(s.Samples.size() + static_cast<size_t>(tail * kRate), 0.0f);
    Echo echo(kRate, delay, feedback, tone);
    for (float& v : s.Samples) {
        v += wet * echo.Process(v);
    }
}

// A struck bell or chime at `hz`, from `start` seconds, added into `s`: FM for the glassy attack, plus the
// first bar modes for the ring.
void Chime(Sound& s, double start, double hz, float level, double decay, double brightness) {
    auto first = static_cast<size_t>(start * kRate);
    double pc = 0, pm = 0, p2 = 0, p3 = 0;
    for (size_t i = first; i < s.Samples.size(); ++i) {
        double t = T(i - first);
        pc += hz / kRate;
        pm += hz * 3.5 / kRate;
        p2 += hz * 2.0 / kRate;
        p3 += hz * 5.4 / kRate;
        // The modulation starts at 0.30 times brightness and sinks to 0.05 times it with a 30 ms
        // time constant, so the strike is bright and the ring nearly pure. With brightness 1.2
        // that is 0.36 falling to 0.06.
        double index = brightness * (0.05 + 0.25 * std::exp(-t / 0.03));
        float x = Sin01(pc + index * Sin01(pm)) + 0.3f * Sin01(p2) * ExpDecay(t, decay * 0.45);
        // The 5.4 partial is left out once it nears half the sample rate, where it would fold back
        // as a false lower tone. The limit is 14400 Hz, so bells from about 2667 Hz up go without
        // it.
        if (hz * 5.4 < 0.45 * kRate) {
            x += 0.1f * Sin01(p3) * ExpDecay(t, decay * 0.15);
        }
        s.Samples[i] += level * x * AttackDecay(t, 0.0015, decay);
    }
}

// A brass note: three detuned saws through a low-pass that blats open on the attack, with vibrato on long
// notes.
void Brass(Sound& s, double start, double length, double midi, float level, Random& rng) {
    auto first = static_cast<size_t>(start * kRate);
    // The 0.12 s after the note's length leaves room for the 0.1 s release below, so the loop
    // doesn't cut a sounding note. A note that runs past the buffer is cut at its end.
    auto last = std::min(s.Samples.size(), first + static_cast<size_t>((length + 0.12) * kRate));
    // Random start phases keep the three saws from lining up in the same way on every note. The
    // generator belongs to the caller, so adding or moving a Brass call also changes later notes
    // and any noise drawn after them.
    Oscillator a(kRate, rng.Uniform()), b(kRate, rng.Uniform()), c(kRate, rng.Uniform());
    Svf filter(kRate, 800, 0.9);
    double lfo = 0;
    for (size_t i = first; i < last; ++i) {
        double t = T(i - first);
        lfo += 5.5 / kRate;
        // Vibrato waits 0.2 s and is skipped for notes of 0.3 s or less, which end before it could
        // be heard as such. Its depth is in semitones, as midi is.
        double vib = length > 0.3 ? 0.15 * SmoothStep(t - 0.2, 0.25) * Sin01(lfo) : 0.0;
        double hz = NoteHz(midi + vib - 0.25 * ExpDecay(t, 0.015));
        // The cutoff is refreshed every 8 samples, 0.25 ms, which is fine enough for a 35 ms
        // opening. Counting from the note's start makes the first sample set it, so the
        // constructor's 800 is replaced before any sound passes.
        if ((i - first) % 8 == 0) {
            filter.Set(900 + 2600 * SmoothStep(t, 0.035) * (0.6 + 0.4 * ExpDecay(t, 0.15)), 0.9);
        }
        // The slight mistuning makes the saws beat: at 400 Hz they run at 400, 401.6 and 398.8 Hz.
        // The 0.33 below makes up for summing three of them.
        float x = a.Saw(hz) + b.Saw(hz * 1.004) + c.Saw(hz * 0.997);
        float env = SmoothStep(t, 0.018) * (0.8f + 0.2f * ExpDecay(t, 0.1));
        env *= t < length ? 1.0f : 1.0f - SmoothStep(t - length, 0.1);
        s.Samples[i] += level * 0.33f * filter.Low(x) * env;
    }
}

}  // namespace

Sound UiClick() {
    Sound s = Mono(0.06);
    Random rng(11);
    OnePole high(kRate, 2500);
    double phase = 0, body = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        // The tone drops from 2400 to 1500 Hz with a 4 ms time constant. The step is added to a
        // running phase, since multiplying t by a changing frequency would bend the pitch wrongly.
        phase += (1500 + 900 * std::exp(-t / 0.004)) / kRate;
        body += 620 / kRate;
        float tone = 0.6f * Sin01(phase) * ExpDecay(t, 0.011);
        float tick = 0.45f * high.High(rng.Bipolar()) * ExpDecay(t, 0.0015);
        float knock = 0.3f * Sin01(body) * ExpDecay(t, 0.007);
        // A shared rise of 0.5 ms, 16 samples, softens the start of all three layers, including
        // the noise tick that would otherwise begin at full level.
        s.Samples[i] = (tone + tick + knock) * SmoothStep(t, 0.0005);
    }
    return s;
}

Sound UiUpgrade() {
    Sound s = Mono(1.3);
    const double notes[3] = {84, 88, 91};  // C6 E6 G6
    for (int k = 0; k < 3; ++k) {
        // The notes start at 0, 65 and 130 ms and overlap, which works because Chime adds to the
        // buffer. The last one is louder and rings longer, so the figure lands on it.
        Chime(s, 0.065 * k, NoteHz(notes[k]), k == 2 ? 0.55f : 0.4f, k == 2 ? 0.35 : 0.15, 1.2);
    }
    // A quick upward breath under the notes.
    Random rng(12);
    Svf sweep(kRate, 1000, 1.5);
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        // Sweeps exponentially from 1000 to 6000 Hz in 0.18 s, equal musical steps in equal times.
        // The min holds it there; without it the cutoff would keep growing for the rest of the 1.3
        // s.
        sweep.Set(1000 * std::pow(6.0, std::min(t / 0.18, 1.0)), 1.5);
        s.Samples[i] += 0.12f * sweep.Band(rng.Bipolar()) * AttackDecay(t, 0.08, 0.06);
    }
    AddEcho(s, 0.09, 0.3f, 0.35f, 5000, 0.3);
    return s;
}

Sound Explosion() {
    Sound s = Mono(2.0);
    Random rng(13);
    Svf rumble(kRate, 2500, 0.7);
    OnePole crackHigh(kRate, 1000);
    Svf debris(kRate, 2500, 6);
    double phase = 0;
    float grain = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        phase += (28 + 55 * std::exp(-t / 0.12)) / kRate;
        float boom = Sin01(phase) * AttackDecay(t, 0.003, 0.38);
        if (i % 16 == 0) {
            rumble.Set(120 + 2600 * std::exp(-t / 0.22), 0.7);
        }
        // One draw feeds both the roar and the crack, so the bright snap and the low rumble come
        // from the same burst. The debris makes its own draws from the same generator.
        float noise = rng.Bipolar();
        float roar = rumble.Low(noise) * AttackDecay(t, 0.002, 0.55);
        float crack = crackHigh.High(noise) * ExpDecay(t, 0.018);
        // Debris: sparse clattering impacts, fewer and fewer as things settle.
        if (t > 0.08 && rng.Chance(0.0035f * ExpDecay(t - 0.08, 0.45))) {
            grain = rng.Range(0.3f, 1.0f) * (rng.Chance(0.5f) ? 1.0f : -1.0f);
            // Each impact retunes the ringing filter, so the pieces differ in pitch. The grain
            // that excites it shrinks by 0.6 a sample (1, 0.6, 0.36 and so on), and is close to a
            // single click; the ringing comes from the filter.
            debris.Set(rng.Range(900, 3800), 6);
        }
        float clatter = debris.Band(grain) * 0.6f;
        grain *= 0.6f;
        float x = 1.1f * boom + 0.9f * roar + 0.45f * crack + clatter;
        s.Samples[i] = Saturate(x, 1.8f);
    }
    // The room follows the saturation, so the reverb tail isn't distorted along with the blast. It
    // takes the sound from 2.0 to 2.8 s.
    AddRoom(s, 0.7f, 0.6f, 0.35f, 0.8);
    return s;
}

Sound Death() {
    Sound s = Mono(1.45);
    Random rng(14);
    Oscillator pulse(kRate), sub(kRate);
    Svf filter(kRate, 2000, 2.2);
    double lfo = 0, thud = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        lfo += 8.5 / kRate;
        // Falls 30 semitones over the 1.45 s, faster at first because of the 0.8 power. Halfway,
        // 0.5^0.8 is 0.574, so the pitch is about 17.2 semitones down: 560 Hz has become about 207
        // Hz, before the wobble.
        double semis = -30 * std::pow(t / 1.45, 0.8) + 0.45 * Sin01(lfo);
        double hz = 560 * std::pow(2.0, semis / 12.0);
        if (i % 8 == 0) {
            // The quarter-cycle offset puts the filter's wobble out of step with the pitch's, so
            // the tone is brightest as the pitch passes its centre.
            filter.Set(350 + 2800 * ExpDecay(t, 0.45) * (0.75 + 0.25 * Sin01(lfo + 0.25)), 2.2);
        }
        float x = filter.Low(0.6f * pulse.Pulse(hz, 0.4) + 0.4f * sub.Saw(hz * 0.5));
        thud += (45 + 50 * std::exp(-t / 0.03)) / kRate;
        float hit = Sin01(thud) * ExpDecay(t, 0.08);
        // The closing fade starts at 1.25 s and lasts 0.2 s, ending exactly with the buffer.
        // Changing the length in Mono means changing this and the 1.45 in the glide too.
        float env = AttackDecay(t, 0.006, 0.75) * (1.0f - SmoothStep(t - 1.25, 0.2));
        s.Samples[i] = 0.7f * x * env + 0.6f * hit + 0.02f * rng.Bipolar() * ExpDecay(t, 0.05);
    }
    return s;
}

Sound Dig() {
    Sound s = Mono(0.24);
    Random rng(15);
    Svf scrape(kRate, 2600, 1.3);
    Svf grit(kRate, 4200, 3.0);
    OnePole crumble(kRate, 500);
    OnePole smooth(kRate, 7000);
    double thud = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        float noise = rng.Bipolar();
        // The blade drags through the soil: band-passed noise sliding down in pitch.
        if (i % 8 == 0) {
            scrape.Set(2700 * std::pow(0.5, std::min(t / 0.16, 1.0)), 1.3);
        }
        float body = AttackDecay(t, 0.006, 0.045);
        float drag = scrape.Band(noise) * body * (0.75f + 0.25f * rng.Uniform());
        // Grains of grit snapping against the steel: sparse impulses through a ringing band, dying with the
        // stroke.
        float impulse = rng.Chance(0.08f * body) ? rng.Bipolar() * 2.5f * body : 0.0f;
        float crackle = grit.Band(impulse);
        // The bite itself, low and short, and loose earth settling after it.
        thud += (70 + 80 * std::exp(-t / 0.015)) / kRate;
        float bite = Sin01(thud) * AttackDecay(t, 0.002, 0.03);
        float earth = crumble.Low(noise) * AttackDecay(t - 0.015, 0.015, 0.045);
        float x = 0.75f * drag + 0.6f * crackle + 0.55f * bite + 0.9f * earth;
        // The low-pass comes after Saturate because saturation adds harmonics; the other way round
        // they would stay in as fizz.
        s.Samples[i] = smooth.Low(Saturate(1.4f * x, 1.6f));
    }
    FadeEnd(s, 0.03);
    return s;
}

Sound Dug() {
    Sound s = Mono(0.95);
    Random rng(16);
    OnePole high(kRate, 3000);
    OnePole dirt(kRate, 900);
    double phase = 0, over = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        // The pitch triples from 230 to 690 Hz within 45 ms and then holds, a rise quick enough to
        // be heard as a pop and not as a slide. The glint below enters at 35 ms, just before the
        // top.
        double hz = 230 * std::pow(3.0, std::min(t / 0.045, 1.0));
        phase += hz / kRate;
        over += 2 * hz / kRate;
        float pop = Sin01(phase) * AttackDecay(t, 0.001, 0.075) + 0.25f * Sin01(over) * ExpDecay(t, 0.025);
        float cork = high.High(rng.Bipolar()) * ExpDecay(t, 0.0018) * 0.6f;
        float crumble = dirt.Low(rng.Bipolar()) * AttackDecay(t - 0.03, 0.015, 0.1) * 0.5f;
        s.Samples[i] = pop + cork + crumble;
    }
    Chime(s, 0.035, NoteHz(88), 0.18f, 0.22, 0.8);  // a glint: the item is out
    AddRoom(s, 0.35f, 0.5f, 0.15f, 0.2);
    return s;
}

Sound Pop() {
    Sound s = Mono(0.2);
    Random rng(17);
    double phase = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        // Rises from 380 Hz towards 380 * 3.5 = 1330 Hz with a 12 ms time constant, so most of the
        // climb falls inside the 28 ms decay.
        phase += 380 * (1 + 2.5 * (1 - std::exp(-t / 0.012))) / kRate;
        float x = Sin01(phase) * AttackDecay(t, 0.0008, 0.028);
        s.Samples[i] = x + 0.1f * rng.Bipolar() * ExpDecay(t, 0.001);
    }
    return s;
}

Sound Powerup() {
    Sound s = Mono(1.7);
    const double notes[6] = {72, 76, 79, 84, 88, 91};  // C major, climbing two octaves
    for (int k = 0; k < 6; ++k) {
        // Each note is a little louder and longer than the one before, from 0.32 and 0.18 s to
        // 0.52 and 0.48 s, so the run builds to its top note at 0.275 s.
        Chime(s, 0.055 * k, NoteHz(notes[k]), 0.32f + 0.04f * k, 0.18 + 0.06 * k, 1.0);
    }
    double phase = 0, lfo = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        lfo += 12 / kRate;
        phase += 300 * std::pow(4.0, std::min(t / 0.35, 1.0)) * (1 + 0.01 * Sin01(lfo)) / kRate;
        s.Samples[i] += 0.12f * Sin01(phase) * AttackDecay(t, 0.02, 0.2);
    }
    AddEcho(s, 0.11, 0.35f, 0.3f, 6000, 0.4);
    // Echo first, then room, so the repeats are reverberated too. Each call adds 0.4 s, which
    // makes 2.5 s in all.
    AddRoom(s, 0.55f, 0.4f, 0.2f, 0.4);
    return s;
}

Sound DisablePowerup() {
    Sound s = Mono(1.5);
    const double notes[6] = {91, 88, 84, 79, 76, 72};
    for (int k = 0; k < 6; ++k) {
        // Each note is 0.15 semitone flatter than the one before, so the last sounds 0.75 below
        // its written pitch and the run sags as it falls.
        Chime(s, 0.06 * k, NoteHz(notes[k] - 0.15 * k), 0.4f - 0.03f * k, 0.14 + 0.05 * k, 0.7);
    }
    double phase = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        phase += 1000 * std::pow(0.25, std::min(t / 0.45, 1.0)) / kRate;
        s.Samples[i] += 0.12f * Sin01(phase) * AttackDecay(t, 0.01, 0.25);
    }
    // Darker as it falls.
    Svf dark(kRate, 6000, 0.7);
    // A second pass, because the filter has to act on the finished mix of chimes and slide. It
    // closes from 6000 to 2100 Hz in 0.5 s, and since the echo follows, the repeats copy the
    // darkened sound.
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        if (i % 16 == 0) {
            dark.Set(6000 * std::pow(0.35, std::min(T(i) / 0.5, 1.0)), 0.7);
        }
        s.Samples[i] = dark.Low(s.Samples[i]);
    }
    AddEcho(s, 0.12, 0.3f, 0.25f, 3000, 0.3);
    return s;
}

Sound LevelComplete() {
    Sound s = Mono(2.9);
    Random rng(18);
    // Pickup triplet up the C major chord, a held G, a turn, the held G again over the full chord.
    Brass(s, 0.00, 0.085, 67, 0.7f, rng);
    Brass(s, 0.10, 0.085, 72, 0.75f, rng);
    Brass(s, 0.20, 0.085, 76, 0.8f, rng);
    Brass(s, 0.32, 0.42, 79, 0.9f, rng);
    Brass(s, 0.80, 0.1, 76, 0.75f, rng);
    Brass(s, 0.95, 1.05, 79, 1.0f, rng);
    for (double at : {0.32, 0.95}) {
        // The two chords last about as long as the melody notes held above them, 0.42 and 1.05 s.
        // The time of the chord selects its length, so a new entry in the list needs its own case.
        double length = at < 0.5 ? 0.45 : 1.05;
        for (double note : {60.0, 64.0, 67.0}) {
            Brass(s, at, length, note, 0.35f, rng);
        }
        Brass(s, at, length, 48, 0.4f, rng);
    }
    // Timpani on the two arrivals, a cymbal on the last, a glockenspiel sparkle on top.
    Svf cymbal(kRate, 7000, 0.8);
    double t1 = 0, t2 = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        if (t >= 0.32) {
            // Each drum's phase stands at 0 until its strike, so the wave starts at a zero
            // crossing with its pitch drop, 85 to 65 Hz, still to come.
            t1 += (65 + 20 * std::exp(-(t - 0.32) / 0.02)) / kRate;
        }
        if (t >= 0.95) {
            t2 += (65 + 20 * std::exp(-(t - 0.95) / 0.02)) / kRate;
        }
        float timp = 0.45f * Sin01(t1) * AttackDecay(t - 0.32, 0.003, 0.3) +
                     0.55f * Sin01(t2) * AttackDecay(t - 0.95, 0.003, 0.45);
        float crash = 0.13f * cymbal.High(rng.Bipolar()) * AttackDecay(t - 0.95, 0.004, 0.5);
        s.Samples[i] += timp + crash;
    }
    const double sparkle[4] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) {
        Chime(s, 0.97 + 0.06 * k, NoteHz(sparkle[k]), 0.12f, 0.4, 1.0);
    }
    AddRoom(s, 0.6f, 0.5f, 0.3f, 0.6);
    return s;
}

Sound LevelFailed() {
    Sound s = Mono(2.8);
    Random rng(19);
    const double notes[4] = {58, 57, 56, 55};  // Bb3 A3 Ab3 G3
    const double starts[4] = {0.0, 0.42, 0.84, 1.26};
    const double lengths[4] = {0.36, 0.36, 0.36, 1.05};
    const double releases[4] = {0.12, 0.12, 0.12, 0.35};
    for (int k = 0; k < 4; ++k) {
        auto first = static_cast<size_t>(starts[k] * kRate);
        // A note with its release lasts 0.48 s but the next one starts after 0.42 s, so neighbours
        // overlap by 60 ms and must be added, not assigned. The last ends at 2.66 s, inside the
        // 2.8 s buffer.
        auto last =
            std::min(s.Samples.size(), first + static_cast<size_t>((lengths[k] + releases[k]) * kRate));
        Oscillator saw(kRate, rng.Uniform()), pulse(kRate, rng.Uniform());
        Svf mute(kRate, 600, 2.0);
        double lfo = 0;
        bool last4 = k == 3;
        for (size_t i = first; i < last; ++i) {
            double t = T(i - first);
            lfo += 6.0 / kRate;
            double wobble = last4 ? 0.45 * SmoothStep(t - 0.15, 0.3) * Sin01(lfo) : 0.0;
            // Each note scoops up into pitch and the plunger mute opens and closes: "wah".
            double hz = NoteHz(notes[k] - 0.5 * ExpDecay(t, 0.04) + wobble);
            // For the first three notes the mute follows half a sine: shut at the start, open
            // midway, shut at the end, so the cutoff goes 350, 1850, 350 Hz. The min stops the
            // sine from turning negative in the release, where the power 1.5 would give NaN. The
            // last note swings with its vibrato instead.
            double open = last4 ? 0.55 + 0.45 * Sin01(lfo - 0.25) * SmoothStep(t - 0.1, 0.2)
                                : std::pow(std::sin(std::numbers::pi * std::min(t / lengths[k], 1.0)), 1.5);
            if ((i - first) % 8 == 0) {
                mute.Set(350 + 1500 * open, 2.0);
            }
            float x = mute.Low(0.6f * saw.Saw(hz) + 0.4f * pulse.Pulse(hz, 0.45));
            float env = SmoothStep(t, 0.03) *
                        (t < lengths[k] ? 1.0f : 1.0f - SmoothStep(t - lengths[k], releases[k]));
            if (last4) {
                env *= 1.0f - 0.6f * SmoothStep(t - 0.3, 0.8);
            }
            s.Samples[i] += 0.8f * x * env;
        }
    }
    AddRoom(s, 0.5f, 0.6f, 0.2f, 0.4);
    return s;
}

Sound Scan() {
    Sound s = Mono(0.9);
    Random rng(20);
    Svf sweep(kRate, 400, 2.5);
    double phase = 0, over = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        double hz = 1200 + 90 * SmoothStep(t, 0.02);
        phase += hz / kRate;
        over += 2 * hz / kRate;
        float ping = (Sin01(phase) + 0.12f * Sin01(over) * ExpDecay(t, 0.05)) * AttackDecay(t, 0.003, 0.3);
        if (i % 16 == 0) {
            sweep.Set(400 * std::pow(10.0, std::min(t / 0.8, 1.0)), 2.5);
        }
        // The noise swells for 0.3 s and is faded out between 0.5 and 0.85 s, before the 0.9 s
        // buffer ends. The band meanwhile climbs tenfold, from 400 to 4000 Hz by 0.8 s.
        float whoosh = sweep.Band(rng.Bipolar()) * SmoothStep(t, 0.3) * (1 - SmoothStep(t - 0.5, 0.35));
        s.Samples[i] = 0.7f * ping + 0.22f * whoosh;
    }
    // The long 1.3 s tail makes room for repeats 0.28 s apart, four of them and a bit more. With a
    // short tail they would be cut off.
    AddEcho(s, 0.28, 0.45f, 0.55f, 2500, 1.3);
    AddRoom(s, 0.6f, 0.5f, 0.15f, 0.3);
    return s;
}

Sound Buff() {
    Sound s = Mono(1.7);
    Random rng(21);
    const double chord[4] = {69, 73, 76, 83};  // A C# E B: A major with the ninth
    std::vector<Oscillator> oscs;
    for (int k = 0; k < 12; ++k) {
        oscs.emplace_back(kRate, rng.Uniform());
    }
    OnePole air(kRate, 6000);
    double trem = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        trem += 7 / kRate;
        float x = 0;
        for (int k = 0; k < 12; ++k) {
            double detune = (k % 3 - 1) * 0.07;  // three slightly detuned copies of each note: a chorus
            // k / 3 picks the note and k % 3 the copy: k = 6, 7 and 8 all play note 76, at -0.07,
            // 0 and +0.07 semitone.
            double hz = NoteHz(chord[k / 3] + detune);
            x += oscs[k].Sine(hz) + 0.2f * oscs[k].Triangle(hz * 2);
        }
        // Rises for 0.45 s, then falls from 0.55 to 1.65 s, so it is down before the 1.7 s buffer
        // ends. The noise shares this curve but not the shimmer.
        float swell = SmoothStep(t, 0.45) * (1 - SmoothStep(t - 0.55, 1.1));
        float shimmer = 1.0f - 0.25f * (0.5f + 0.5f * Sin01(trem));
        s.Samples[i] = 0.08f * x * swell * shimmer + 0.08f * air.High(rng.Bipolar()) * swell;
    }
    // Sparkles: chord notes an octave up, scattered over the swell.
    for (int k = 0; k < 7; ++k) {
        double at = 0.15 + 0.12 * k + rng.Range(0, 0.05);
        Chime(s, at, NoteHz(chord[rng.Next() % 4] + 12), 0.12f, 0.25, 0.9);
    }
    AddRoom(s, 0.7f, 0.4f, 0.3f, 0.6);
    return s;
}

Sound CarHit(int variant) {
    // Values other than 2 give the lighter take. The choice also sets the length, the seed and the
    // partials, so the two takes share the structure but no noise sequence.
    const bool heavy = variant == 2;
    Sound s = Mono(heavy ? 1.45 : 1.35);
    Random rng(heavy ? 23 : 22);
    const std::vector<double> partials = heavy ? std::vector<double>{410, 980, 1630, 2475, 3390}
                                               : std::vector<double>{523, 1187, 1740, 2310, 3150};
    // decays and levels are indexed along with partials, so all three need the same five entries.
    // Higher partials die sooner, as in struck metal.
    const double decays[5] = {0.32, 0.2, 0.16, 0.1, 0.07};
    const float levels[5] = {0.35f, 0.3f, 0.22f, 0.16f, 0.1f};
    std::vector<double> phases(partials.size(), 0.0);
    std::vector<double> detune;
    for (size_t k = 0; k < partials.size(); ++k) {
        detune.push_back(1.0 + 0.01 * rng.Bipolar());
    }
    Svf crunch(kRate, heavy ? 1300 : 1700, 0.6);
    OnePole body(kRate, 300);
    double thud = 0;
    float held = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        float noise = rng.Bipolar();
        thud += ((heavy ? 38 : 45) + 55 * std::exp(-t / 0.03)) / kRate;
        float impact =
            Sin01(thud) * AttackDecay(t, 0.001, heavy ? 0.11 : 0.085) + body.Low(noise) * ExpDecay(t, 0.06);
        // Crumpling panels: noise held in steps, so it grinds rather than hisses.
        if (i % (heavy ? 5 : 4) == 0) {
            // Holding each value for 5 or 4 samples gives 6400 or 8000 new values a second.
            held = noise;
        }
        float grind = crunch.Band(held) * AttackDecay(t, 0.001, heavy ? 0.14 : 0.08) * 1.6f;
        float metal = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
            phases[k] += partials[k] * detune[k] / kRate;
            metal += levels[k] * Sin01(phases[k]) * ExpDecay(t, decays[k]);
        }
        // A decay of 10 s hardly moves within this sound, so this line only adds a 2 ms onset;
        // each partial has its own decay above.
        metal *= AttackDecay(t, 0.002, 10);
        float bounce = 0;
        if (heavy && t > 0.13) {
            bounce = 0.45f * Sin01(thud * 1.3) * AttackDecay(t - 0.13, 0.001, 0.05);
        }
        s.Samples[i] = Saturate(1.1f * impact + grind + 0.8f * metal + bounce, 1.5f);
    }
    // A little glass or trim tinkling down afterwards.
    for (int k = 0; k < (heavy ? 6 : 4); ++k) {
        double at = rng.Range(0.06f, 0.5f);
        double hz = rng.Range(3800, 6500);
        double phase = 0;
        for (size_t i = static_cast<size_t>(at * kRate); i < s.Samples.size(); ++i) {
            double t = T(i) - at;
            phase += hz / kRate;
            // Added after the saturation, so the loud crash doesn't squash the small tinkles. Each
            // has its own start and pitch, and they may overlap.
            s.Samples[i] += 0.08f * Sin01(phase) * AttackDecay(t, 0.0005, 0.02);
        }
    }
    AddRoom(s, 0.4f, 0.6f, 0.18f, 0.3);
    return s;
}

Sound Stack() {
    Sound s = Mono(0.17);
    double phase = 0, over = 0;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        double t = T(i);
        // Starts 3 semitones high and settles with a 6 ms time constant, so only the onset sounds
        // bent.
        double hz = NoteHz(76 + 3 * ExpDecay(t, 0.006));  // E5, dropping into pitch: a blip
        phase += hz / kRate;
        over += 2 * hz / kRate;
        float x = Sin01(phase) + 0.22f * Sin01(over) * ExpDecay(t, 0.03);
        // The extra fade runs from 0.12 to 0.16 s, which brings the blip to silence before the
        // 0.17 s buffer ends, with no need for FadeEnd.
        float env = AttackDecay(t, 0.0015, 0.06) * (1 - SmoothStep(t - 0.12, 0.04));
        s.Samples[i] = x * env;
    }
    return s;
}

}  // namespace soundgen::effects
