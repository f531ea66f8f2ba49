#pragma once
// The level's clock: a StartLevelTimerRequest sets the time left to the level's TimeInSec and starts the
// countdown, which once a second of game time (frozen while the time scale is 0) takes a second off, shows
// the time and the share left on the game screen, and asks for the failure once no whole second is left; a
// StopLevelTimerRequest cancels it. A countdown still running when a level starts is cancelled by the start.

#include "engine/ecs/Ecs.h"
#include "engine/time/CancellationToken.h"
#include "engine/time/Task.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class LevelTimerSystem : public engine::ecs::IRunSystem {
public:
    LevelTimerSystem() = default;
    /// Cancels the countdown, which then ends at its next wake without touching the system.
    ~LevelTimerSystem() override;
    LevelTimerSystem(const LevelTimerSystem&) = delete;
    LevelTimerSystem& operator=(const LevelTimerSystem&) = delete;

    void Run() override;
    /// True while a countdown runs.
    bool IsCounting() const { return _cancel != nullptr; }

private:
    void Cancel();
    engine::Task<> Countdown(engine::RoutineScheduler& scheduler, engine::CancellationToken token);

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Filter<engine::ecs::Inc<StartLevelTimerRequest>> _starts;
    engine::ecs::Filter<engine::ecs::Inc<StopLevelTimerRequest>> _stops;

    /// The cancel handle of the running countdown, or none.
    std::unique_ptr<engine::CancellationTokenSource> _cancel;
};

}  // namespace game
