#pragma once
// The idle-reward popup of the main menu: for now a titled panel that says the idle reward is coming soon.
// It closes with its close button or a tap on the dimmed background around it.

#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

class ActionButton;

/// The idle-reward screen; the progression work fills it with the reward collected while away.
class IdleRewardScreen : public BaseScreen {
public:
    engine::Ref<ActionButton> closeButton;

    void ManualStart() override;

private:
    void OnCloseButtonClick();
};

}  // namespace game
