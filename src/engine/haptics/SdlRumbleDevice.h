#pragma once
// The rumble of the first connected game controller, through SDL's game controller subsystem.

#include <string>

#include "engine/haptics/Haptics.h"

struct _SDL_GameController;

namespace engine::haptics {

/// Starts SDL's game controller subsystem on first use and opens the first controller it finds; a
/// controller unplugged is let go and the next use looks for another. Without a controller it plays nothing.
class SdlRumbleDevice final : public RumbleDevice {
public:
    SdlRumbleDevice() = default;
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    std::string Name() override;
    bool Rumble(float low, float high, int durationMs) override;

private:
    /// The open controller, opened (and the subsystem started) if need be; null when there is none.
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
    bool _startTried = false;
    bool _started = false;
};

}  // namespace engine::haptics
