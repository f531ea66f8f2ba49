#pragma once
// The states the game moves through: the main menu after start, a running level, its two outcomes, the
// pause, and the menu after a level.

namespace game {

/// The game's state (3 is not used).
enum class GameStateType : int {
    None = 0,
    Init = 1,
    Level = 2,
    GameOver = 4,
    LevelComplete = 5,
    Pause = 6,
    MainMenu = 7,
};

}  // namespace game
