#pragma once
// The debug screen's handlers: the camera button clicks, the control button cycles the shovel's look.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

/// Subscribes to the debug screen's events at initialisation. The shovel look it shows is not saved.
class DebugScreenSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

    /// The index of the shovel look shown.
    int ShovelNum() const { return _shovelNum; }

private:
    void OnChangeCameraButtonClick();
    void OnChangeControlButtonClick();

    engine::ecs::Inject<GameUI> _gameUi;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Filter<engine::ecs::Inc<PlayerTagProvider>> _players;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider>> _shovels;
    int _shovelNum = 0;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
