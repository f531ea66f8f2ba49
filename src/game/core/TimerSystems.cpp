/*
 * Fills a group with one TimerSystem per countdown kind. Each instantiation touches only its own
 * Timer and TimerDoneEvent types, so a new kind needs its own line here before this group counts
 * it down.
 */
#include "game/core/TimerSystems.h"

#include "game/core/TimerSystem.h"

namespace game {

void AddTimerSystems(engine::ecs::Systems& group) {
    // Keep this sequence in step with the order in which Timer.h declares the kinds.
    group.Add<TimerSystem<EnableTimer>>();
    group.Add<TimerSystem<DisableTimer>>();
    group.Add<TimerSystem<EnableCanvasTimer>>();
    group.Add<TimerSystem<DisableCanvasTimer>>();
    group.Add<TimerSystem<DropMoneyTimer>>();
    group.Add<TimerSystem<StartTimer>>();
    group.Add<TimerSystem<DeadDespawnTimer>>();
    group.Add<TimerSystem<ImpactTimer>>();
    group.Add<TimerSystem<ScanTimer>>();
    group.Add<TimerSystem<DelayTimer>>();
    group.Add<TimerSystem<ReloadingTimer>>();
    group.Add<TimerSystem<EndBigShovelBoosterTimer>>();
    group.Add<TimerSystem<EndSpeedUpShovelBoosterTimer>>();
    group.Add<TimerSystem<TimerToLoot>>();
    group.Add<TimerSystem<DespawnTimer>>();
    group.Add<TimerSystem<ShowingEarningViewTimer>>();
}

}  // namespace game
