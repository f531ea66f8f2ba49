/*
 * Forwards the two buttons of the failure screen as events and closes the screen after them.
 * ManualStart connects the clicks, and LevelFailedScreenSystem subscribes to the events to do the
 * actual work.
 */
#include "game/ui/results/LevelFailedScreen.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// Copies the authored references; the events start empty, so listeners of the original are not
// carried over.
LevelFailedScreen::LevelFailedScreen(const LevelFailedScreen& other)
    : BaseScreen(other),
      getRewardAndGoToTheMainMenu(other.getRewardAndGoToTheMainMenu),
      hideScreenAndGoToTheMainMenu(other.hideScreenAndGoToTheMainMenu),
      rewardMoneyText(other.rewardMoneyText) {}

void LevelFailedScreen::ManualStart() {
    getRewardAndGoToTheMainMenu->ClickEvent.Add([this] { OnTryAgainButtonClick(); });
    hideScreenAndGoToTheMainMenu->ClickEvent.Add([this] { OnMainMenuButtonClick(); });
}

void LevelFailedScreen::OnTryAgainButtonClick() {
    // The event goes out first, so the system's handler has put up the loading cover and added its
    // requests before this hides the screen.
    GetRewardAndGoToNextLevelButtonTap.Invoke();
    SetShowState(false);
}

void LevelFailedScreen::OnMainMenuButtonClick() {
    HideScreenAndGoToMainMenu.Invoke();
    SetShowState(false);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterLevelFailedScreenTypes() {
    engine::RegisterComponent<LevelFailedScreen>("LevelFailedScreen")
        .Base<BaseScreen>()
        .Field("getRewardAndGoToTheMainMenu", &LevelFailedScreen::getRewardAndGoToTheMainMenu)
        .Field("hideScreenAndGoToTheMainMenu", &LevelFailedScreen::hideScreenAndGoToTheMainMenu)
        .Field("rewardMoneyText", &LevelFailedScreen::rewardMoneyText);
}

}  // namespace game
