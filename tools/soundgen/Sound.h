#pragma once

#include <string>
#include <vector>

namespace soundgen {

/// A finished sound: interleaved float samples at its own rate, one or two channels.
struct Sound {
    int Rate = 32000;
    int Channels = 1;
    std::vector<float> Samples;

    size_t Frames() const { return Samples.size() / static_cast<size_t>(Channels); }
    double Seconds() const { return static_cast<double>(Frames()) / Rate; }
};

/// A silent mono or stereo sound of the given length.
Sound MakeSound(int rate, int channels, double seconds);
/// Highest absolute sample, in dBFS.
double PeakDb(const Sound& sound);
/// Scales the sound so its highest sample sits at `peakDb`.
void NormalizePeak(Sound& sound, double peakDb);
/// Drops the trailing part quieter than `floorDb` and fades the last `fadeSeconds` to zero, so a one-shot
/// never ends on a click.
void TrimTail(Sound& sound, double floorDb, double fadeSeconds);
/// The sound at another rate, through the engine's band-limited resampler; `seamlessLoop` treats its end as
/// running into its start.
Sound Resampled(const Sound& sound, int rate, bool seamlessLoop);
/// Writes 16-bit PCM WAV; false when the file cannot be written.
bool WriteWav(const Sound& sound, const std::string& path);

}  // namespace soundgen
