#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr size_t kScratchFrames = 1024;
// A frame longer than this (a debugger stop, a long load) does not make the null device catch up on it all.
constexpr double kMaxAdvanceSeconds = 5.0;

}  // namespace

NullAudioDevice::NullAudioDevice(AudioMixer& mixer)
    : _mixer(&mixer), _scratch(kScratchFrames * AudioMixer::kChannels) {}

void NullAudioDevice::Advance(double seconds) {
    if (_paused || !(seconds > 0)) {
        return;
    }
    _owed += std::min(seconds, kMaxAdvanceSeconds) * AudioMixer::kSampleRate;
    auto frames = static_cast<size_t>(_owed);
    _owed -= static_cast<double>(frames);
    while (frames > 0) {
        size_t n = std::min(frames, kScratchFrames);
        // Rendering runs on this thread: streams are read ahead piece by piece, so none ever runs dry.
        _mixer->FeedStreams();
        _mixer->Render(n, _scratch.data());
        frames -= n;
    }
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, bool headless) {
    if (headless) {
        return std::make_unique<NullAudioDevice>(mixer);
    }
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string_view(driver) == "dummy") {
        Log::Info("audio: SDL_AUDIODRIVER=dummy, mixing silently");
        return std::make_unique<NullAudioDevice>(mixer);
    }
    std::string error;
    if (auto device = SdlAudioDevice::Open(mixer, error)) {
        Log::Info("audio: playing on '" + device->Name() + "'");
        return device;
    }
    Log::Warning("no audio device: playing on silently (" + error + ")");
    return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace engine
