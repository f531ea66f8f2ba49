#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

/// Where the mix goes. A device either pulls from the mixer on its own thread (the SDL output) or is
/// advanced by the engine's frames (the null device), so playback time moves on either way.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// "null" or the system's name of the output.
    virtual std::string Name() const = 0;
    /// True for the silent device the engine advances itself.
    virtual bool IsNull() const = 0;
    /// Called once per frame with the real time that passed.
    virtual void Advance(double seconds) = 0;
    /// Holds playback (the application went to the background) or lets it go on.
    virtual void SetPaused(bool paused) = 0;
};

/// Renders the mix into a scratch buffer and drops it, as fast as the engine's frames ask: headless runs,
/// tests and machines without sound.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer);
    std::string Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    void Advance(double seconds) override;
    void SetPaused(bool paused) override { _paused = paused; }

private:
    AudioMixer* _mixer;
    std::vector<float> _scratch;
    double _owed = 0;  // frames of time not rendered yet
    bool _paused = false;
};

/// Opens the output for `mixer`: the null device when headless or when SDL_AUDIODRIVER is "dummy"; otherwise
/// SDL audio (48 kHz stereo float), falling back to the null device with one warning when that fails.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, bool headless);

}  // namespace engine
