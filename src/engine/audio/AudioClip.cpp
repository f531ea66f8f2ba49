/*
 * Fills a clip's shared buffer from a file or from samples in memory, and registers the loader
 * that turns an "AudioClip" document into those calls. LoadFile tries the streaming path first,
 * which keeps only a path and a layout, and otherwise reads the whole file, decodes it and passes
 * the samples to SetSamples. Each path builds a new buffer and assigns it to the clip as its last
 * step, so a load that throws leaves the earlier buffer in place.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Where the file an AudioClip document names lives; see AudioClip.
fs::path ResolveClipFile(const std::string& document, const std::string& id, const std::string& file) {
    fs::path named(file);
    if (named.is_absolute()) {
        return named;
    }
    fs::path doc = fs::path(document).lexically_normal();
    fs::path stem = doc;
    stem.replace_extension();
    std::string stemText = stem.generic_string();
    std::string idText = fs::path(id).lexically_normal().generic_string();
    // The added slash makes the id match whole path parts: id "dig" fits "content/dig" but not
    // "content/undig".
    if (!idText.empty() && stemText.size() > idText.size() && stemText.ends_with("/" + idText)) {
        // The slash before the id stays in the prefix: "content/sounds/dig" has 18 characters and
        // "sounds/dig" 10, so the first 8, "content/", are kept.
        return fs::path(stemText.substr(0, stemText.size() - idText.size())) / named;
    }
    return doc.parent_path() / named;
}

// The first `limit` bytes of a file (all of it with SIZE_MAX), and its whole size in `size`.
std::vector<uint8_t> ReadFileStart(const std::string& path, size_t limit, size_t& size) {
    // Opened at its end, so that tellg gives the size before anything is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw ContentError("cannot open the sound file '" + path + "'");
    }
    const std::streamoff end = in.tellg();
    in.seekg(0);
    std::vector<uint8_t> bytes;
    // An empty file gives no bytes and leaves `size` untouched, so callers start it at 0.
    if (end > 0) {
        size = static_cast<size_t>(end);
        bytes.resize(std::min(size, limit));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A read that ends early sets the fail state, so a file that shrank meanwhile is an error and
    // not a tail of zeros.
    if (!in) {
        throw ContentError("cannot read the sound file '" + path + "'");
    }
    return bytes;
}

}  // namespace

void AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name, bool seamlessLoop) {
    PcmData pcm = DecodeAudioFile(bytes, name);
    // Set before SetSamples, whose format errors use this name when the clip has no id.
    _name = name;
    if (pcm.Frames() == 0) {
        throw ContentError(name + ": the file holds no sound");
    }
    SetSamples(std::move(pcm), seamlessLoop);
}

void AudioClip::LoadFile(const std::string& path, bool seamlessLoop, bool stream) {
    // False means only that the file cannot stream, and decoding takes over; a file found to be
    // bad throws instead.
    if (stream && LoadStream(path, seamlessLoop)) {
        return;
    }
    size_t size = 0;
    std::vector<uint8_t> bytes = ReadFileStart(path, SIZE_MAX, size);
    Decode(bytes, path, seamlessLoop);
}

bool AudioClip::LoadStream(const std::string& path, bool seamlessLoop) {
    // Far more than the chunks before the samples of any file the game makes.
    constexpr size_t kHeadBytes = 64 * 1024;
    size_t size = 0;
    std::vector<uint8_t> head = ReadFileStart(path, kHeadBytes, size);
    // Anything but RIFF is turned away here, because ReadWavLayout would throw for a valid Ogg
    // file.
    if (head.size() < 4 || std::memcmp(head.data(), "RIFF", 4) != 0) {
        return false;
    }
    WavLayout layout;
    try {
        layout = ReadWavLayout(head, size, path);
    } catch (const ContentError&) {
        // When the head is the whole file, reading more cannot help and the error stands.
        if (head.size() == size) {
            throw;
        }
        return false;  // chunks beyond the head: the whole file is read to tell
    }
    // Buffers count frames at the mixer rate, and this path does no resampling, so other rates
    // must be decoded.
    if (layout.SampleRate != AudioMixer::kSampleRate) {
        return false;
    }
    _name = path;
    if (layout.Frames == 0) {
        throw ContentError(path + ": the file holds no sound");
    }
    auto file = std::make_shared<StreamedFile>();
    // Voices open the file later, so the path must not depend on the working directory of that
    // moment.
    file->Path = fs::absolute(path).string();
    file->Layout = layout;
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->Channels = layout.Channels;
    buffer->Frames = layout.Frames;
    buffer->Stream = std::move(file);
    _sourceRate = layout.SampleRate;
    _seamlessLoop = seamlessLoop;
    _buffer = std::move(buffer);
    return true;
}

void AudioClip::SetSamples(std::span<const float> interleaved, int channels, int sampleRate,
                           bool seamlessLoop) {
    // Must come first: the channel count divides the sample count below.
    CheckFormat(channels, sampleRate);
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->Channels = channels;
    buffer->Samples = Resample(interleaved, channels, sampleRate, AudioMixer::kSampleRate, seamlessLoop);
    // Counted from the resampled data, since the input's frame count belongs to the old rate.
    buffer->Frames = buffer->Samples.size() / static_cast<size_t>(channels);
    _sourceRate = sampleRate;
    _seamlessLoop = seamlessLoop;
    _buffer = std::move(buffer);
}

void AudioClip::SetSamples(PcmData pcm, bool seamlessLoop) {
    if (pcm.SampleRate != AudioMixer::kSampleRate) {
        SetSamples(pcm.Samples, pcm.Channels, pcm.SampleRate, seamlessLoop);
        return;
    }
    CheckFormat(pcm.Channels, pcm.SampleRate);
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->Channels = pcm.Channels;
    // Read before the next line moves the samples out of `pcm`.
    buffer->Frames = pcm.Frames();
    buffer->Samples = std::move(pcm.Samples);
    // Keeps the sample count at exactly Frames times Channels.
    buffer->Samples.resize(buffer->Frames * static_cast<size_t>(buffer->Channels));
    _sourceRate = pcm.SampleRate;
    _seamlessLoop = seamlessLoop;
    _buffer = std::move(buffer);
}

void AudioClip::CheckFormat(int channels, int sampleRate) const {
    if (channels != 1 && channels != 2) {
        throw ContentError(Name() + ": " + std::to_string(channels) + " channels (mono or stereo only)");
    }
    if (sampleRate <= 0) {
        throw ContentError(Name() + ": bad sample rate " + std::to_string(sampleRate));
    }
}

double AudioClip::Length() const {
    // Frames are at the mixer rate whatever the file had: 96000 frames last 2 seconds at 48 kHz.
    return static_cast<double>(Frames()) / AudioMixer::kSampleRate;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAudioClipTypes() {
    RegisterAssetLoader(
        "AudioClip",
        AssetLoader{
            [] { return std::unique_ptr<Asset>(std::make_unique<AudioClip>()); },
            [](Asset& asset, const Json& doc, ReadContext& ctx) {
                std::string file;
                bool seamless = false;
                bool stream = false;
                for (auto it = doc.begin(); it != doc.end(); ++it) {
                    // Set before each value is read, so that a failure names the field it came
                    // from.
                    ctx.FieldPath = it.key();
                    if (it.key() == "type") {
                        continue;
                    }
                    if (it.key() == "File") {
                        Codec<std::string>::Read(*it, file, ctx);
                    } else if (it.key() == "SeamlessLoop") {
                        Codec<bool>::Read(*it, seamless, ctx);
                    } else if (it.key() == "Stream") {
                        Codec<bool>::Read(*it, stream, ctx);
                    } else {
                        ctx.Fail(
                            "unknown field of an AudioClip (expected \"File\", \"SeamlessLoop\" or "
                            "\"Stream\")");
                    }
                }
                // The loop left the last key here; the errors below concern the file.
                ctx.FieldPath = "File";
                if (file.empty()) {
                    ctx.Fail("an AudioClip needs the sound file it plays");
                }
                // Resolved after the loop, because the fields may come in any order.
                fs::path path = ResolveClipFile(ctx.File, asset.Id(), file);
                try {
                    static_cast<AudioClip&>(asset).LoadFile(path.string(), seamless, stream);
                } catch (const ContentError& e) {
                    // Reports the decoder's error through the context, which adds the document and
                    // field.
                    ctx.Fail(e.what());
                }
                ctx.FieldPath.clear();
            },
        });
}

}  // namespace engine
