/*
 * Runs the level clock as a detached coroutine steered by a cancellation token. Run turns start
 * and stop requests into a new or cancelled token source, and the coroutine ticks the shared
 * LevelTimer between them.
 */
#include "game/flow/LevelTimerSystem.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/RoutineScheduler.h"
#include "game/core/Utility.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/ui/gameplay/GameScreen.h"

namespace game {

// The detached countdown uses this object's members, so it must be cancelled before they go.
LevelTimerSystem::~LevelTimerSystem() {
    Cancel();
}

void LevelTimerSystem::Cancel() {
    if (_cancel) {
        _cancel->Cancel();
        // Dropping the source is what makes IsCounting false.
        _cancel.reset();
    }
}

void LevelTimerSystem::Run() {
    for (engine::ecs::Entity request : _starts) {
        _data->RuntimeData->LevelTimer = _data->StaticData->LevelAt(_data->PlayerData->LevelIdx).TimeInSec;
        Cancel();
        _cancel = std::make_unique<engine::CancellationTokenSource>();
        auto* scheduler = _data->GetScene()->GetService<engine::RoutineScheduler>();
        Countdown(*scheduler, _cancel->Token()).Forget();
        request.Del<StartLevelTimerRequest>();
    }
    // Stops are handled after starts, so a start and a stop in the same run leave no countdown.
    for (engine::ecs::Entity request : _stops) {
        Cancel();
        request.Del<StopLevelTimerRequest>();
    }
}

engine::Task<> LevelTimerSystem::Countdown(engine::RoutineScheduler& scheduler,
                                           engine::CancellationToken token) {
    while (true) {
        // A cancel before or during the wait ends the countdown here, quietly.
        co_await engine::Delay(scheduler, 1.0f, token);
        RuntimeData& runtime = *_data->RuntimeData;
        runtime.LevelTimer -= 1;  // not clamped: it goes on below 0 until the countdown is stopped
        GameScreen& screen = *_gameUI->GameScreen;
        // A hidden screen is not refreshed, but the time still runs.
        if (screen.GetObject().ActiveInHierarchy()) {
            screen.UpdateTimerText(Utility::ConvertToTime(static_cast<float>(runtime.LevelTimer)));
            screen.UpdateLevelProgressBar(runtime.GetLevelProgress());
        }
        // A level of 60 seconds first gets here after 60 waits, when 1 drops to 0.
        if (runtime.LevelTimer < 1) {
            _world->NewEntity().Get<GameOverRequest>();
        }
        if (token.IsCancellationRequested()) {
            co_return;
        }
    }
}

}  // namespace game
