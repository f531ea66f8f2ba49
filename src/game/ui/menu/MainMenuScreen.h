#pragma once
// The home screen: the player's money, the number of the next level, the play and settings buttons, and
// the round buttons that open the missions and the idle reward.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Label;
}

namespace game {

class ActionButton;

/// The main menu.
class MainMenuScreen : public BaseScreen {
public:
    /// The play button.
    engine::Ref<ActionButton> goToMapButton;
    engine::Ref<ActionButton> settingsButton;
    engine::Ref<engine::ui::Label> moneyText;
    /// The number of the next level.
    engine::Ref<engine::ui::Label> levelText;
    /// The group of round menu buttons.
    engine::Ref<engine::SceneObject> mainMenuButtons;
    /// Raises MissionsButtonClick (the GameUI template opens the mission screen from it).
    engine::Ref<ActionButton> missionsButton;
    /// Raises IdleRewardButtonClick (the GameUI template opens the idle-reward screen from it).
    engine::Ref<ActionButton> idleRewardButton;
    /// The small "Progress cannot be saved" message, hidden until a save fails (optional).
    engine::Ref<engine::SceneObject> saveNotice;

    engine::Event<> GoToLevelButtonClick;
    engine::Event<> MissionsButtonClick;
    engine::Event<> IdleRewardButtonClick;
    engine::Event<> OpenSettingScreenButtonClick;

    MainMenuScreen() = default;
    /// The copy starts without a running count-up.
    MainMenuScreen(const MainMenuScreen& other);
    ~MainMenuScreen() override;

    void ManualStart() override;

    /// Counts the money label up (or down) from the number it shows to `amount`, and pulses it.
    void UpdateMoneyText(double amount);
    /// The level number: levels completed plus one.
    void UpdateView();
    /// Raises MissionsButtonClick.
    void OnMissionsButtonClick();
    /// Shows the save notice for a few seconds.
    void ShowSaveNotice();

    /// How long the save notice stays, in unscaled seconds.
    static constexpr float kSaveNoticeSeconds = 3.0f;

private:
    void OnGoToMapButtonClick();
    void OnSettingsButtonClick();

    engine::tween::Tween _moneyCountUp;
    engine::tween::Sequence _saveNoticeTimer;
    engine::Subscription _saveFailure;
};

}  // namespace game
