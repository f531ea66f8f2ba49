#pragma once
// The failure screen's system: try again rebuilds the level that was played last behind the loading cover;
// the main-menu button tears the level down and returns to the menu, leaving the player's level as it was
// so the failed level is offered again.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class LevelFailedScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    void OnTryAgain();
    void OnHideScreenAndGoToMainMenu();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
