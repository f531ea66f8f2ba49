#pragma once
// The pause view's screen system: continue restores the state before the pause, leave tears the level down
// and goes back to the main menu. On the desktop, Escape taps the game screen's pause button.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class PauseScreenSystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    /// Subscribes the handlers to the pause view's events.
    void Init() override;
    /// Escape pauses a running level, as the pause button would.
    void Run() override;

private:
    void OnLeaveLevel();
    void OnContinueGame();

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Inject<engine::Input> _input;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
