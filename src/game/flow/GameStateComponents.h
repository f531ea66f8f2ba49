#pragma once
// Asking for a game state and hearing that it changed.

#include "game/data/GameStateType.h"

namespace game {

/// Asks for a new game state; on a new entity of its own. SetGameStateSystem applies and removes it.
struct SetGameStateRequest {
    GameStateType NewGameStateType = GameStateType::None;
};

/// The game state has just changed; one-frame event of the update group, on a new entity of its own.
struct GameStateChangedEvent {};

}  // namespace game
