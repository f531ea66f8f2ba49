#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/scene/Assets.h"

namespace engine {

/// A sound, decoded once to float at the mixer rate (48 kHz) with band-limited resampling, ready to play.
///
/// Content names clips with "AudioClip" documents:
///     {"type": "AudioClip", "File": "sounds/dig.wav"}
///     {"type": "AudioClip", "File": "sounds/ost.wav", "SeamlessLoop": true}
/// `File` (WAV or Ogg Vorbis) is relative to the content folder the document was loaded from: the document's
/// path with its id taken off the end ("<build>/content/sounds/dig.json" with id "sounds/dig" gives
/// "<build>/content"). Documents loaded from text whose path does not end in their id look next to the
/// document. `SeamlessLoop` marks a clip authored to loop, so resampling
/// treats its end as running into its start. A file that is missing or cannot be decoded is a ContentError
/// naming the document and the file.
class AudioClip : public Asset {
public:
    /// Decodes a WAV or Ogg Vorbis file held in memory; throws ContentError (prefixed with `name`).
    void Decode(std::span<const uint8_t> bytes, const std::string& name, bool seamlessLoop = false);
    /// Reads and decodes a file; throws ContentError when it is missing or bad.
    void LoadFile(const std::string& path, bool seamlessLoop = false);
    /// Takes interleaved samples (1 or 2 channels) at any rate, resampling them to the mixer rate.
    void SetSamples(std::span<const float> interleaved, int channels, int sampleRate,
                    bool seamlessLoop = false);

    /// The id, or the file name for clips made outside the asset database.
    const std::string& Name() const { return Id().empty() ? _name : Id(); }
    /// Length in seconds.
    double Length() const;
    size_t Frames() const { return _buffer ? _buffer->Frames : 0; }
    int Channels() const { return _buffer ? _buffer->Channels : 0; }
    /// The rate of the file before resampling.
    int SourceRate() const { return _sourceRate; }
    bool SeamlessLoop() const { return _seamlessLoop; }
    /// Empty until something was loaded.
    const std::shared_ptr<const AudioBuffer>& Buffer() const { return _buffer; }

private:
    std::string _name;
    int _sourceRate = 0;
    bool _seamlessLoop = false;
    std::shared_ptr<const AudioBuffer> _buffer;
};

}  // namespace engine
