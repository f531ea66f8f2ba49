#pragma once
// The first-run tutorial: starts and finishes its steps. Starting a step shows its hint screen and switches
// on the scene's tutorial elements of that step (their hands; for button steps the highlighted button, lifted
// above the rest of the interface, and the game frozen when the element asks for it). A step ends on its
// finish request or on a tap of its highlighted button; each ending may chain into the next step.
//
// Runs third in the update group, after InitGameSystem and SetGameStateSystem: start requests first, then
// finish requests, each in filter order. The button finisher runs on the tap, between two runs.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {

class TutorialSystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    /// Nothing to set up: the elements are entities already and no step runs before its request.
    void Init() override {}
    void Run() override;

private:
    void StartStep(TutorialStep step);
    void CompleteStep(TutorialStep step);
    /// Lifts a button element above the interface and wires its button to the finisher.
    void Highlight(engine::ecs::Entity element);
    /// What a tap on a highlighted button does: finishes the current step and lowers its buttons again.
    void FinishButtonStep();
    /// Starts the step after the current one when the current one is finished and chains on.
    void ChainCheck();
    /// Ends one finisher subscription of the element's button (the oldest).
    void Unsubscribe(engine::ecs::Entity element);

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Filter<engine::ecs::Inc<StartTutorialRequest>> _startRequests;
    engine::ecs::Filter<engine::ecs::Inc<CompleteTutorialRequest>> _completeRequests;
    engine::ecs::Filter<engine::ecs::Inc<TutorialProvider>> _elements;

    // One per start of a button step: the finisher on that element's button. A step started twice finishes
    // twice on one tap; the subscriptions end with the system.
    struct Finisher {
        engine::ecs::Entity Element;
        engine::Subscription Click;
    };
    std::vector<Finisher> _finishers;
};

}  // namespace game
