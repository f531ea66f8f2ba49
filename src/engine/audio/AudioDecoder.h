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

/// Where the samples of a RIFF WAVE file lie and how they are stored.
struct WavLayout {
    int Channels = 0;
    int SampleRate = 0;
    int Bits = 0;
    bool Float = false;
    size_t DataOffset = 0;  // bytes from the start of the file to the first sample
    size_t Frames = 0;
    size_t FrameBytes() const { return static_cast<size_t>(Channels) * static_cast<size_t>(Bits / 8); }
};

/// Reads the chunks of a WAVE file up to its samples. `head` is the start of the file, at least up to the
/// header of its 'data' chunk; `fileSize` is the whole file's length. A 'data' chunk longer than the file is
/// cut to what is there, with a warning.
WavLayout ReadWavLayout(std::span<const uint8_t> head, size_t fileSize, std::string_view name);
/// Turns `frames` whole frames stored as `layout` says into interleaved floats, `layout.Channels` per frame.
void ConvertWavFrames(const WavLayout& layout, const uint8_t* bytes, size_t frames, float* out);

/// RIFF WAVE: 8-, 16-, 24- or 32-bit integer PCM or 32-bit float, mono or stereo, any rate.
PcmData DecodeWav(std::span<const uint8_t> bytes, std::string_view name);
/// Ogg Vorbis, mono or stereo.
PcmData DecodeOgg(std::span<const uint8_t> bytes, std::string_view name);
/// Either of the two, told apart by the first bytes.
PcmData DecodeAudioFile(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace engine
