#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBuffer.h"
#include "engine/audio/LowpassFilter.h"
#include "engine/audio/MasterLimiter.h"

namespace engine {

class StreamRing;

/// The mixer groups every voice plays into: background music and everything else.
enum class AudioGroup : uint8_t { Music, Effects };
inline constexpr int kAudioGroupCount = 2;

/// "Music" or "Effects".
std::string_view AudioGroupName(AudioGroup group);
/// The group with that name, if any.
std::optional<AudioGroup> FindAudioGroup(std::string_view name);

/// 10^(dB/20); -80 dB or below is silence.
float DecibelsToGain(float decibels);

/// Names one playing sound in the mixer. Stale handles (the sound ended, the slot was reused) are harmless:
/// every operation on them does nothing and queries read "not playing".
struct VoiceHandle {
    uint32_t Slot = UINT32_MAX;
    uint32_t Generation = 0;
    explicit operator bool() const { return Slot != UINT32_MAX; }
};

/// What to play and how.
struct VoiceStart {
    std::shared_ptr<const AudioBuffer> Buffer;
    /// Shown by the automation query: the clip id and the object that plays it.
    std::string Clip;
    std::string Owner;
    AudioGroup Group = AudioGroup::Effects;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    double StartTime = 0;
};

/// A playing sound as the main thread sees it.
struct VoiceInfo {
    std::string Clip;
    std::string Owner;
    AudioGroup Group = AudioGroup::Effects;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    double Time = 0;
};

/// Mixes up to kMaxVoices sounds into the Music and Effects groups (each with a volume in dB and a low-pass
/// cutoff, exposed as named float parameters), then through the master limiter into 48 kHz stereo float.
///
/// Threads: the control functions belong to the main thread and only queue commands (a short lock around a
/// vector swap hands them over); Render belongs to the audio thread, applies the queued commands, never
/// allocates and publishes each voice's progress through atomics the main thread reads. Sample buffers are
/// kept alive by the main thread until the audio thread reports the voice done.
///
/// A buffer that streams (AudioBuffer::Stream) gets a ring of frames per voice, filled from its file on the
/// main thread: at the start, on a seek and by FeedStreams, which the engine calls every frame. The audio
/// thread never touches the file; frames not filled in time play as silence (StreamUnderruns counts them).
class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 64;
    static constexpr float kMinVolumeDb = -80.0f;
    static constexpr float kMaxVolumeDb = 20.0f;
    static constexpr float kMinCutoff = 10.0f;
    static constexpr float kMaxCutoff = 22000.0f;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- main thread

    /// Starts a voice; when every slot is busy the oldest one-shot (non-looping) voice makes room. Returns an
    /// empty handle when there is nothing to play or only looping voices are left to take from.
    VoiceHandle Play(VoiceStart start);
    /// Fades the voice out over a few milliseconds; it reads as stopped at once.
    void Stop(VoiceHandle voice);
    void StopAll();
    void SetVolume(VoiceHandle voice, float volume);
    /// Playback rate: 2 plays an octave up in half the time. Clamped to 0..8.
    void SetPitch(VoiceHandle voice, float pitch);
    void SetLoop(VoiceHandle voice, bool loop);
    /// Moves the voice to `seconds` into its clip.
    void SetTime(VoiceHandle voice, double seconds);
    bool IsPlaying(VoiceHandle voice) const;
    /// Seconds into the clip (0 when not playing).
    double Time(VoiceHandle voice) const;

    /// Sets an exposed group parameter: "AudioVolume" (dB, -80..20) or "LowpassCutoff" (Hz, 10..22000).
    /// Values are clamped; false for an unknown group or parameter.
    bool SetFloat(std::string_view group, std::string_view name, float value);
    /// Reads an exposed group parameter into `value`; false (and `value` untouched) when unknown.
    bool GetFloat(std::string_view group, std::string_view name, float* value) const;

    /// Frees the slots of voices that ended; call once per frame.
    void RetireFinished();
    /// Voices playing now, in slot order.
    std::vector<VoiceInfo> PlayingVoices() const;
    int PlayingCount() const;
    /// Voices started since the mixer was made, stopped ones included: counts sounds that were played over.
    uint64_t StartedCount() const { return _startCounter; }
    /// Reads ahead from the files of the voices that stream, filling their rings; once a frame at least.
    void FeedStreams();
    /// Frames a streaming voice reached before they were read from its file, since the mixer was made.
    uint64_t StreamUnderruns() const { return _streamUnderruns.load(std::memory_order_relaxed); }

