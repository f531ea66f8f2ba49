/*
 * Passes haptic requests to the scene's haptics service, looked up anew on each call. Without a
 * scene or that service the request is dropped silently.
 */
#include "game/services/VibrationService.h"

#include "engine/scene/Scene.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"

namespace game {

VibrationService::VibrationService(SharedData& data) : _data(data) {}

engine::haptics::Haptics* VibrationService::Haptics() const {
    engine::Scene* scene = _data.GetScene();
    return scene ? scene->GetService<engine::haptics::Haptics>() : nullptr;
}

void VibrationService::Vibrate(HapticTypes type) {
    // Read on every call, so flipping the switch takes effect with the next pulse.
    if (!_data.PlayerData->IsVibrationOn) {
        return;
    }
    if (engine::haptics::Haptics* haptics = Haptics()) {
        haptics->Play(type);
    }
}

void VibrationService::VibrateDevice() {
    if (engine::haptics::Haptics* haptics = Haptics()) {
        haptics->Vibrate();
    }
}

}  // namespace game
