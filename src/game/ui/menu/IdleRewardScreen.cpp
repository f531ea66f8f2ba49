/*
 * Shows the idle reward's numbers and forwards its button clicks as events, without changing the
 * player's data itself. InitData stores the table and level, from which UpdateInfo writes the
 * texts that depend only on the level. UpdateTimer stores the seconds and writes the texts that
 * move with them, then lets UpdateButtons compare price and payout. Until InitData has supplied a
 * table, all of these updates return early.
 */
#include "game/ui/menu/IdleRewardScreen.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/core/Utility.h"
#include "game/data/PlayerData.h"
#include "game/progression/IdleReward.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/menu/IdleRewardUpgradePanel.h"

namespace game {

// Only the widget references carry over. The copy has no table, level 0 and 0 seconds, and its
// button events have no listeners, so it needs its own ManualStart and InitData.
IdleRewardScreen::IdleRewardScreen(const IdleRewardScreen& other)
    : BaseScreen(other),
      collectButton(other.collectButton),
      openUpgradesButton(other.openUpgradesButton),
      upgradeButton(other.upgradeButton),
      hideUpgradesButton(other.hideUpgradesButton),
      upgradePriceText(other.upgradePriceText),
      timeText(other.timeText),
      lootInTimeText(other.lootInTimeText),
      lootedText(other.lootedText),
      upgradePanel(other.upgradePanel),
      infoPanel(other.infoPanel),
      currentUpgradePanel(other.currentUpgradePanel),
      nextUpgradePanel(other.nextUpgradePanel) {}

void IdleRewardScreen::ManualStart() {
    collectButton->ClickEvent.Add([this] { CollectButton.Invoke(); });
    openUpgradesButton->ClickEvent.Add([this] { OpenUpgradesButton.Invoke(); });
    upgradeButton->ClickEvent.Add([this] { UpgradeButton.Invoke(); });
    hideUpgradesButton->ClickEvent.Add([this] { HideUpgradesButton.Invoke(); });
    // Starting texts for the two labels that UpdateInfo leaves alone; they stand until the first
    // UpdateTimer that gets through.
    timeText->SetText("Timer: 00:00:00");
    lootedText->SetText("Looted: <sprite=0>0.0");
    // Redraws from the table and level stored last; before the first InitData this does nothing.
    ShowScreen.Add([this] { UpdateInfo(); });
}

void IdleRewardScreen::InitData(const IdleRewardsData& idleRewardsData, int idleRewardLevel) {
    // Only the address is kept, so the table has to outlive its use by this screen.
    _idleRewardsData = &idleRewardsData;
    _idleRewardLevel = idleRewardLevel;
    UpdateInfo();
}

void IdleRewardScreen::UpdateInfo() {
    if (!_idleRewardsData) {
        return;
    }
    // InitData also runs after an upgrade, while the upgrade view is open; the check keeps the
    // info view from appearing on top of it.
    if (!upgradePanel->ActiveSelf()) {
        infoPanel->SetActive(true);
    }
    const IdleRewardConfig& current = IdleRewardAt(*_idleRewardsData, _idleRewardLevel);
    // The price of moving up is read from the current level's entry, not the next one's;
    // UpdateButtons compares the money with the same field.
    upgradePriceText->SetText(fmt::format("<sprite=0> {}", current.PriceInGas));
    lootInTimeText->SetText(fmt::format("{}  <sprite=0> per min.", current.MoneyPerMinute));
    currentUpgradePanel->UpdateInfo(current, _idleRewardLevel);
    const int next = _idleRewardLevel + 1;
    // With 5 entries, level 3 gives next = 4 and shows the last entry; level 4 gives next = 5,
    // which is past the end, so the panel shows the maximum instead.
    if (static_cast<size_t>(next) < _idleRewardsData->Rewards.size()) {
        nextUpgradePanel->UpdateInfo(IdleRewardAt(*_idleRewardsData, next), next);
    } else {
        nextUpgradePanel->ShowMaxLevel();
    }
}

void IdleRewardScreen::UpdateTimer(int seconds) {
    // Ticks that come while the screen is hidden are dropped, and _seconds keeps its old value.
    // That is why the screen's system calls UpdateTimer itself on opening.
    if (!GetObject().ActiveInHierarchy() || !_idleRewardsData) {
        return;
    }
    // Has to be stored before UpdateButtons below, which works out the payout from it.
    _seconds = seconds;
    timeText->SetText("Timer: " + Utility::ConvertToTime(static_cast<float>(seconds)));
    const float payout = IdleRewardPayout(seconds, IdleRewardAt(*_idleRewardsData, _idleRewardLevel));
    lootedText->SetText(fmt::format("Looted: <sprite=0>{:.0f}", payout));
    UpdateButtons();
}

void IdleRewardScreen::UpdateButtons() {
    if (!_idleRewardsData) {
        return;
    }
    const IdleRewardConfig& current = IdleRewardAt(*_idleRewardsData, _idleRewardLevel);
    upgradeButton->SetInteractable(Data->PlayerData->Currency >= current.PriceInGas);
    collectButton->SetInteractable(IdleRewardPayout(_seconds, current) > 0);
}

// Each of the two setters touches only its own panel, so swapping the views takes a call to both.
void IdleRewardScreen::SetInfoShowState(bool state) {
    infoPanel->SetActive(state);
}

void IdleRewardScreen::SetUpgradesShowState(bool state) {
    upgradePanel->SetActive(state);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterIdleRewardScreenTypes() {
    // The table, level and seconds are not registered: they are runtime state that InitData and
    // UpdateTimer fill in.
    engine::RegisterComponent<IdleRewardScreen>("IdleRewardScreen")
        .Base<BaseScreen>()
        .Field("collectButton", &IdleRewardScreen::collectButton)
        .Field("openUpgradesButton", &IdleRewardScreen::openUpgradesButton)
        .Field("upgradeButton", &IdleRewardScreen::upgradeButton)
        .Field("hideUpgradesButton", &IdleRewardScreen::hideUpgradesButton)
        .Field("upgradePriceText", &IdleRewardScreen::upgradePriceText)
        .Field("timeText", &IdleRewardScreen::timeText)
        .Field("lootInTimeText", &IdleRewardScreen::lootInTimeText)
        .Field("lootedText", &IdleRewardScreen::lootedText)
        .Field("upgradePanel", &IdleRewardScreen::upgradePanel)
        .Field("infoPanel", &IdleRewardScreen::infoPanel)
        .Field("currentUpgradePanel", &IdleRewardScreen::currentUpgradePanel)
        .Field("nextUpgradePanel", &IdleRewardScreen::nextUpgradePanel);
}

}  // namespace game
