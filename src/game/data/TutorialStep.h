#pragma once
// The steps of the first-run tutorial, in the order the player meets them.

namespace game {

/// A tutorial step; saved as its number.
enum class TutorialStep : int { None = 0, Movement = 1, DigIt = 2, Booster = 3 };

}  // namespace game
