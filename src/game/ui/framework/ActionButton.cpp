/*
 * Passes the engine button's clicks on to ClickEvent and keeps the click animation subscribed
 * there. Awake links both ends, and OnDestroy unlinks them by the stored handles. SimulateClick
 * enters at ClickEvent itself, so it runs the same handlers without consulting the engine button
 * or its interactable flag.
 */
#include "game/ui/framework/ActionButton.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

const int ActionButton::OnClickTriggerName = engine::anim::Animator::StringToHash("OnClick");

void ActionButton::Awake() {
    UIElement::Awake();
    _canvasButton = engine::Ref<engine::ui::Button>(GetObject().GetComponent<engine::ui::Button>());
    if (_canvasButton) {
        _canvasHandle = _canvasButton->OnClick.Add([this] { OnOnClickEvent(); });
    }
    _reactionHandle = ClickEvent.Add([this] { ClickEventReaction(); });
}

void ActionButton::OnDestroy() {
    ClickEvent.Remove(_reactionHandle);
    if (_canvasButton) {
        _canvasButton->OnClick.Remove(_canvasHandle);
    }
}

void ActionButton::SetInteractable(bool interactable) {
    // Before Awake the reference is still empty, so this lookup also lets the flag be set early.
    if (!_canvasButton) {
        _canvasButton = engine::Ref<engine::ui::Button>(GetObject().GetComponent<engine::ui::Button>());
    }
    if (_canvasButton) {
        _canvasButton->SetInteractable(interactable);
    }
}

void ActionButton::OnOnClickEvent() {
    ClickEvent.Invoke();
}

void ActionButton::SimulateClick() {
    ClickEvent.Invoke();
}

void ActionButton::RemoveAllListeners() {
    ClickEvent.Clear();
    // Clearing dropped the animation's handler too, so the stored handle must be renewed for
    // OnDestroy to remove the right one.
    _reactionHandle = ClickEvent.Add([this] { ClickEventReaction(); });
}

void ActionButton::ClickEventReaction() {
    if (Animator) {
        Animator->SetTrigger(OnClickTriggerName);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterActionButtonTypes() {
    engine::RegisterComponent<ActionButton>("ActionButton");
}

}  // namespace game
