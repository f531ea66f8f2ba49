#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Reflection.h"

namespace engine {

class AudioDevice;

/// The engine's sound service: owns the mixer and the output device. The engine makes one, registers it on
/// the scene (AudioSource components find it there), starts it, updates it once per frame and shuts it down
/// after the scene is gone. Until Start, and after Shutdown, the mix runs on the null device.
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Opens the output: the null device when `headless` (or SDL_AUDIODRIVER=dummy, or when no output opens).
    void Start(bool headless);
    /// Stops every sound and closes the output.
    void Shutdown();
    /// Once per frame with the real (unscaled) frame time: reads ahead for streamed sounds, advances the null
    /// device, frees finished voices.
    void Update(double unscaledDelta);
    /// Holds all playback while the application is in the background.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }
    /// "null" for the silent device, otherwise the system's audio driver.
    std::string DeviceName() const;
    bool IsSilent() const;

    /// Plays a clip once, owned by no source (interface clicks and the like).
    VoiceHandle PlayOneShot(const AudioClip& clip, AudioGroup group = AudioGroup::Effects, float volume = 1,
                            float pitch = 1, std::string owner = {});
    /// Starts a voice for a clip; logs when nothing could be played.
    VoiceHandle Play(const AudioClip& clip, VoiceStart start);

    /// For the automation "get audio" query: the device, the playing sounds (clip id, source object, group,
    /// volume, pitch, loop, time) and both groups' volume (dB) and low-pass cutoff (Hz).
    Json Describe() const;

private:
    AudioMixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    bool _paused = false;
    bool _warnedFull = false;
    uint64_t _reportedUnderruns = 0;
};

}  // namespace engine
