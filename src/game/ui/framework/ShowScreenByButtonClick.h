#pragma once
// Opens a screen from a button of another screen (the pause view's gear opens its settings).

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class ActionButton;
class BaseScreen;

/// When created, subscribes to the button's click a handler that shows the screen.
class ShowScreenByButtonClick : public engine::SceneComponent {
public:
    engine::Ref<ActionButton> button;
    engine::Ref<BaseScreen> screen;

    void Awake() override;
};

}  // namespace game
