/*
 * Turns note names, chord symbols and melody lines into numbers and events, and mixes a song's
 * tracks into a stereo loop. Render works in a fixed order: build the ducking curve, add each
 * track to the mix and the effect sends, run reverb and echo, fold the tail over the start, then
 * level and limit. The buffers are longer than the loop so that releases and effects can ring out
 * before the fold. One random generator serves all tracks in turn.
 */
#include "Song.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "Decay.h"
#include "Loudness.h"
#include "Reverb.h"
#include "Svf.h"

namespace soundgen {
namespace {

// Reads a letter and at most one accidental from `at` and leaves `at` behind them, so the caller
// can go on with the octave or the chord quality.
int PitchClass(const std::string& s, size_t& at) {
    static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (at >= s.size() || s[at] < 'A' || s[at] > 'G') {
        throw std::invalid_argument("bad note name '" + s + "'");
    }
    int pc = kLetters[s[at] - 'A'];
    ++at;
    if (at < s.size() && s[at] == '#') {
        ++pc;
        ++at;
    } else if (at < s.size() && s[at] == 'b') {
        --pc;
        ++at;
    }
    // Adding 12 first keeps Cb from ending up at -1: it becomes 11, and B# becomes 0.
    return (pc + 12) % 12;
}

// Soft ceiling: linear up to 2 dB under the ceiling, then a smooth bend that never passes it.
float Ceiling(float x, float ceiling) {
    float knee = ceiling * 0.794f;
    float a = std::fabs(x);
    if (a <= knee) {
        return x;
    }
    // The bend starts with slope 1, so there is no corner at the knee. With a ceiling of 1, an
    // input of 1 comes out at about 0.951.
    float bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0 ? -bent : bent;
}

}  // namespace

int NoteNumber(const std::string& name) {
    size_t at = 0;
    int pc = PitchClass(name, at);
    // std::stoi throws when no octave follows the name.
    int octave = std::stoi(name.substr(at));
    // B#/Cb cross the octave line: "Cb4" is B3.
    int natural = name[0] == 'C' && name.find('b') == 1 ? -12 : 0;
    // PitchClass has wrapped these two into the octave named, so they are moved back. "Cb4" is 60
    // + 11 - 12 = 59, and "B#3" is 48 + 0 + 12 = 60.
    int sharpB = name[0] == 'B' && name.find('#') == 1 ? 12 : 0;
    return 12 * (octave + 1) + pc + natural + sharpB;
}

Chord Chord::Parse(const std::string& symbol) {
    Chord c;
    size_t at = 0;
    c.Root = PitchClass(symbol, at);
    std::string rest = symbol.substr(at);
    // The slash bass is cut off before the quality is looked up. "D/F#" gives root 2, bass 6 and
    // an empty quality, which is the major triad.
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
        size_t b = 0;
        c.Bass = PitchClass(rest.substr(slash + 1), b);
        rest = rest.substr(0, slash);
    }
    struct Quality {
        const char* Name;
        std::vector<int> Intervals;
    };
    static const std::vector<Quality> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},   {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},    {"sus4", {0, 5, 7}},       {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
    };
    for (const Quality& q : kQualities) {
        // The whole remainder has to match, so the order of the table doesn't matter and "m" can't
        // swallow "m7".
        if (rest == q.Name) {
            c.Intervals = q.Intervals;
            return c;
        }
    }
    throw std::invalid_argument("unknown chord '" + symbol + "'");
}

// Intervals above an octave fold down, so a ninth (14) matches wherever the second does. A slash
// bass is not included. A C major triad between 60 and 72 gives 60, 64, 67 and 72.
std::vector<int> Chord::NotesBetween(int low, int high) const {
    std::vector<int> out;
    for (int midi = low; midi <= high; ++midi) {
        for (int i : Intervals) {
            if ((midi - Root - i) % 12 == 0) {
                out.push_back(midi);
                break;
            }
        }
    }
    return out;
}

// From beat 0, "B4:0.5 D5 G5:1 r:2" puts notes at 0, 0.5 and 1, rests from 2 and returns 4. The
// length of a rest carries on to the next note as well.
double AddMelody(Track& track, double startBeat, const std::string& line, float velocity) {
    std::istringstream in(line);
    std::string token;
    double beat = startBeat;
    double length = 1;
    while (in >> token) {
        std::string name = token;
        if (size_t colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            length = std::stod(token.substr(colon + 1));
        }
        if (name != "r") {
            // A trailing '!' accents the note.
            float v = velocity;
            // The name was cut at the colon, so the accent goes before it: "B4!:0.5".
            if (name.back() == '!') {
                name.pop_back();
                v = std::min(1.0f, velocity * 1.15f);
            }
            track.Notes.push_back({beat, length, static_cast<double>(NoteNumber(name)), v});
        }
        beat += length;
    }
    return beat;
}

