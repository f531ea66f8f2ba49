#pragma once
// The missions popup of the main menu: for now a titled panel that says the missions are coming soon.
// It closes with its close button or a tap on the dimmed background around it.

#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

class ActionButton;

/// The mission screen; the progression work fills it with the mission chain.
class MissionScreen : public BaseScreen {
public:
    engine::Ref<ActionButton> closePanelButton;

    void ManualStart() override;

private:
    void OnCloseButtonClick();
};

}  // namespace game
