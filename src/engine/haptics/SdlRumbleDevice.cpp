/*
 * Opens a game controller through SDL when one is first needed and sends rumbles to it. Name and
 * Rumble both get their controller from Controller, which starts the subsystem, drops an unplugged
 * device and looks for a replacement, so either call may open one.
 */
#include "engine/haptics/SdlRumbleDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace engine::haptics {
namespace {

Uint16 Strength(float amount) {
    // Clamping keeps the cast within 16 bits; 0.5 gives 32767, as 32767.5 is truncated.
    return static_cast<Uint16>(std::clamp(amount, 0.0f, 1.0f) * 0xFFFF);
}

}  // namespace

SdlRumbleDevice::~SdlRumbleDevice() {
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

_SDL_GameController* SdlRumbleDevice::Controller() {
    if (!_startTried) {
        // Set before the attempt, so a failed start is tried and logged once, not at each pulse.
        _startTried = true;
        _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_started) {
            Log::Warning(std::string("haptics: no game controller support: ") + SDL_GetError());
        }
    }
    if (!_started) {
        return nullptr;
    }
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    if (!_controller) {
        for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
            if (SDL_IsGameController(i)) {
                // A failed open returns null, and the loop goes on to the next joystick.
                _controller = SDL_GameControllerOpen(i);
            }
        }
        if (_controller) {
            const char* name = SDL_GameControllerName(_controller);
            Log::Info(std::string("haptics: rumbling on ") + (name ? name : "a game controller"));
        }
    }
    return _controller;
}

std::string SdlRumbleDevice::Name() {
    _SDL_GameController* controller = Controller();
    if (!controller) {
        return {};
    }
    const char* name = SDL_GameControllerName(controller);
    return name && *name ? name : "game controller";
}

bool SdlRumbleDevice::Rumble(float low, float high, int durationMs) {
    _SDL_GameController* controller = Controller();
    // SDL returns 0 on success. A negative duration becomes 0, since as a Uint32 it would turn
    // into a very long one.
    return controller && SDL_GameControllerRumble(controller, Strength(low), Strength(high),
                                                  static_cast<Uint32>(std::max(durationMs, 0))) == 0;
}

}  // namespace engine::haptics
