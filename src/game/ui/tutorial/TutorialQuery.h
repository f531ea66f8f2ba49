#pragma once
// What the tutorial shows right now: the automation query "get tutorial", and the button the tutorial
// highlights, for whoever wants to play through it (a bot, a test).

#include "engine/scene/Reflection.h"
#include "game/data/TutorialStep.h"

namespace engine {
class ModuleHost;
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Joystick;
}

namespace game {

class ActionButton;

/// The highlighted button of a running button step and how a player reaches it.
struct TutorialHighlight {
    /// The step the element belongs to.
    TutorialStep Step = TutorialStep::None;
    /// The lifted element's button, whose click finishes the current step.
    ActionButton* Button = nullptr;
    /// The object to tap for that click (the button's own object when it takes taps), or null.
    engine::SceneObject* TapTarget = nullptr;
    /// The joystick whose touch raises the click instead (the movement step), or null.
    engine::ui::Joystick* Joystick = nullptr;

    explicit operator bool() const { return Button != nullptr; }
};

/// The button the tutorial highlights now: a lifted element whose button is on show, the current step's
/// first; empty when no button step runs (or the game has not started).
TutorialHighlight FindTutorialHighlight(engine::Scene& scene);

/// The tutorial's state: current step, finished steps, hint screens, elements, the highlight, the time scale.
engine::Json DescribeTutorial(engine::Scene& scene, float timeScale);

/// Registers "get tutorial" on the engine's automation.
void RegisterTutorialQuery(engine::ModuleHost& engine);

}  // namespace game
