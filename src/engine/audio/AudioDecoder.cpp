/*
 * Turns the bytes of a WAV or Ogg Vorbis file into interleaved float samples at the file's own
 * rate; DecodeAudioFile picks the decoder by the first four bytes. WAV decoding has two steps:
 * ReadWavLayout checks the format and finds the samples, then ConvertWavFrames converts a run of
 * frames. The first step needs only the start of the file, which lets a caller stream the rest.
 * Ogg data goes through stb_vorbis. Both decoders accept one or two channels and rates from 1000
 * to 384000 Hz, and errors are ContentErrors that start with the given name.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"

// Debian's libstb carries the decoder itself; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view name, std::string_view what) {
    throw ContentError(std::string(name) + ": " + std::string(what));
}

// Built byte by byte, low byte first, so neither the host's byte order nor the pointer's alignment
// matters.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Widened to unsigned before shifting, since a byte of 128 or more shifted by 24 would not fit
    // a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool StartsWith(std::span<const uint8_t> bytes, const char* tag) {
    size_t n = std::strlen(tag);
    // The size test comes first, so an input shorter than the tag is never read past its end.
    return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}

// A NaN or infinity in a float file would poison the mixer's filters for good.
float Finite(float x) {
    return std::isfinite(x) ? x : 0.0f;
}

const char* VorbisError(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "uses a Vorbis feature the decoder lacks (floor 0)";
        case VORBIS_too_many_channels:
            return "too many channels";
        case VORBIS_unexpected_eof:
            return "truncated stream";
        case VORBIS_invalid_setup:
            return "invalid Vorbis setup header";
        case VORBIS_invalid_stream:
            return "invalid Vorbis stream";
        case VORBIS_missing_capture_pattern:
            return "missing Ogg page marker";
        case VORBIS_invalid_stream_structure_version:
            return "unknown Ogg stream version";
        case VORBIS_continued_packet_flag_invalid:
            return "broken Ogg packet continuation";
        case VORBIS_incorrect_stream_serial_number:
            return "mixed Ogg streams";
        case VORBIS_invalid_first_page:
            return "invalid first Ogg page";
        case VORBIS_bad_packet_type:
            return "unexpected Vorbis packet";
        case VORBIS_ogg_skeleton_not_supported:
            return "Ogg skeleton streams are not supported";
        default:
            return "not a valid Ogg Vorbis stream";
    }
}

}  // namespace

// `head` must begin at the file's first byte, while `fileSize` is the size of the whole file,
// which may be larger. Chunks are walked until the samples are found, and the format is checked
// afterwards.
WavLayout ReadWavLayout(std::span<const uint8_t> head, size_t fileSize, std::string_view name) {
    if (head.size() < 12 || !StartsWith(head, "RIFF") || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        Fail(name, "not a RIFF WAVE file");
    }
    // With the loop condition this keeps `at + 8` within `fileSize`, so the unsigned subtractions
    // below cannot wrap.
    fileSize = std::max(fileSize, head.size());
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    bool data = false;
    size_t dataOffset = 0;
    size_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= head.size()) {
        const uint8_t* chunk = head.data() + at;
        size_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The format fields are read from memory below, so this chunk must lie wholly inside
            // the head.
            if (size > head.size() - at - 8) {
                Fail(name, "truncated 'fmt ' chunk");
            }
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Measured against the file and not the head, because the samples need not be in
            // memory. With a head of 65536 bytes, a file of 1000044 and the chunk at 36, 1000000
            // bytes are available.
            size_t available = fileSize - at - 8;
            if (size > available) {
                Log::Warning(std::string(name) + ": the 'data' chunk is cut short; playing what is there");
                size = available;
            }
            data = true;
            dataOffset = at + 8;
            dataSize = size;
            // Nothing after the samples is looked at, so the 'fmt ' chunk has to come before them.
            break;
        } else if (size > fileSize - at - 8) {
            break;  // a broken trailing chunk after the data is not worth failing for
        }
        // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14, counting its header
        // and padding byte.
        at += 8 + size + (size & 1);
    }
    if (!fmt) {
        Fail(name, "missing 'fmt ' chunk");
    }
    // The fields read below end at byte 16, with the bit depth in the last two.
    if (fmtSize < 16) {
        Fail(name, "'fmt ' chunk too short");
    }
    if (!data) {
        Fail(name, "missing 'data' chunk");
    }
    uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    uint32_t rate = U32(fmt + 4);
    int bits = U16(fmt + 14);
    if (format == 0xFFFE) {
        // WAVE_FORMAT_EXTENSIBLE: the real format is the first two bytes of the sub-format GUID.
        if (fmtSize < 40) {
            Fail(name, "extensible 'fmt ' chunk too short");
        }
        format = U16(fmt + 24);
    }
    bool isFloat = format == 3;
    if (format != 1 && !isFloat) {
        Fail(name, "unsupported WAVE encoding " + std::to_string(format) + " (PCM or float only)");
    }
    if (channels != 1 && channels != 2) {
        Fail(name, std::to_string(channels) + " channels (mono or stereo only)");
    }
    // The upper bound also makes the later cast to int lossless.
    if (rate < 1000 || rate > 384000) {
        Fail(name, "unsupported sample rate " + std::to_string(rate));
    }
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        Fail(name, "unsupported sample size of " + std::to_string(bits) + " bits");
    }
    WavLayout layout;
    layout.Channels = channels;
    layout.SampleRate = static_cast<int>(rate);
    layout.Bits = bits;
    layout.Float = isFloat;
    layout.DataOffset = dataOffset;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    layout.Frames = dataSize / layout.FrameBytes();
    return layout;
}

// `bytes` must hold `frames` whole frames and `out` room for one float per sample of each channel.
// The layout is not checked again: an integer depth other than 8, 16 or 24 is read as 32 bits.
void ConvertWavFrames(const WavLayout& layout, const uint8_t* bytes, size_t frames, float* out) {
    const size_t bytesPerSample = static_cast<size_t>(layout.Bits / 8);
    const size_t count = frames * static_cast<size_t>(layout.Channels);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes + i * bytesPerSample;
        float v = 0;
        if (layout.Float) {
            uint32_t raw = U32(p);
            // Copies the bit pattern unchanged; a cast would convert the integer's value instead.
            std::memcpy(&v, &raw, sizeof v);
            v = Finite(v);
        } else if (layout.Bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (layout.Bits == 16) {
            // The signed cast restores the sign before scaling: 0x8000 gives -1 and 0x4000 gives
            // 0.5.
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (layout.Bits == 24) {
            // The three bytes go to the top of the word so that their sign bit becomes its sign
            // bit, and the shift by 8 below extends it. FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t s = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24));
            v = static_cast<float>(s >> 8) / 8388608.0f;
        } else {
            // Rounding to float can reach the upper end: 2147483647 comes out as exactly 1.
            v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
        }
        out[i] = v;
    }
}

PcmData DecodeWav(std::span<const uint8_t> bytes, std::string_view name) {
    // The whole file serves as the head here, so the sample range found lies inside `bytes`.
    WavLayout layout = ReadWavLayout(bytes, bytes.size(), name);
    PcmData pcm;
    pcm.Channels = layout.Channels;
    pcm.SampleRate = layout.SampleRate;
    pcm.Samples.resize(layout.Frames * static_cast<size_t>(layout.Channels));
    ConvertWavFrames(layout, bytes.data() + layout.DataOffset, layout.Frames, pcm.Samples.data());
    return pcm;
}

PcmData DecodeOgg(std::span<const uint8_t> bytes, std::string_view name) {
    if (!StartsWith(bytes, "OggS")) {
        Fail(name, "not an Ogg file");
    }
    // The decoder takes the length as an int.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Fail(name, "file too large");
    }
    int error = 0;
    // The deleter closes the decoder on every way out, including the throws below; a failed open
    // leaves the pointer null.
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr),
        stb_vorbis_close);
    if (!vorbis) {
        Fail(name, VorbisError(error));
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2) {
        Fail(name, std::to_string(info.channels) + " channels (mono or stereo only)");
    }
    if (info.sample_rate < 1000 || info.sample_rate > 384000) {
        Fail(name, "unsupported sample rate " + std::to_string(info.sample_rate));
    }
    PcmData pcm;
    pcm.Channels = info.channels;
    pcm.SampleRate = static_cast<int>(info.sample_rate);
    unsigned int expected = stb_vorbis_stream_length_in_samples(vorbis.get());
    // The length is only a hint for reserving memory. Zero, or 86400000 frames and more (30
    // minutes at 48 kHz), reserves nothing, and the vector grows as samples arrive.
    if (expected > 0 && expected < 48000u * 60u * 30u) {
        pcm.Samples.reserve(static_cast<size_t>(expected) * static_cast<size_t>(info.channels));
    }
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        // The size passed counts floats over all channels, but the result counts frames: a full
        // stereo chunk is 8192 floats and 4096 frames.
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) {
            break;
        }
        for (size_t i = 0; i < static_cast<size_t>(frames * info.channels); ++i) {
            pcm.Samples.push_back(Finite(chunk[i]));
        }
    }
    // An error after some sound was decoded keeps that sound; it throws only when there is none. A
    // stream that ends without error may return no samples, which AudioClip::Decode rejects.
    int late = stb_vorbis_get_error(vorbis.get());
    if (late != VORBIS__no_error && late != VORBIS_need_more_data && pcm.Samples.empty()) {
        Fail(name, VorbisError(late));
    }
    return pcm;
}

PcmData DecodeAudioFile(std::span<const uint8_t> bytes, std::string_view name) {
    if (StartsWith(bytes, "RIFF")) {
        return DecodeWav(bytes, name);
    }
    if (StartsWith(bytes, "OggS")) {
        return DecodeOgg(bytes, name);
    }
    // Fail does not return, so this path needs no result.
    Fail(name, bytes.empty() ? "the file is empty" : "neither a WAV nor an Ogg Vorbis file");
}

}  // namespace engine
