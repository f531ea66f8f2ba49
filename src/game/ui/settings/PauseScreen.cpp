/*
 * Turns the clicks of the pause view into leave and continue events, and hides the view after
 * raising either one. PauseScreenSystem listens to them and does the rest.
 */
#include "game/ui/settings/PauseScreen.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

PauseScreen::PauseScreen(const PauseScreen& other)
    : BaseScreen(other),
      returnButton(other.returnButton),
      continueButton(other.continueButton),
      leaveButton(other.leaveButton) {}

void PauseScreen::ManualStart() {
    leaveButton->ClickEvent.Add([this] { OnLeaveButtonClick(); });
    // The return and continue buttons share one handler, so both raise ContinueGameButtonTap.
    returnButton->ClickEvent.Add([this] { OnContinueButtonClick(); });
    continueButton->ClickEvent.Add([this] { OnContinueButtonClick(); });
}

void PauseScreen::OnLeaveButtonClick() {
    LeaveLevelButtonTap.Invoke();
    SetShowState(false);
}

void PauseScreen::OnContinueButtonClick() {
    // Hiding the view is left to this method: PauseScreenSystem's continue handler does not touch
    // the screens.
    ContinueGameButtonTap.Invoke();
    SetShowState(false);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterPauseScreenTypes() {
    engine::RegisterComponent<PauseScreen>("PauseScreen")
        .Field("returnButton", &PauseScreen::returnButton)
        .Field("continueButton", &PauseScreen::continueButton)
        .Field("leaveButton", &PauseScreen::leaveButton);
}

}  // namespace game
