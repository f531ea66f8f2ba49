#pragma once
// One idle level as the idle reward screen's upgrade view shows it: the level, its pay rate and its cap.

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "game/data/IdleRewardsData.h"

namespace engine::ui {
class Label;
}

namespace game {

/// The panel of one idle level; the screen has one for the current level and one for the next.
class IdleRewardUpgradePanel : public engine::SceneComponent {
public:
    /// Coins a minute, "{0:0.00}".
    engine::Ref<engine::ui::Label> lootInTimeText;
    /// The cap as a time.
    engine::Ref<engine::ui::Label> maxTimeText;
    /// "Level {0}" with the level shown to the player (index + 1).
    engine::Ref<engine::ui::Label> levelText;

    void UpdateInfo(const IdleRewardConfig& config, int level);
    /// Past the last idle level there is no entry to show: the panel says the top is reached.
    void ShowMaxLevel();
};

}  // namespace game