    // ---- audio thread

    /// Mixes `frames` stereo frames into `out` (interleaved, overwritten).
    void Render(size_t frames, float* out);
    /// Render on the calling thread, for tests and tools; never while a device pulls from this mixer.
    void RenderOffline(size_t frames, float* out) { Render(frames, out); }

private:
    enum class CommandKind : uint8_t {
        Start,
        Stop,
        StopAll,
        Volume,
        Pitch,
        Loop,
        Seek,
        GroupVolume,
        GroupCutoff
    };
    struct Command {
        CommandKind Kind = CommandKind::Stop;
        uint32_t Slot = 0;
        uint32_t Generation = 0;
        const AudioBuffer* Buffer = nullptr;
        StreamRing* Ring = nullptr;  // the voice's new ring (a start or a seek of a streamed buffer)
        AudioGroup Group = AudioGroup::Effects;
        float Value = 0;
        float Pitch = 1;
        bool Loop = false;
        double Position = 0;
    };
    // What the main thread keeps per slot.
    struct Slot {
        bool Busy = false;
        bool StopRequested = false;
        uint32_t Generation = 0;
        uint64_t StartOrder = 0;
        std::shared_ptr<const AudioBuffer> Buffer;
        std::shared_ptr<StreamRing> Ring;
        std::string Clip;
        std::string Owner;
        AudioGroup Group = AudioGroup::Effects;
        float Volume = 1;
        float Pitch = 1;
        bool Loop = false;
        double StartTime = 0;
    };
    // What the audio thread keeps per slot.
    struct Voice {
        const AudioBuffer* Buffer = nullptr;
        StreamRing* Ring = nullptr;
        int64_t LapStart = 0;  // the ring's number for the buffer's first frame on the lap playing now
        uint32_t Generation = 0;
        AudioGroup Group = AudioGroup::Effects;
        bool Active = false;
        bool Stopping = false;
        bool Loop = false;
        float Pitch = 1;
        float Gain = 1;
        float TargetGain = 1;
        double Position = 0;
    };
    // Published by the audio thread: (generation << 1) | playing, and the position in frames.
    struct Published {
        std::atomic<uint64_t> State{0};
        std::atomic<double> Position{0};
    };
    struct GroupParams {
        float VolumeDb = 0;
        float Cutoff = kMaxCutoff;
    };
    struct GroupState {
        float Gain = 1;
        float TargetGain = 1;
        float Cutoff = kMaxCutoff;
        float TargetCutoff = kMaxCutoff;
        LowpassFilter Filter;
    };

    static constexpr size_t kBlock = 256;

    const Slot* LiveSlot(VoiceHandle voice) const;
    void Push(const Command& command);
    void ApplyCommands();
    void Apply(const Command& command);
    void MixVoice(Voice& voice, float* bus, size_t frames);
    // A new ring for the slot's streamed buffer, filled from `position` (in frames) on.
    std::shared_ptr<StreamRing> OpenRing(const Slot& slot, double position) const;
    void ProcessGroup(GroupState& group, const float* bus, float* master, size_t frames);
    void Publish(uint32_t slot);

    // Main thread.
    std::array<Slot, kMaxVoices> _slots;
    std::array<GroupParams, kAudioGroupCount> _params;
    uint64_t _startCounter = 0;
    uint64_t _serial = 0;
    // Buffers and rings the audio thread may still read (a stolen voice's, a ring replaced by a seek),
    // released once it has applied the command with that serial.
    std::vector<std::pair<uint64_t, std::shared_ptr<const void>>> _releaseAfter;

    // Shared.
    std::mutex _commandLock;
    std::vector<Command> _pending;
    uint64_t _pendingSerial = 0;
    std::array<Published, kMaxVoices> _published;
    std::atomic<uint64_t> _appliedSerial{0};
    std::atomic<uint64_t> _streamUnderruns{0};

    // Audio thread.
    std::vector<Command> _applying;
    std::array<Voice, kMaxVoices> _voices;
    std::array<GroupState, kAudioGroupCount> _groups;
    MasterLimiter _limiter{static_cast<float>(kSampleRate)};
    std::vector<float> _bus;     // kAudioGroupCount blocks of kBlock stereo frames
    std::vector<float> _master;  // one block of stereo frames
};

}  // namespace engine
