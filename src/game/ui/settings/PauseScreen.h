#pragma once
// The pause view during a level: continue, or leave the level for the main menu.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

class ActionButton;

/// The pause view: its buttons raise their events and then hide the view.
class PauseScreen : public BaseScreen {
public:
    /// Closes the view and continues.
    engine::Ref<ActionButton> returnButton;
    engine::Ref<ActionButton> continueButton;
    /// Leaves the level for the main menu.
    engine::Ref<ActionButton> leaveButton;

    engine::Event<> LeaveLevelButtonTap;
    engine::Event<> ContinueGameButtonTap;

    PauseScreen() = default;
    PauseScreen(const PauseScreen& other);
    ~PauseScreen() override = default;

    void ManualStart() override;

private:
    void OnLeaveButtonClick();
    void OnContinueButtonClick();
};

}  // namespace game
