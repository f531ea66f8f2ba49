#pragma once
// The hook by which the autoplay bot finds "a highlighted button to press". A tutorial step that wants a tap
// lifts the canvas of its button above the rest of the interface (the canvas's sorting override on, at a
// sorting order above its root canvas) and may hold the game's time still until the tap; the player sees
// one button drawn over everything and presses it. This looks for exactly that, so it needs nothing from
// the tutorial beyond what the tutorial shows.

namespace engine {
class Scene;
}

namespace game {

class ActionButton;

/// The button a running tutorial step highlights for the player to press, or null when none does: the
/// first active, interactable screen button under a nested screen canvas lifted above its root canvas.
ActionButton* FindHighlightedButton(engine::Scene& scene);

}  // namespace game
