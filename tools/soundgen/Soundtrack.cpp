/*
 * Composes two looping pieces as note lists and hands them to Song for rendering. Each piece
 * creates its tracks, fills them bar by bar from step patterns and chord changes, adds melodies
 * written as text, sets the mix and calls Render last. Positions are counted in beats from the
 * start of the piece, four to a bar, so bar n begins at beat 4n. The helpers only append notes;
 * what carries over from one bar to the next is the last chord voicing, which the caller owns.
 */
#include "Soundtrack.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Song.h"

namespace soundgen {
namespace {

constexpr int kMusicRate = 32000;

// A 16-step drum bar: 'x' a full hit, 'o' a soft one, 'g' a ghost, '.' nothing.
void Steps(Track& track, int bar, const std::string& steps, float velocity = 1.0f) {
    for (size_t i = 0; i < steps.size() && i < 16; ++i) {
        float v = steps[i] == 'x' ? 1.0f : steps[i] == 'o' ? 0.62f : steps[i] == 'g' ? 0.35f : 0.0f;
        if (v > 0) {
            // A step is a quarter of a beat: step 6 of bar 2 falls on beat 8 + 1.5 = 9.5. The
            // pitch is a constant 60, since these rows carry rhythm only.
            track.Notes.push_back({bar * 4.0 + i * 0.25, 0.25, 60, v * velocity});
        }
    }
}

// Chord symbols per bar; a bar may hold two ("Gm7 C7"), each taking half.
struct Changes {
    std::vector<std::vector<Chord>> Bars;

