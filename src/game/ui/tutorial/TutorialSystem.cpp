#include "game/ui/tutorial/TutorialSystem.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/MonoProviders.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

void TutorialSystem::Run() {
    for (engine::ecs::Entity request : _startRequests) {
        const TutorialStep step = request.Get<StartTutorialRequest>().TutorialStep;
        // A finished step never starts again. The level's set-up asks only for unfinished steps, but its
        // request waits a frame, and a touch in that frame (the stick pressed the moment a retried level
        // comes up) may finish the step first: starting it then would put its hint back for good.
        if (!_data->PlayerData->TutrorialStates.At(step)) {
            StartStep(step);
        }
        request.Del<StartTutorialRequest>();
    }
    for (engine::ecs::Entity request : _completeRequests) {
        const TutorialStep step = request.Get<CompleteTutorialRequest>().TutorialStep;
        // A step finished by its request keeps its hands and lifted buttons as they are.
        _gameUI->HideTutorialScreen(step);
        _data->PlayerData->TutrorialStates[step] = true;
        request.Del<CompleteTutorialRequest>();
        ChainCheck();
    }
}

void TutorialSystem::StartStep(TutorialStep step) {
    _gameUI->ShowTutorialScreen(step);
    _data->PlayerData->CurrentTutorialStep = step;
    for (engine::ecs::Entity element : _elements) {
        const TutorialProvider& record = element.Get<TutorialProvider>();
        if (record.TutorialStep != step) {
            continue;
        }
        if (engine::SceneObject* hand = record.TutorialHand.Get()) {
            hand->SetActive(true);
        }
        if (record.IsUiTutorial) {
            Highlight(element);
        }
    }
}

void TutorialSystem::Highlight(engine::ecs::Entity element) {
    TutorialProvider& record = element.Get<TutorialProvider>();
    engine::ui::Canvas* canvas = record.UiElementCanvas.Get();
    TutorialMonoProvider* provider = record.MonoProvider.Get();
    ActionButton* button = record.Button.Get();
    if (canvas) {
        record.SavedSortingOrder = canvas->SortingOrder;
    }
    if (provider) {
        provider->IsSortingOverrided = true;
    }
    if (button) {
        button->GetObject().SetActive(true);
    }
    if (canvas) {
        canvas->SortingOrder = TutorialMonoProvider::kLiftedSortingOrder;
        canvas->OverrideSorting = true;
    }
    if (provider) {
        provider->UpdateSortingOverride();
    }
    if (button) {
        _finishers.push_back({element, button->ClickEvent.Subscribe([this] { FinishButtonStep(); })});
    }
    if (record.IsStopTime) {
        _clock->SetTimeScale(0.0f);
    }
}

void TutorialSystem::FinishButtonStep() {
    PlayerData& player = *_data->PlayerData;
    const TutorialStep step = player.CurrentTutorialStep;
    _gameUI->HideTutorialScreen(step);
    player.TutrorialStates[step] = true;
    for (engine::ecs::Entity element : _elements) {
        const TutorialProvider& record = element.Get<TutorialProvider>();
        if (record.TutorialStep != step) {
            continue;
        }
        if (engine::SceneObject* hand = record.TutorialHand.Get()) {
            hand->SetActive(false);
        }
        if (!record.IsUiTutorial) {
            continue;
        }
        if (TutorialMonoProvider* provider = record.MonoProvider.Get()) {
            provider->IsSortingOverrided = false;
        }
        if (engine::ui::Canvas* canvas = record.UiElementCanvas.Get()) {
            canvas->OverrideSorting = false;
            canvas->SortingOrder = record.SavedSortingOrder;
        }
        if (TutorialMonoProvider* provider = record.MonoProvider.Get()) {
            provider->UpdateSortingOverride();
        }
        Unsubscribe(element);
        if (record.IsStopTime) {
            _clock->SetTimeScale(1.0f);
        }
    }
    ChainCheck();
}

void TutorialSystem::ChainCheck() {
    const TutorialStep current = _data->PlayerData->CurrentTutorialStep;
    if (_data->PlayerData->TutrorialStates.At(current) &&
        _data->StaticData->TutorDependenceByStep.At(current)) {
        const auto next = static_cast<TutorialStep>(static_cast<int>(current) + 1);
        _world->NewEntity().Get<StartTutorialRequest>().TutorialStep = next;
    }
}

void TutorialSystem::Unsubscribe(engine::ecs::Entity element) {
    auto it = std::find_if(_finishers.begin(), _finishers.end(),
                           [element](const Finisher& f) { return f.Element == element; });
    if (it != _finishers.end()) {
        // The finisher that runs now may be the one that goes: the event keeps a running callback alive.
        _finishers.erase(it);
    }
}

}  // namespace game
