/*
 * Produces known audio signals and measures what comes back. Sines reach the mixer through
 * SineBuffer or become an in-memory file through WavBytes, Render pulls the mix out as interleaved
 * stereo, and the measuring functions reduce it to a level, a crossing count or a length. Ranges
 * are in frames, so the left sample of frame i sits at index 2 * i. No function keeps state
 * between calls.
 */
#pragma once
// Signals and measurements shared by the audio tests: sine buffers, levels of rendered stereo output,
// zero crossings, and WAV files written in memory.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioMixer.h"

namespace engine::audiotest {

constexpr int kRate = AudioMixer::kSampleRate;

inline std::vector<float> SineSamples(double hz, double seconds, float amplitude, int rate,
                                      int channels = 1) {
    auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        float v = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) {
            // The second channel is the inverse of the first, so swapped channels change the
            // values a test compares.
            s[i * channels + c] = c == 1 ? -v : v;
        }
    }
    return s;
}

/// A mono buffer at the mixer rate.
inline std::shared_ptr<const AudioBuffer> SineBuffer(double hz, double seconds, float amplitude = 0.5f) {
    auto b = std::make_shared<AudioBuffer>();
    b->Samples = SineSamples(hz, seconds, amplitude, kRate);
    b->Channels = 1;
    b->Frames = b->Samples.size();
    return b;
}

/// Renders `seconds` of the mix (stereo interleaved), in device-sized pieces.
inline std::vector<float> Render(AudioMixer& mixer, double seconds) {
    // The cast comes before the doubling, so the size stays even; with an odd size the last pass
    // would render zero frames and the loop would not end.
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    size_t done = 0;
    while (done < out.size()) {
        size_t frames = std::min<size_t>(480, (out.size() - done) / 2);
        mixer.RenderOffline(frames, out.data() + done);
        done += frames * 2;
    }
    return out;
}

/// RMS of the left channel over frames [from, to).
inline double LeftRms(const std::vector<float>& stereo, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += double(stereo[2 * i]) * stereo[2 * i];
    }
    // `from` must be below `to`: an empty range gives 0 / 0, a NaN.
    return std::sqrt(sum / double(to - from));
}

inline double PeakAbs(const std::vector<float>& s) {
    double peak = 0;
    for (float v : s) {
        peak = std::max(peak, double(std::fabs(v)));
    }
    return peak;
}

/// Sign changes of the left channel over frames [from, to), ignoring near-silence.
inline int LeftZeroCrossings(const std::vector<float>& stereo, size_t from, size_t to) {
    int n = 0;
    int sign = 0;
    for (size_t i = from; i < to; ++i) {
        float v = stereo[2 * i];
        int s = v > 1e-4f ? 1 : (v < -1e-4f ? -1 : 0);
        // `sign` holds the last side that was clearly audible, so 0.2, 0.00005, -0.2 counts one
        // crossing and 0.2, 0, 0.2 counts none.
        if (s != 0 && sign != 0 && s != sign) {
            ++n;
        }
        if (s != 0) {
            sign = s;
        }
    }
    return n;
}

// Takes an amplitude ratio, hence the factor 20: 0.001 is -60 dB, and 0 gives minus infinity.
inline double ToDecibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

/// Frames until the left channel stays below `floor` for good (the length of what played).
inline size_t AudibleFrames(const std::vector<float>& stereo, float floor = 1e-4f) {
    size_t frames = stereo.size() / 2;
    // Scans back from the end, so a gap inside the sound still counts: 0.5, 0, 0.5, 0 gives 3.
    while (frames > 0 && std::fabs(stereo[2 * (frames - 1)]) < floor) {
        --frames;
    }
    return frames;
}

/// A RIFF WAVE file in memory: `format` 1 (integer PCM) or 3 (float).
inline std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int channels, int rate, int bits,
                                     int format = 1) {
    std::vector<uint8_t> data;
    for (float v : samples) {
        if (format == 3) {
            uint8_t b[4];
            // The raw bits go out, so NaN and infinity survive into the file; `bits` affects just
            // the header here and has to be 32 to match.
            std::memcpy(b, &v, 4);
            data.insert(data.end(), b, b + 4);
            continue;
        }
        double x = std::clamp(double(v), -1.0, 1.0);
        // 8-bit WAV samples are unsigned around 128: -1, 0 and 1 become 1, 128 and 255.
        if (bits == 8) {
            data.push_back(static_cast<uint8_t>(std::lround(x * 127.0) + 128));
            continue;
        }
        auto q = static_cast<int64_t>(std::llround(x * (std::pow(2.0, bits - 1) - 1)));
        for (int i = 0; i < bits / 8; ++i) {
            data.push_back(static_cast<uint8_t>((static_cast<uint64_t>(q) >> (8 * i)) & 0xFF));
        }
    }
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(t[i]));
        }
    };
    // The header takes 44 bytes, with the encoding at offset 20, channels at 22, rate at 24, bits
    // at 34 and the data tag at 36. Tests patch and cut files at these offsets.
    tag("RIFF");
    u32(static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace engine::audiotest