    // Splits each bar at single spaces. A bar needs at least one symbol, because At takes the size
    // minus one and divides by the size.
    explicit Changes(const std::vector<std::string>& bars) {
        for (const std::string& b : bars) {
            std::vector<Chord> chords;
            size_t at = 0;
            while (at < b.size()) {
                size_t end = b.find(' ', at);
                end = end == std::string::npos ? b.size() : end;
                chords.push_back(Chord::Parse(b.substr(at, end - at)));
                at = end + 1;
            }
            Bars.push_back(chords);
        }
    }
    // The chord sounding at a beat of the bar.
    const Chord& At(int bar, double beatInBar) const {
        const auto& chords = Bars[bar % Bars.size()];
        // With two chords each covers 2 beats, so beat 2.5 gives index 1. The min keeps beat 4.0
        // on the last chord. Bars past the end of the list wrap around to its start.
        size_t i = std::min(chords.size() - 1, static_cast<size_t>(beatInBar / (4.0 / chords.size())));
        return chords[i];
    }
};

// Close voicing of the chord in [low, high], the inversion nearest to the previous voicing.
std::vector<int> Voicing(const Chord& chord, std::vector<int>& previous, int low, int high) {
    std::vector<int> best;
    double bestCost = 1e9;
    // Twelve neighbouring bottom notes cover each pitch class once, so each inversion is tried
    // exactly once.
    for (int bottom = low; bottom < low + 12; ++bottom) {
        int pc = ((bottom % 12) + 12) % 12;
        bool inChord = false;
        for (int i : chord.Intervals) {
            inChord = inChord || (chord.Root + i) % 12 == pc;
        }
        if (!inChord) {
            continue;
        }
        std::vector<int> v = {bottom};
        for (int n = bottom + 1; n <= high && v.size() < std::min<size_t>(chord.Intervals.size(), 4); ++n) {
            for (int i : chord.Intervals) {
                if ((n - chord.Root - i) % 12 == 0) {
                    v.push_back(n);
                    break;
                }
            }
        }
        double cost = 0;
        // With equal sizes the cost is the total distance the voices move. When a triad meets a
        // seventh chord the voices can't be paired, so the average heights are compared instead.
        if (previous.size() == v.size()) {
            for (size_t i = 0; i < v.size(); ++i) {
                cost += std::abs(v[i] - previous[i]);
            }
        } else {
            double a = 0, b = 0;
            for (int n : v) {
                a += n;
            }
            for (int n : previous) {
                b += n;
            }
            // The first chord has nothing to follow and goes for the middle of the range. For C, E
            // and G in 55 to 72 the centre is 63.5; the averages are 59.7, 63.7 and 67.7 for
            // bottoms 55, 60 and 64, so 60, 64, 67 wins. On a tie the lower bottom stays, as the
            // test is strict.
            cost = previous.empty() ? std::abs(a / v.size() - (low + high) / 2.0)
                                    : std::abs(a / v.size() - b / previous.size());
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    }
    previous = best;
    return best;
}

void ChordHits(Track& track, const Changes& changes, int bar, const std::vector<double>& beats, double length,
               float velocity, std::vector<int>& last, int low, int high) {
    // last is read and replaced on every hit. Repeating a chord in the same range costs 0, so the
    // voicing stays put, and a new chord moves as little as it can. Pass the same vector from bar
    // to bar to keep this.
    for (double b : beats) {
        for (int note : Voicing(changes.At(bar, b), last, low, high)) {
            track.Notes.push_back({bar * 4.0 + b, length, static_cast<double>(note), velocity});
        }
    }
}

// Bass in eighths: 'R' root, 'O' octave, 'F' fifth, 'T' third below the root, '-' holds, '.' rests.
void BassBar(Track& track, const Changes& changes, int bar, const std::string& steps, int lowest,
             float velocity) {
    for (size_t i = 0; i < steps.size() && i < 8; ++i) {
        char c = steps[i];
        if (c == '.' || c == '-') {
            continue;
        }
        double beat = i * 0.5;
        const Chord& chord = changes.At(bar, beat);
        // Puts the root in the octave from lowest to lowest + 11; the second + 12 is needed
        // because % can be negative. For D (2) with lowest 31, -29 % 12 is -5, which becomes 7 and
        // gives note 38.
        int root = lowest + ((chord.BassClass() - lowest) % 12 + 12) % 12;
        int note = c == 'O' ? root + 12 : c == 'F' ? root + 7 : c == 'T' ? root - 5 : root;
        double length = 0.42;
        // Each following dash adds an eighth: "R---" lasts 0.42 + 3 * 0.5 = 1.92 beats, just short
        // of the next note at beat 2. The pitch is that of the chord where the note starts, even
        // if the chord changes under it.
        for (size_t j = i + 1; j < steps.size() && steps[j] == '-'; ++j) {
            length += 0.5;
        }
        track.Notes.push_back({bar * 4.0 + beat, length, static_cast<double>(note), velocity});
    }
}

// Broken chord in eighths (or sixteenths): up through the chord tones in [low, high] and back.
void Arpeggio(Track& track, const Changes& changes, int bar, int low, int high, double step, float velocity) {
    for (double b = 0; b < 4.0 - 1e-9; b += step) {
        std::vector<int> notes = changes.At(bar, b).NotesBetween(low, high);
        if (notes.empty()) {
            continue;
        }
        // One trip up and back, with neither end played twice. Four notes give a span of 6, so
        // eight steps play 0, 1, 2, 3, 2, 1, 0, 1. A single note gives span 0, which the max turns
        // into 1 to avoid a modulo by zero.
        int span = 2 * static_cast<int>(notes.size()) - 2;
        int k = static_cast<int>(std::lround(b / step)) % std::max(1, span);
        int index = k < static_cast<int>(notes.size()) ? k : span - k;
        float accent = std::fmod(b, 1.0) < 1e-9 ? 1.0f : 0.8f;
        track.Notes.push_back(
            {bar * 4.0 + b, step * 1.6, static_cast<double>(notes[index]), velocity * accent});
    }
}

}  // namespace

Sound GameplayLoop(bool report) {
    Song song(120, 24, kMusicRate);
    Changes changes({"G",  "D/F#", "Em", "C",  "G",  "D", "C",   "D",    // A: the tune
                     "C",  "D",    "Bm", "Em", "C",  "D", "G",   "G",    // B: the chorus
                     "Em", "C",    "G",  "D",  "Em", "C", "Am7", "D"});  // C: breakdown and build
    // The references are kept while more tracks are added and used until the mix at the end, so
    // they rely on Song keeping its tracks in place.
    Track& kick = song.AddTrack("kick", instruments::Kick(false));
    Track& snare = song.AddTrack("snare", instruments::Snare());
    Track& clap = song.AddTrack("clap", instruments::Clap());
    Track& hat = song.AddTrack("hat", instruments::Hat(false));
    Track& open = song.AddTrack("open hat", instruments::Hat(true));
    Track& shaker = song.AddTrack("shaker", instruments::Shaker());
    Track& bass = song.AddTrack("bass", instruments::PluckBass());
    Track& keys = song.AddTrack("keys", instruments::ElectricPiano(0.12));
    Track& pad = song.AddTrack("pad", instruments::Pad());
    Track& marimba = song.AddTrack("marimba", instruments::Marimba());
    Track& lead = song.AddTrack("lead", instruments::PulseLead());
    Track& glock = song.AddTrack("glock", instruments::Glockenspiel());

    for (int bar = 0; bar < 24; ++bar) {
        bool a = bar < 8, b = bar >= 8 && bar < 16, breakdown = bar >= 16 && bar < 20;
        // Drums.
        if (a) {
            Steps(kick, bar, bar % 4 == 3 ? "x.....x.x.....x." : "x.....x.x.......");
            Steps(clap, bar, "....o.......o...", 0.8f);
            Steps(hat, bar, "o.x.o.x.o.x.o.x.", 0.8f);
            if (bar >= 4) {
                Steps(shaker, bar, "gogogogogogogogo", 0.8f);
            }
        } else if (b) {
            Steps(kick, bar, bar % 2 == 1 ? "x.....x.x.....x." : "x.....x.x.......");
            Steps(snare, bar, "....x.......x..g");
            Steps(clap, bar, "....o.......o...", 0.7f);
            Steps(hat, bar, "o.x.o.x.o.x.o...");
            Steps(open, bar, "..............o.");
            Steps(shaker, bar, "gogogogogogogogo");
        } else if (breakdown) {
            Steps(kick, bar, "x...............", 0.85f);
            Steps(hat, bar, "..o...o...o...o.", 0.6f);
            Steps(shaker, bar, "g.g.g.g.g.g.g.g.", 0.8f);
        } else {
            Steps(kick, bar, "x...x...x...x...");
            // The hats grow from 0.6 to 0.9 over bars 20 to 23, which carries the build towards
            // the return of bar 0.
            Steps(hat, bar, "o.x.o.x.o.x.o.x.", 0.6f + 0.1f * (bar - 20));
            Steps(shaker, bar, "gogogogogogogogo");
            if (bar < 23) {
                Steps(snare, bar, "....o.......o...", 0.8f);
            } else {
                // The fill that throws the loop back to the top.
                Steps(snare, bar, "....o...ggoooxxx");
            }
        }
        // Bass and harmony.
        if (breakdown) {
            BassBar(bass, changes, bar, "R-------", 31, 0.7f);
        } else if (b) {
            BassBar(bass, changes, bar, "R.R.F.O.", 31, 0.85f);
        } else {
            BassBar(bass, changes, bar, "R.OR.RO.", 31, 0.85f);
        }
    }
    // One voicing is shared by keys and pad, so when the pad takes over in bar 16 it starts from
    // the last chord of the keys and not from the middle of its range.
    std::vector<int> voicing;
    for (int bar = 0; bar < 24; ++bar) {
        if (bar < 8 || bar >= 20) {
            ChordHits(keys, changes, bar, {0.5, 1.5, 2.5, 3.5}, 0.3, 0.7f, voicing, 55, 72);
        } else if (bar < 16) {
            ChordHits(keys, changes, bar, {0, 0.75, 1.5, 2.0, 2.75, 3.5}, 0.45, 0.6f, voicing, 55, 72);
        } else {
            ChordHits(pad, changes, bar, {0}, 3.9, 0.8f, voicing, 52, 69);
        }
        if (bar >= 8 && bar < 16) {
            Arpeggio(marimba, changes, bar, 67, 86, 0.5, 0.4f);
        }
        if (bar >= 20) {
            Arpeggio(marimba, changes, bar, 64, 83, 0.5, 0.45f);
        }
        // The glockenspiel plays only in every second chorus bar, in sixteenths and above the
        // marimba's range, so it answers the lead and doesn't cover it.
        if (bar >= 8 && bar < 16 && bar % 2 == 1) {
            Arpeggio(glock, changes, bar, 84, 98, 0.25, 0.5f);
        }
    }

    // The tune (A), then the same shape over the breakdown's minor colour.
    const std::string tune1 =
        "B4:0.5 D5 G5:1 F#5:0.5 G5 A5:1 "
        "F#5:1.5 E5:0.5 D5:2 "
        "E5:0.5 G5 B5:1 A5:0.5 G5 E5:1 "
        "G5:1.5 E5:0.5 C5:1 r:1 ";
    // Each line fills one bar if a note without a number keeps the length before it: 0.5 + 0.5 + 1
    // + 0.5 + 0.5 + 1 = 4. The space that ends each line matters, because the strings are joined
    // and two notes would otherwise run together.
    const std::string tune2 =
        "B4:0.5 D5 G5:1 A5:0.5 B5 D6:1 "
        "C6:0.5 B5 A5:1 F#5:1 D5:1 "
        "E5:0.5 G5 C6:1 B5:0.5 A5 G5:1 "
        "A5:2 r:1 D5:0.5 E5:0.5 ";
    AddMelody(marimba, 0, tune1 + tune2, 0.85f);
    // Beat 64 is bar 16, the start of the breakdown. The tune's 16 beats end at 80, where the
    // lead's answer begins, and that one ends at 96, the full 24 bars.
    AddMelody(marimba, 64, tune1, 0.75f);
    // The chorus.
    AddMelody(lead, 32,
              "G5:1.5 E5:0.5 G5:1 A5:1 "
              "F#5:1.5 D5:0.5 F#5:1 A5:1 "
              "B5:1.5 A5:0.5 F#5:1 D5:1 "
              "E5:3 r:0.5 D5:0.5 "
              "E5:1 G5:1 C6:1 B5:1 "
              "A5:1 B5:0.5 A5:0.5 F#5:1 D5:1 "
              "G5:1.5 A5:0.5 B5:1 D6:1 "
              "B5:3 r:1",
              0.8f);
    // The answer that leads out of the build.
    AddMelody(lead, 80,
              "B5:1 A5:0.5 G5:0.5 E5:2 "
              "G5:1 E5:0.5 D5:0.5 C5:2 "
              "A5:1 C6:0.5 B5:0.5 A5:1 G5:1 "
              "F#5:2 A5:1 r:1",
              0.75f);

    kick.Gain = 0.45f;
    snare.Gain = 0.95f;
    snare.ReverbSend = 0.25f;
    clap.Gain = 0.55f;
    clap.ReverbSend = 0.3f;
    hat.Gain = 0.22f;
    hat.Pan = 0.3f;
    open.Gain = 0.16f;
    open.Pan = 0.3f;
    shaker.Gain = 0.11f;
    shaker.Pan = -0.35f;
    shaker.Humanize = 0.003f;
    bass.Gain = 0.42f;
    bass.Duck = 0.35f;
    keys.Gain = 0.16f;
    keys.Pan = -0.2f;
    keys.ReverbSend = 0.3f;
    keys.Duck = 0.3f;
    keys.Humanize = 0.004f;
    pad.Gain = 0.2f;
    pad.ReverbSend = 0.5f;
    pad.Duck = 0.4f;
    marimba.Gain = 0.3f;
    marimba.Pan = 0.15f;
    marimba.ReverbSend = 0.3f;
    marimba.EchoSend = 0.12f;
    marimba.Humanize = 0.004f;
    lead.Gain = 0.22f;
    lead.Pan = -0.1f;
    lead.ReverbSend = 0.35f;
    lead.EchoSend = 0.2f;
    glock.Gain = 0.1f;
    glock.Pan = 0.45f;
    glock.ReverbSend = 0.5f;
    glock.EchoSend = 0.3f;
    song.DuckOn(kick);
    song.SetReverb(0.55f, 0.5f, 0.35f);
    song.SetEcho(0.75, 0.3f, 0.25f);
    // Rendering reads the tracks as they stand now, so notes, gains and sends have to be set
    // before this call.
    return song.Render(0x5eed0057, -16.0, -3.0, report);
}

Sound MenuLoop(bool report) {
    Song song(80, 16, kMusicRate);
    Changes changes({"Cmaj7", "Am7", "Fmaj7", "G6", "Em7", "Am7", "Dm7", "G7sus4", "Cmaj7", "E7", "Am7",
                     "Gm7 C7", "Fmaj7", "Fm6", "Cmaj7", "Dm7 G7sus4"});
    Track& kick = song.AddTrack("kick", instruments::Kick(true));
    Track& shaker = song.AddTrack("shaker", instruments::Shaker());
    Track& bass = song.AddTrack("bass", instruments::SoftBass());
    Track& pad = song.AddTrack("pad", instruments::Pad());
    Track& keys = song.AddTrack("keys", instruments::ElectricPiano(0.25));
    Track& glock = song.AddTrack("glock", instruments::Glockenspiel());
    Track& flute = song.AddTrack("flute", instruments::Flute());

    std::vector<int> padVoicing, keyVoicing;
    for (int bar = 0; bar < 16; ++bar) {
        int halves = static_cast<int>(changes.Bars[bar].size());
        for (int h = 0; h < halves; ++h) {
            // A bar with two chords gives the pad two notes groups, at beats 0 and 2, each 1.9
            // beats long; a single chord lasts 3.9. The 0.1 left over separates one chord from the
            // next.
            double at = h * 4.0 / halves;
            ChordHits(pad, changes, bar, {at}, 4.0 / halves - 0.1, 0.75f, padVoicing, 55, 72);
        }
        // In a bar with two chords the bass strikes again at beat 2, where the second begins, as a
        // held note would keep the first root. Otherwise odd bars add a fifth on beat 3.
        BassBar(bass, changes, bar, halves == 2 ? "R---R---" : (bar % 2 ? "R-----F-" : "R-------"), 36, 0.8f);
        Arpeggio(keys, changes, bar, 60, 79, 0.5, 0.5f);
        if (bar >= 4) {
            Steps(shaker, bar, "..g...o...g...o.", 0.7f);
        }
        if (bar >= 8) {
            Steps(kick, bar, "x.........x.....", 0.6f);
        }
    }
    (void)keyVoicing;
    // Beat 16 is bar 4, where the shaker also enters. These four bars end at beat 32, where the
    // flute takes over together with the kick and plays its eight bars to the end of the loop.
    AddMelody(glock, 16,
              "B5:2 G5:2 "
              "C6:2 E5:2 "
              "F5:1 A5:1 C6:2 "
              "D6:3 r:1",
              0.6f);
    AddMelody(flute, 32,
              "E5:1.5 D5:0.5 E5:1 G5:1 "
              "G#5:2 B5:1 G#5:1 "
              "A5:2.5 G5:0.5 E5:1 "
              "D5:1 F5:1 E5:1 C5:1 "
              "A5:1.5 G5:0.5 A5:1 C6:1 "
              "Ab5:2 F5:1 D5:1 "
              "E5:1 G5:1 B5:2 "
              "A5:2 G5:2",
              0.8f);

    kick.Gain = 0.45f;
    kick.Duck = 0;
    shaker.Gain = 0.12f;
    shaker.Pan = 0.4f;
    shaker.Humanize = 0.006f;
    bass.Gain = 0.25f;
    pad.Gain = 0.22f;
    pad.ReverbSend = 0.6f;
    keys.Gain = 0.2f;
    keys.Pan = -0.3f;
    keys.ReverbSend = 0.4f;
    keys.EchoSend = 0.35f;
    keys.Humanize = 0.006f;
    glock.Gain = 0.2f;
    glock.Pan = 0.35f;
    glock.ReverbSend = 0.6f;
    glock.EchoSend = 0.4f;
    flute.Gain = 0.26f;
    flute.Pan = 0.1f;
    flute.ReverbSend = 0.5f;
    flute.EchoSend = 0.15f;
    song.SetReverb(0.8f, 0.55f, 0.45f);
    song.SetEcho(0.75, 0.4f, 0.3f);
    return song.Render(0x5eed3e00, -17.0, -3.0, report);
}

}  // namespace soundgen