Song::Song(double bpm, int bars, int rate) : _bpm(bpm), _bars(bars), _rate(rate) {}

Track& Song::AddTrack(std::string name, Instrument voice) {
    // Tracks live on the heap, so the returned reference and the pointer kept by DuckOn stay valid
    // when the vector grows.
    auto t = std::make_unique<Track>();
    t->Name = std::move(name);
    t->Voice = std::move(voice);
    _tracks.push_back(std::move(t));
    return *_tracks.back();
}

Sound Song::Render(uint64_t seed, double lufs, double ceilingDb, bool report) const {
    const double loop = LoopSeconds();
    // Seconds kept beyond the loop for ringing; what lasts longer is cut.
    const double tail = 6.0;
    const auto loopFrames = static_cast<size_t>(std::llround(loop * _rate));
    const size_t frames = loopFrames + static_cast<size_t>(tail * _rate);
    const double beat = BeatSeconds();

    // Side-chain envelope: a quick dip after every trigger hit, repeating with the loop.
    std::vector<float> duck(frames, 1.0f);
    if (_duckTrigger) {
        // One dip, reused for every hit.
        std::vector<float> dip(static_cast<size_t>(0.5 * _rate));
        Decay release(_rate, 0.11);
        for (size_t i = 0; i < dip.size(); ++i) {
            double t = double(i) / _rate;
            dip[i] = t < 0.006 ? SmoothStep(t, 0.006) : release.Next();
        }
        for (const NoteEvent& hit : _duckTrigger->Notes) {
            // The second cycle ducks the tail too, as the hits of the next pass would.
            for (int cycle = 0; cycle <= 1; ++cycle) {
                auto at = static_cast<long long>(std::llround((hit.Beat * beat + cycle * loop) * _rate));
                for (size_t i = 0;
                     i < dip.size() && at + static_cast<long long>(i) < static_cast<long long>(frames); ++i) {
                    float& d = duck[at + i];
                    // Overlapping dips take the deeper one instead of adding up.
                    d = std::min(d, 1.0f - dip[i]);
                }
            }
        }
    }

    std::vector<float> mixL(frames, 0.0f), mixR(frames, 0.0f);
    std::vector<float> sendL(frames, 0.0f), sendR(frames, 0.0f);
    std::vector<float> echoIn(frames, 0.0f);
    // Every note draws from this one stream, even with Humanize at 0, so adding or moving a note
    // changes the random values of those after it.
    Random rng(seed);
    std::vector<float> trackL(frames, 0.0f), trackR(frames, 0.0f), noteL,
        noteR;  // zero outside a track's span
    for (const auto& track : _tracks) {
        // Only the stretch the track plays in is touched: several parts sit out most of the loop.
        size_t from = frames, to = 0;
        for (const NoteEvent& note : track->Notes) {
            double start = note.Beat * beat + track->Humanize * rng.Bipolar();
            // In a 32 s loop a note pushed to -0.01 s starts at 31.99 s, and the fold brings the
            // rest of it back over the start.
            start += start < 0 ? loop : 0;  // pushed before the downbeat: it belongs to the end of the loop
            float velocity = note.Velocity * (1.0f + (track->Humanize > 0 ? 0.08f : 0.0f) * rng.Bipolar());
            track->Voice({note.Midi, note.Length * beat, velocity, _rate}, rng, noteL, noteR);
            auto offset = static_cast<size_t>(std::llround(start * _rate));
            // Cuts the note at the end of the buffer; an empty note, or one starting past the end,
            // is skipped below.
            size_t end = std::min(frames, offset + noteL.size());
            if (offset >= end) {
                continue;
            }
            for (size_t i = offset; i < end; ++i) {
                trackL[i] += noteL[i - offset];
                trackR[i] += noteR[i - offset];
            }
            from = std::min(from, offset);
            to = std::max(to, end);
        }
        if (from >= to) {
            continue;
        }
        if (track->HighpassHz > 0) {
            OnePole hl(_rate, track->HighpassHz), hr(_rate, track->HighpassHz);
            for (size_t i = from; i < to; ++i) {
                trackL[i] = hl.High(trackL[i]);
                trackR[i] = hr.High(trackR[i]);
            }
        }
        // Constant-power pan that leaves a centred track at unity.
        double angle = (track->Pan + 1) * std::numbers::pi / 4;
        // Hard left gives about 1.41 on the left and 0 on the right.
        auto gl = static_cast<float>(std::cos(angle) * std::numbers::sqrt2 * track->Gain);
        auto gr = static_cast<float>(std::sin(angle) * std::numbers::sqrt2 * track->Gain);
        const float depth = track->Duck;
        const float reverbSend = track->ReverbSend;
        const float echoSend = 0.5f * track->EchoSend;
        for (size_t i = from; i < to; ++i) {
            // With a depth of 0.5 and a duck value of 0.2 the track drops to 0.6. The sends are
            // taken after this, so reverb and echo duck along.
            float d = 1.0f - depth * (1.0f - duck[i]);
            float l = trackL[i] * gl * d;
            float r = trackR[i] * gr * d;
            mixL[i] += l;
            mixR[i] += r;
            sendL[i] += l * reverbSend;
            sendR[i] += r * reverbSend;
            echoIn[i] += (l + r) * echoSend;
        }
        if (report) {
            double energy = 0;
            for (size_t i = from; i < to; ++i) {
                // Measured with gain and pan but without ducking, and averaged over the full loop,
                // so a part with long rests reads lower.
                energy +=
                    0.5 * (double(trackL[i]) * trackL[i] * gl * gl + double(trackR[i]) * trackR[i] * gr * gr);
            }
            std::printf("    %-10s %6.1f dB RMS\n", track->Name.c_str(),
                        10 * std::log10(energy / loopFrames + 1e-20));
        }
        // The buffers are shared by all tracks, and the next one adds into them, so the span just
        // used must be zero again.
        std::fill(trackL.begin() + from, trackL.begin() + to, 0.0f);
        std::fill(trackR.begin() + from, trackR.begin() + to, 0.0f);
    }

    Reverb reverb(_rate, _reverbSize, _reverbDamping);
    Echo echoL(_rate, _echoBeats * beat, _echoFeedback, 3500);
    // The right echo is half as long again as the left: 0.75 beats at 120 bpm are 0.375 s and
    // 0.5625 s, which spreads the mono send across the stereo field.
    Echo echoR(_rate, _echoBeats * beat * 1.5, _echoFeedback, 3000);
    for (size_t i = 0; i < frames; ++i) {
        float wl, wr;
        reverb.Process(sendL[i], sendR[i], wl, wr);
        mixL[i] += wl * _reverbWet;
        mixR[i] += wr * _reverbWet;
        mixL[i] += echoL.Process(echoIn[i]) * _echoWet;
        mixR[i] += echoR.Process(echoIn[i]) * _echoWet;
    }

    // The loop point: what rang on past the end comes back in over the start.
    for (size_t i = loopFrames; i < frames; ++i) {
        // With a loop of at least 6 s each tail frame lands inside it.
        mixL[i - loopFrames] += mixL[i];
        mixR[i - loopFrames] += mixR[i];
    }
    Sound out;
    out.Rate = _rate;
    out.Channels = 2;
    out.Samples.resize(loopFrames * 2);
    for (size_t i = 0; i < loopFrames; ++i) {
        out.Samples[2 * i] = mixL[i];
        out.Samples[2 * i + 1] = mixR[i];
    }
    // Measured after the fold, because the folded tail adds to the level. From -20 to a target of
    // -14 the gain is about 2.
    double measured = IntegratedLoudness(out);
    auto gain = static_cast<float>(std::pow(10.0, (lufs - measured) / 20.0));
    if (report) {
        float peak = 0;
        for (float v : out.Samples) {
            peak = std::max(peak, std::fabs(v * gain));
        }
        std::printf("    levelled to %.1f LUFS, peaks at %.1f dBFS before the ceiling of %.1f\n", lufs,
                    20 * std::log10(peak), ceilingDb);
    }
    auto ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20.0));
    for (float& v : out.Samples) {
        // The gain comes first, so the ceiling holds for the final level. Loudness is not measured
        // again after peaks are bent.
        v = Ceiling(v * gain, ceiling);
    }
    return out;
}

}  // namespace soundgen
