#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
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
    if (!idText.empty() && stemText.size() > idText.size() && stemText.ends_with("/" + idText)) {
        return fs::path(stemText.substr(0, stemText.size() - idText.size())) / named;
    }
    return doc.parent_path() / named;
}

}  // namespace

void AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name, bool seamlessLoop) {
    PcmData pcm = DecodeAudioFile(bytes, name);
    _name = name;
    if (pcm.Frames() == 0) {
        throw ContentError(name + ": the file holds no sound");
    }
    SetSamples(pcm.Samples, pcm.Channels, pcm.SampleRate, seamlessLoop);
}

void AudioClip::LoadFile(const std::string& path, bool seamlessLoop) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot open the sound file '" + path + "'");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Decode(bytes, path, seamlessLoop);
}

void AudioClip::SetSamples(std::span<const float> interleaved, int channels, int sampleRate,
                           bool seamlessLoop) {
    if (channels != 1 && channels != 2) {
        throw ContentError(Name() + ": " + std::to_string(channels) + " channels (mono or stereo only)");
    }
    if (sampleRate <= 0) {
        throw ContentError(Name() + ": bad sample rate " + std::to_string(sampleRate));
    }
    auto buffer = std::make_shared<AudioBuffer>();
    buffer->Channels = channels;
    buffer->Samples = Resample(interleaved, channels, sampleRate, AudioMixer::kSampleRate, seamlessLoop);
    buffer->Frames = buffer->Samples.size() / static_cast<size_t>(channels);
    _sourceRate = sampleRate;
    _seamlessLoop = seamlessLoop;
    _buffer = std::move(buffer);
}

double AudioClip::Length() const {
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
                for (auto it = doc.begin(); it != doc.end(); ++it) {
                    ctx.FieldPath = it.key();
                    if (it.key() == "type") {
                        continue;
                    }
                    if (it.key() == "File") {
                        Codec<std::string>::Read(*it, file, ctx);
                    } else if (it.key() == "SeamlessLoop") {
                        Codec<bool>::Read(*it, seamless, ctx);
                    } else {
                        ctx.Fail("unknown field of an AudioClip (expected \"File\" or \"SeamlessLoop\")");
                    }
                }
                ctx.FieldPath = "File";
                if (file.empty()) {
                    ctx.Fail("an AudioClip needs the sound file it plays");
                }
                fs::path path = ResolveClipFile(ctx.File, asset.Id(), file);
                try {
                    static_cast<AudioClip&>(asset).LoadFile(path.string(), seamless);
                } catch (const ContentError& e) {
                    ctx.Fail(e.what());
                }
                ctx.FieldPath.clear();
            },
        });
}

}  // namespace engine
