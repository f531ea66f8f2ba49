// soundgen: synthesises every sound of the game and writes it, with the AudioClip document that names it,
// into a content folder. Run by the build; deterministic, so the same sources always give the same files.
// Sounds are made at the rate their instruments are tuned for and written at the rate the game mixes at, so
// the game plays them as they are, and streams the music from its files.
//
//     soundgen --out <build>/content/sounds [--report] [name ...]

#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Loudness.h"
#include "SoundCatalog.h"
#include "engine/audio/AudioMixer.h"

namespace {

namespace fs = std::filesystem;

// Writes the one-line JSON by hand. The file path goes in unescaped, so it must hold no quote or
// backslash; a flag that is false is left out.
bool WriteDocument(const fs::path& path, const std::string& file, bool seamless, bool stream) {
    // Binary mode keeps the newline a single byte on every platform, so the output is the same
    // everywhere.
    std::ofstream out(path, std::ios::binary);
    out << "{\"type\": \"AudioClip\", \"File\": \"" << file << "\""
        << (seamless ? ", \"SeamlessLoop\": true" : "") << (stream ? ", \"Stream\": true" : "") << "}\n";
    // A path that cannot be opened leaves the stream failed, and the output above does not clear
    // that, so the result is false.
    return static_cast<bool>(out);
}

}  // namespace

// Checks the requested names, then takes each chosen catalog entry through making, levelling,
// resampling and writing. The first failure ends the run with exit code 1; sounds written before
// it stay in the folder.
int main(int argc, char** argv) {
    CLI::App app{"Generates the game's sounds and their AudioClip documents"};
    std::string out;
    std::string prefix = "sounds";
    bool report = false;
    std::vector<std::string> names;
    app.add_option("--out", out, "folder to write <name>.wav and <name>.json into")->required();
    app.add_option("--prefix", prefix, "the folder's path inside the content folder, used in the documents");
    app.add_flag("--report", report,
                 "print length, peak and loudness of every sound (and the music's tracks)");
    app.add_option("names", names, "sounds to make (all when none are given)");
    CLI11_PARSE(app, argc, argv);

    const auto& catalog = soundgen::SoundCatalog();
    // The set drops names given twice, so the count printed at the end is not inflated.
    std::set<std::string> wanted(names.begin(), names.end());
    // All names are checked before anything is made, so a mistyped one stops the run with no file
    // written.
    for (const std::string& n : wanted) {
        bool known = false;
        for (const auto& e : catalog) {
            known = known || e.Name == n;
        }
        if (!known) {
            std::fprintf(stderr, "soundgen: no sound called '%s'\n", n.c_str());
            return 1;
        }
    }
    // A folder that already exists is not an error here, so repeated runs pass.
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    auto started = std::chrono::steady_clock::now();
    uintmax_t total = 0;
    for (const auto& entry : catalog) {
        if (!wanted.empty() && !wanted.count(entry.Name)) {
            continue;
        }
        // Printed before Make, so that whatever Make reports comes out below its name.
        if (report) {
            std::printf("%s\n", entry.Name.c_str());
        }
        auto begun = std::chrono::steady_clock::now();
        soundgen::Sound made = entry.Make(report);
        // A seamless loop skips this and keeps the length and level Make gave it: cutting its end
        // would move the point where it wraps round.
        if (!entry.SeamlessLoop) {
            soundgen::TrimTail(made, -66, 0.012);
            soundgen::NormalizePeak(made, entry.PeakDb);
        }
        // Resampling follows the normalising, so the peak reported below is measured on the final
        // samples and need not equal entry.PeakDb exactly.
        soundgen::Sound sound =
            soundgen::Resampled(made, engine::AudioMixer::kSampleRate, entry.SeamlessLoop);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        fs::path wav = fs::path(out) / (entry.Name + ".wav");
        // The document is written only once the wav has succeeded, so a failed wav gets no new
        // document.
        if (!soundgen::WriteWav(sound, wav.string()) ||
            !WriteDocument(fs::path(out) / (entry.Name + ".json"), prefix + "/" + entry.Name + ".wav",
                           entry.SeamlessLoop, entry.Stream)) {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", wav.string().c_str());
            return 1;
        }
        total += fs::file_size(wav, ec);
        if (report) {
            double lufs = soundgen::IntegratedLoudness(sound);
            // IntegratedLoudness gives -200 when it has no level to report, which the -199 test
            // turns into words; -14.6 prints as "-15 LUFS". The temporary string behind c_str()
            // lives until the printf call is over.
            std::printf("  %-16s %6.2f s  %d Hz (made at %d) %-6s  peak %6.1f dBFS  %s  made in %.0f ms\n",
                        entry.Name.c_str(), sound.Seconds(), sound.Rate, made.Rate,
                        sound.Channels == 2 ? "stereo" : "mono", soundgen::PeakDb(sound),
                        lufs > -199 ? (std::to_string(static_cast<int>(std::lround(lufs))) + " LUFS").c_str()
                                    : "(too short for LUFS)",
                        took * 1000);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The size counts the wav files alone, in units of 1,000,000 bytes.
    std::printf("soundgen: %zu sounds, %.1f MB, %.2f s\n", wanted.empty() ? catalog.size() : wanted.size(),
                static_cast<double>(total) / 1e6, seconds);
    return 0;
}
