#pragma once
// Requests about the level on its own entity: screens and rule systems make them, the level systems handle
// and remove them.

namespace game {

/// Build the level the player is at (main menu's play button, the completion screen's next-level button).
struct SpawnLevelRequest {};
/// Build the last level again (the failure screen's retry button).
struct RestartLevelRequest {};
/// Tear the current level down with everything spawned for it.
struct DespawnLevelRequest {};
/// Start the level's countdown (the end of the terrain set-up).
struct StartLevelTimerRequest {};
/// Stop the level's countdown (completion, failure, leaving from the pause view).
struct StopLevelTimerRequest {};

}  // namespace game
