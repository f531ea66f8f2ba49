/*
 * Works on whole buffers of interleaved float samples: allocates silence, measures and sets the
 * peak, trims and fades the end, changes the rate and saves a WAV. Levels are relative to 1.0 as 0
 * dB, and samples may exceed that until WriteWav clamps them. The floor in TrimTail is absolute,
 * so levelling before or after it changes how much is cut.
 */
#include "Sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/Resampler.h"

namespace soundgen {

Sound MakeSound(int rate, int channels, double seconds) {
    Sound s;
    s.Rate = rate;
    s.Channels = channels;
    // The frame count is truncated before the channels are multiplied in, so the buffer holds
    // whole frames only.
    s.Samples.assign(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels), 0.0f);
    return s;
}

double PeakDb(const Sound& sound) {
    float peak = 0;
    for (float v : sound.Samples) {
        peak = std::max(peak, std::fabs(v));
    }
    // -200 stands in for silence, whose logarithm would be minus infinity; NormalizePeak tests for
    // it and leaves such a sound alone.
    return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

void NormalizePeak(Sound& sound, double peakDb) {
    double current = PeakDb(sound);
    if (current <= -200.0) {
        return;
    }
    // A peak of 0.5 is about -6 dB, so a target of -12 gives a gain of about 0.5.
    auto gain = static_cast<float>(std::pow(10.0, (peakDb - current) / 20.0));
    for (float& v : sound.Samples) {
        v *= gain;
    }
}

void TrimTail(Sound& sound, double floorDb, double fadeSeconds) {
    auto floor = static_cast<float>(std::pow(10.0, floorDb / 20.0));
    size_t frames = sound.Frames();
    size_t ch = static_cast<size_t>(sound.Channels);
    size_t end = frames;
    // One channel above the floor is enough to keep a frame; a silent sound ends up empty.
    while (end > 0) {
        bool loud = false;
        for (size_t c = 0; c < ch; ++c) {
            loud = loud || std::fabs(sound.Samples[(end - 1) * ch + c]) > floor;
        }
        if (loud) {
            break;
        }
        --end;
    }
    size_t fade = std::min(end, static_cast<size_t>(fadeSeconds * sound.Rate));
    // With 1000 frames, the last loud one at index 799 and a 100-frame fade, end moves from 800 to
    // 850 and the fade covers 750 to 849.
    end = std::min(frames, end + fade / 2);  // let the fade cover the last audible bit, not cut into it
    sound.Samples.resize(end * ch);
    fade = std::min(end, fade);
    for (size_t i = 0; i < fade; ++i) {
        // Counted back from the end, so the very last frame gets gain 0.
        auto g = static_cast<float>(i) / static_cast<float>(fade);
        for (size_t c = 0; c < ch; ++c) {
            sound.Samples[(end - 1 - i) * ch + c] *= g;
        }
    }
}

Sound Resampled(const Sound& sound, int rate, bool seamlessLoop) {
    Sound out;
    out.Rate = rate;
    out.Channels = sound.Channels;
    out.Samples = engine::Resample(sound.Samples, sound.Channels, sound.Rate, rate, seamlessLoop);
    return out;
}

bool WriteWav(const Sound& sound, const std::string& path) {
    std::array<uint8_t, 44> header{};
    size_t at = 0;
    // Both lambdas advance the same position, so the calls below must follow the header's byte
    // order and fill exactly 44 bytes.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            header[at++] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            header[at++] = static_cast<uint8_t>(t[i]);
        }
    };
    auto dataSize = static_cast<uint32_t>(sound.Samples.size() * 2);
    auto channels = static_cast<uint32_t>(sound.Channels);
    auto rate = static_cast<uint32_t>(sound.Rate);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // integer PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    // Little-endian 16-bit samples, written byte by byte so the file is the same on any machine.
    std::vector<uint8_t> data(sound.Samples.size() * 2);
    for (size_t i = 0; i < sound.Samples.size(); ++i) {
        // Clamping first keeps the result within -32767 to 32767, so the 16-bit cast cannot wrap.
        auto q = static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(sound.Samples[i], -1.0f, 1.0f) * 32767.0f)));
        data[2 * i] = static_cast<uint8_t>(q & 0xFF);
        data[2 * i + 1] = static_cast<uint8_t>(q >> 8);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing flushes buffered data and can fail too; it comes first so the file is closed even
    // after a failed write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
