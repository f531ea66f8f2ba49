/*
 * Triggers the start-up buzz through the injected vibration service.
 */
#include "game/services/VibrationSystem.h"

namespace game {

void VibrationSystem::Init() {
    _vibrationService->VibrateDevice();
}

}  // namespace game
