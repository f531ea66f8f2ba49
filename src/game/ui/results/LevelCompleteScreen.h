#pragma once
// The screen after a completed level: the stars earned, the coins and boosters it pays, and two ways on,
// to the next level at once or back to the main menu. Both buttons pay the reward (the screen system does).

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/BoosterData.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Label;
}

namespace game {

class ActionButton;
class BoosterRewardPanel;

/// The completion screen. Its buttons only raise their events; every show writes the level's coin reward.
class LevelCompleteScreen : public BaseScreen {
public:
    /// The next-level button.
    engine::Ref<ActionButton> getRewardAndGoToTheMainMenu;
    /// The main-menu button.
    engine::Ref<ActionButton> hideScreenAndGoToMainMenuButton;
    /// The coins of the completed level.
    engine::Ref<engine::ui::Label> rewardMoneyText;
    /// The star marks, in order.
    std::vector<engine::Ref<engine::SceneObject>> stars;
    /// One panel per rewarded booster type, in order.
    std::vector<engine::Ref<BoosterRewardPanel>> boosterRewardPanels;

    engine::Event<> GetRewardAndGoToNextLevelButtonTap;
    engine::Event<> HideScreenAndGoToMainMenuButtonTap;

    LevelCompleteScreen() = default;
    LevelCompleteScreen(const LevelCompleteScreen& other);
    ~LevelCompleteScreen() override = default;

    void ManualStart() override;

    /// Hides every star, then shows the first `count` of them.
    void UpdateStars(int count);
    /// Hides every reward panel, then fills panel i with the i-th pair of the map (booster sprite, count,
    /// name); a pair with count 0 leaves its panel hidden. The map holds at most as many pairs as panels.
    /// The shown panels are spaced evenly about the middle of their row, at the layout's spacing.
    void UpdateBoosters(const SerializableDictionary<BoosterType, int>& rewards);

private:
    void UpdateView();
    void CenterShownPanels();

    // The layout's distance between two reward panels, and their row's middle.
    float _panelSpacing = 0;
    float _panelsMiddle = 0;
};

}  // namespace game
