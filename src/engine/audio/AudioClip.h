#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/scene/Assets.h"

namespace engine {

/// A sound ready to play at the mixer rate (48 kHz): decoded once to float, resampled (band-limited) only
/// when its file has another rate, or played from its file as it goes.
///
/// Content names clips with "AudioClip" documents:
///     {"type": "AudioClip", "File": "sounds/dig.wav"}
///     {"type": "AudioClip", "File": "sounds/ost.wav", "SeamlessLoop": true, "Stream": true}
/// `File` (WAV or Ogg Vorbis) is relative to the content folder the document was loaded from: the document's
/// path with its id taken off the end ("<build>/content/sounds/dig.json" with id "sounds/dig" gives
/// "<build>/content"). Documents loaded from text whose path does not end in their id look next to the
/// document. `SeamlessLoop` marks a clip authored to loop, so resampling
/// treats its end as running into its start. `Stream` keeps a long sound (music) out of memory: only its
/// header is read at load and every voice reads a few seconds ahead from the file while it plays. Only a WAV
/// file at the mixer rate streams; any other is decoded into memory as usual. A file that is missing or
/// cannot be decoded is a ContentError naming the document and the file.
class AudioClip : public Asset {
public:
    /// Decodes a WAV or Ogg Vorbis file held in memory; throws ContentError (prefixed with `name`).
    void Decode(std::span<const uint8_t> bytes, const std::string& name, bool seamlessLoop = false);
    /// Reads and decodes a file, or with `stream` only its header when it can stream; throws ContentError
    /// when it is missing or bad.
    void LoadFile(const std::string& path, bool seamlessLoop = false, bool stream = false);
    /// Takes interleaved samples (1 or 2 channels) at any rate, resampling them when the rate is not the
    /// mixer's.
    void SetSamples(std::span<const float> interleaved, int channels, int sampleRate,
                    bool seamlessLoop = false);
    /// Takes decoded samples, moving them into the clip when they are at the mixer rate already.
    void SetSamples(PcmData pcm, bool seamlessLoop = false);

    /// The id, or the file name for clips made outside the asset database.
    const std::string& Name() const { return Id().empty() ? _name : Id(); }
    /// Length in seconds.
    double Length() const;
    size_t Frames() const { return _buffer ? _buffer->Frames : 0; }
    int Channels() const { return _buffer ? _buffer->Channels : 0; }
    /// The rate of the file before resampling.
    int SourceRate() const { return _sourceRate; }
    bool SeamlessLoop() const { return _seamlessLoop; }
    /// Whether voices of this clip read it from its file as they play.
    bool Streams() const { return _buffer && _buffer->Stream; }
    /// Empty until something was loaded.
    const std::shared_ptr<const AudioBuffer>& Buffer() const { return _buffer; }

private:
    // Takes only the header of a WAV file at the mixer rate; false (nothing changed) for any other file.
    bool LoadStream(const std::string& path, bool seamlessLoop);
    void CheckFormat(int channels, int sampleRate) const;

    std::string _name;
    int _sourceRate = 0;
    bool _seamlessLoop = false;
    std::shared_ptr<const AudioBuffer> _buffer;
};

}  // namespace engine
