#pragma once
// Countdowns. A countdown is a `Timer<K>` on an entity, where the kind K tells countdowns apart; the timer
// system of K counts it down with the frame's scaled time and announces the end with `TimerDoneEvent<K>`.
//
//     entity.Get<Timer<DespawnTimer>>().Value = 1.5f;     // start, or restart
//     Filter<Inc<TimerDoneEvent<DespawnTimer>, MyTag>> _done;   // react to the end
//     Filter<Inc<MyRequest>, Exc<Timer<DelayTimer>>> _ready;    // wait for a blocker to run out

namespace game {

/// A running countdown of kind K: `Value` seconds of scaled time are left.
template <class K>
struct Timer {
    float Value = 0;
};

/// The countdown of kind K on this entity has just run out; it lives until the timer system of K runs again.
template <class K>
struct TimerDoneEvent {};

// The kinds, in the order their timer systems run.
struct EnableTimer {};
struct DisableTimer {};
struct EnableCanvasTimer {};
struct DisableCanvasTimer {};
struct DropMoneyTimer {};
struct StartTimer {};
struct DeadDespawnTimer {};
struct ImpactTimer {};
/// An item's scan outline: hidden again when it runs out.
struct ScanTimer {};
/// A blocker: requests wait while it runs.
struct DelayTimer {};
struct ReloadingTimer {};
/// The big-shovel booster ends when it runs out.
struct EndBigShovelBoosterTimer {};
/// The speed-up booster ends when it runs out.
struct EndSpeedUpShovelBoosterTimer {};
struct TimerToLoot {};
/// A spawned effect or text goes when it runs out (together with `DespawnAtTimerRequest`).
struct DespawnTimer {};
struct ShowingEarningViewTimer {};

/// On an entity that also carries `Timer<DespawnTimer>`: remove the entity and its scene object when that
/// countdown runs out.
struct DespawnAtTimerRequest {};

}  // namespace game
