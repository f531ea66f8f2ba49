#pragma once
// A full-screen transparent button behind a popup that closes the popup when tapped.

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class ActionButton;
class BaseScreen;

/// When created, subscribes to the button's click a handler that hides the screen.
class DisableScreenByBackgroundClick : public engine::SceneComponent {
public:
    engine::Ref<ActionButton> button;
    engine::Ref<BaseScreen> screen;

    void Awake() override;
};

}  // namespace game
