/*
 * Writes either one idle level's entry or a top-level placeholder into the same three labels, so
 * each call fully replaces what the panel showed before.
 */
#include "game/ui/menu/IdleRewardUpgradePanel.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/core/Utility.h"

namespace game {

void IdleRewardUpgradePanel::UpdateInfo(const IdleRewardConfig& config, int level) {
    lootInTimeText->SetText(fmt::format("{:.2f}", config.MoneyPerMinute));
    // The cap is stored in minutes and ConvertToTime takes seconds: 90 minutes go in as 5400.
    maxTimeText->SetText(Utility::ConvertToTime(config.MaxMinutes * 60.0f));
    // Levels count from 0, so level 0 reads "Level 1".
    levelText->SetText(fmt::format("Level {}", level + 1));
}

void IdleRewardUpgradePanel::ShowMaxLevel() {
    lootInTimeText->SetText("-");
    maxTimeText->SetText("-");
    levelText->SetText("Max level");
}

/// Registers the authored types of this file with the reflection registry.
void RegisterIdleRewardUpgradePanelTypes() {
    engine::RegisterComponent<IdleRewardUpgradePanel>("IdleRewardUpgradePanel")
        .Field("lootInTimeText", &IdleRewardUpgradePanel::lootInTimeText)
        .Field("maxTimeText", &IdleRewardUpgradePanel::maxTimeText)
        .Field("levelText", &IdleRewardUpgradePanel::levelText);
}

}  // namespace game
