#pragma once
// A screen button: the engine's canvas button on the same object raises ClickEvent, and every click plays
// the button's "OnClick" animation.

#include <functional>

#include "engine/core/Event.h"
#include "game/ui/framework/UIElement.h"

namespace engine::ui {
class Button;
}

namespace game {

/// A click callback.
using OnClickEvent = std::function<void()>;

/// A button that raises a plain click event. Screens subscribe their handlers to ClickEvent.
class ActionButton : public UIElement {
public:
    /// Hash of the animation trigger "OnClick".
    static const int OnClickTriggerName;

    /// Raised on every tap, callbacks in subscription order.
    engine::Event<> ClickEvent;

    ActionButton() = default;
    ActionButton(const ActionButton& other) : UIElement(other) {}
    ~ActionButton() override = default;

    /// Sets the engine button's interactable flag, fetching the button again when the reference was lost.
    virtual void SetInteractable(bool interactable);
    /// Raises ClickEvent; the engine button's click calls it.
    virtual void OnOnClickEvent();
    /// Raises ClickEvent as if tapped.
    void SimulateClick();
    /// Empties ClickEvent and subscribes the click animation again.
    void RemoveAllListeners();

    void Awake() override;
    void OnDestroy() override;

protected:
    engine::Ref<engine::ui::Button> _canvasButton;

private:
    void ClickEventReaction();

    engine::EventHandle _reactionHandle = 0;
    engine::EventHandle _canvasHandle = 0;
};

}  // namespace game
