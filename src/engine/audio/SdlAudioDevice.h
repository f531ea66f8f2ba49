#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// The system's audio output through SDL: 48 kHz stereo float, its callback pulling from the mixer.
class SdlAudioDevice : public AudioDevice {
public:
    /// Null (and `error` set) when SDL audio cannot start or no output opens.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& error);
    ~SdlAudioDevice() override;

    std::string Name() const override { return _name; }
    bool IsNull() const override { return false; }
    void Advance(double) override {}
    void SetPaused(bool paused) override;

private:
    SdlAudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int length);

    AudioMixer* _mixer = nullptr;
    uint32_t _device = 0;
    std::string _name;
};

}  // namespace engine
