#pragma once
// The countdown system of one timer kind.

#include <stdexcept>

#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/Timer.h"

namespace game {

/// Counts every `Timer<K>` down by the frame's scaled time step (so nothing advances while the time scale is
/// 0). A countdown at or below zero is replaced by `TimerDoneEvent<K>`, which the next run removes again.
/// Reads the engine clock injected into its group.
template <class K>
class TimerSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override {
        for (engine::ecs::Entity entity : _doneEvents) {
            entity.Del<TimerDoneEvent<K>>();
        }
        if (!_clock) {
            throw std::logic_error("TimerSystem needs the engine clock injected into its group");
        }
        const float deltaTime = _clock->DeltaTime();
        for (engine::ecs::Entity entity : _timers) {
            Timer<K>& timer = entity.Get<Timer<K>>();
            timer.Value -= deltaTime;
            if (timer.Value <= 0) {
                // The event goes on first, so an entity that carried only the countdown lives on to carry it.
                entity.Get<TimerDoneEvent<K>>();
                entity.Del<Timer<K>>();
            }
        }
    }

private:
    engine::ecs::Filter<engine::ecs::Inc<Timer<K>>> _timers;
    engine::ecs::Filter<engine::ecs::Inc<TimerDoneEvent<K>>> _doneEvents;
    engine::ecs::Inject<engine::Clock> _clock;
};

}  // namespace game
