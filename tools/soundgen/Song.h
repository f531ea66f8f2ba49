#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Instruments.h"
#include "Sound.h"

namespace soundgen {

/// A chord from its symbol: "G", "Em", "D/F#", "Cmaj7", "Am7", "G7sus4", "Fm6", "E7", "Gadd9" ...
struct Chord {
    int Root = 0;                // pitch class, C = 0
    std::vector<int> Intervals;  // semitones above the root
    int Bass = -1;               // pitch class of a slash bass, -1 for the root

    static Chord Parse(const std::string& symbol);
    int BassClass() const { return Bass >= 0 ? Bass : Root; }
    /// The chord's notes as MIDI numbers within [low, high].
    std::vector<int> NotesBetween(int low, int high) const;
};

/// One instrument's part of the song and how it sits in the mix.
struct Track {
    std::string Name;
    Instrument Voice;
    std::vector<NoteEvent> Notes;
    float Gain = 1;
    float Pan = 0;         // -1 left .. 1 right
    float ReverbSend = 0;  // 0..1
    float EchoSend = 0;
    float Duck = 0;      // how far the kick pushes the track down, 0..1
    float Humanize = 0;  // timing spread in seconds, with a matching velocity spread
    double HighpassHz = 0;
};

/// A loop of bars at a fixed tempo, rendered so its end runs seamlessly into its start: everything that rings
/// past the last bar (releases, echoes, the reverb tail) is folded back over the first bars.
class Song {
public:
    Song(double bpm, int bars, int rate);

    double Bpm() const { return _bpm; }
    int Bars() const { return _bars; }
    double BeatSeconds() const { return 60.0 / _bpm; }
    double LoopSeconds() const { return _bars * 4 * BeatSeconds(); }

    Track& AddTrack(std::string name, Instrument voice);
    /// Where the side-chain ducking comes from (usually the kick track's hits).
    void DuckOn(const Track& trigger) { _duckTrigger = &trigger; }
    void SetReverb(float size, float damping, float wet) {
        _reverbSize = size;
        _reverbDamping = damping;
        _reverbWet = wet;
    }
    void SetEcho(double beats, float feedback, float wet) {
        _echoBeats = beats;
        _echoFeedback = feedback;
        _echoWet = wet;
    }

    /// Renders the loop in stereo, levelled to `lufs` with its peaks softly held under `ceilingDb`.
    Sound Render(uint64_t seed, double lufs, double ceilingDb, bool report) const;

private:
    double _bpm;
    int _bars;
    int _rate;
    std::vector<std::unique_ptr<Track>> _tracks;
    const Track* _duckTrigger = nullptr;
    float _reverbSize = 0.6f, _reverbDamping = 0.5f, _reverbWet = 0.3f;
    double _echoBeats = 0.75;
    float _echoFeedback = 0.35f, _echoWet = 0.0f;
};

/// Parses a line of melody: "B4:0.5 D5 G5:1 r:2" (note or rest "r", then the length in beats, which carries
/// on to the following notes until changed). Notes start at `startBeat`; returns the beat after the last.
double AddMelody(Track& track, double startBeat, const std::string& line, float velocity = 0.9f);
/// MIDI number of a note name ("C4" = 60, "F#5", "Bb3").
int NoteNumber(const std::string& name);

}  // namespace soundgen
