#pragma once
// The screen system of the settings screen opened from the main menu: the switches and volumes go to the
// player's data and the audio service.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class SettingScreen;

/// Serves GameUI.SettingScreen.
class SettingScreenInputSystem : public engine::ecs::IInitSystem {
public:
    /// Subscribes the handlers to the screen's events.
    void Init() override;

protected:
    /// The settings screen this system serves.
    virtual SettingScreen& Screen();

    engine::ecs::Inject<GameUI> _gameUI;

private:
    void OnVibrationTrigger();
    void OnEffectsTrigger();
    void OnMusicTrigger();
    void OnMusicVolumeChanged(float volume);
    void OnEffectsVolumeChanged(float volume);

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
