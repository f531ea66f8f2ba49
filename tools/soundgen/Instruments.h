#pragma once
// The synth voices the soundtrack plays: each renders one note, start to end of its release, into a pair of
// channel buffers the sequencer then places in time. All of them are built from the same oscillators, noise,
// envelopes and filters as the sound effects.

#include <functional>
#include <vector>

#include "Random.h"

namespace soundgen {

/// One note of a track, in beats from the start of the loop.
struct NoteEvent {
    double Beat = 0;
    double Length = 1;  // beats
    double Midi = 60;
    float Velocity = 1;
};

/// What an instrument is asked to play: the note, its length in seconds and the rate.
struct NoteRequest {
    double Midi;
    double Seconds;
    float Velocity;
    int Rate;
};

/// Renders a note (release included) into `left` and `right`, which it sizes.
using Instrument =
    std::function<void(const NoteRequest&, Random&, std::vector<float>& left, std::vector<float>& right)>;

namespace instruments {

Instrument Kick(bool soft);
Instrument Snare();
Instrument Clap();
Instrument Hat(bool open);
Instrument Shaker();
Instrument PluckBass();
Instrument SoftBass();
/// `release`: how long a note rings on after its key lets go.
Instrument ElectricPiano(double release);
Instrument Marimba();
Instrument PulseLead();
Instrument Pad();
Instrument Glockenspiel();
Instrument Flute();

}  // namespace instruments
}  // namespace soundgen
