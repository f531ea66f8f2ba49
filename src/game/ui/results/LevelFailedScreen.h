#pragma once
// The screen after the level time ran out: try the same level again, or go back to the main menu. Nothing
// is paid; either button hides the screen after raising its event.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Label;
}

namespace game {

class ActionButton;

/// The failure screen.
class LevelFailedScreen : public BaseScreen {
public:
    /// The try-again button.
    engine::Ref<ActionButton> getRewardAndGoToTheMainMenu;
    /// The main-menu button.
    engine::Ref<ActionButton> hideScreenAndGoToTheMainMenu;
    /// Laid out on the screen; the game does not write it.
    engine::Ref<engine::ui::Label> rewardMoneyText;

    /// Raised by the try-again button.
    engine::Event<> GetRewardAndGoToNextLevelButtonTap;
    engine::Event<> HideScreenAndGoToMainMenu;

    LevelFailedScreen() = default;
    LevelFailedScreen(const LevelFailedScreen& other);
    ~LevelFailedScreen() override = default;

    void ManualStart() override;

private:
    void OnTryAgainButtonClick();
    void OnMainMenuButtonClick();
};

}  // namespace game
