#pragma once
// Turning sound files held in memory into float samples at their own rate. Every failure throws a
// ContentError whose message starts with the name it was given ("sounds/dig.wav: truncated 'fmt ' chunk").

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Interleaved float samples at the file's own rate.
struct PcmData {
    std::vector<float> Samples;
    int Channels = 0;
    int SampleRate = 0;
    size_t Frames() const { return Channels > 0 ? Samples.size() / static_cast<size_t>(Channels) : 0; }
};

/// RIFF WAVE: 8-, 16-, 24- or 32-bit integer PCM or 32-bit float, mono or stereo, any rate.
PcmData DecodeWav(std::span<const uint8_t> bytes, std::string_view name);
/// Ogg Vorbis, mono or stereo.
PcmData DecodeOgg(std::span<const uint8_t> bytes, std::string_view name);
/// Either of the two, told apart by the first bytes.
PcmData DecodeAudioFile(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace engine
