#pragma once
// Completes the level once its goal is reached: the state LevelComplete, the stars from the share of time
// left, the booster rewards and the completion screen over the game screen, the clock stopped, the jingle,
// the music fading to muffled and the analytics event. The reward itself is paid by the completion screen's
// buttons. A completion waits while the level has failed in the same frame's state.

#include "engine/ecs/Ecs.h"
#include "game/core/Timer.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class LevelCompleteSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

    /// Stars for a share of the time left: 1, plus one above each step (both tests strict).
    static int StarsFor(float shareLeft, float firstStep, float secondStep);

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Filter<engine::ecs::Inc<LevelCompleteRequest>, engine::ecs::Exc<Timer<DelayTimer>>>
        _requests;
};

}  // namespace game
