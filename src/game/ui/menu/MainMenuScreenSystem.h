#pragma once
// The main menu's system: play builds the level behind the loading cover and hands over to the joystick,
// the settings button opens the settings, the missions button clicks.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class MainMenuScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    void OnGoToLevelButtonClick();
    void OnOpenSettingScreenButtonClick();
    void OnRoundButtonClick();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
