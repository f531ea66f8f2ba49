#include "game/ui/menu/IdleRewardScreenSystem.h"

#include <cmath>

#include "game/data/PlayerData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/IdleReward.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/menu/IdleRewardScreen.h"

namespace game {

void IdleRewardScreenSystem::Init() {
    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    _subscriptions.push_back(screen.ShowScreen.Subscribe([this] { OnShowScreen(); }));
    _subscriptions.push_back(screen.OpenUpgradesButton.Subscribe([this] { OnOpenUpgradesButton(); }));
    _subscriptions.push_back(screen.CollectButton.Subscribe([this] { OnCollectButton(); }));
    _subscriptions.push_back(screen.HideUpgradesButton.Subscribe([this] { OnHideUpgradesButton(); }));
    _subscriptions.push_back(screen.UpgradeButton.Subscribe([this] { OnUpgradeButton(); }));
}

// The screen opens from a menu button with no data of its own: it gets the table, the saved idle level and
// the counted seconds, so it shows them at once rather than at the next tick.
void IdleRewardScreenSystem::OnShowScreen() {
    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    const PlayerData& player = *_data->PlayerData;
    screen.InitData(*_data->StaticData->IdleRewardsData, player.IdleRewardLevel);
    screen.UpdateTimer(player.IdleRewardSeconds);
}

void IdleRewardScreenSystem::OnCollectButton() {
    PlayerData& player = *_data->PlayerData;
    const IdleRewardsData& rewards = *_data->StaticData->IdleRewardsData;
    const float exact =
        IdleRewardExact(player.IdleRewardSeconds, IdleRewardAt(rewards, player.IdleRewardLevel));
    float whole = std::floor(exact);
    // The fractions add up over the collects; once they pass a whole coin, one more is paid.
    _notWhole += exact - whole;
    if (_notWhole > 1) {
        whole += 1;
        _notWhole = 0;
    }
    _world->NewEntity().Add<AddCurrencyRequest>().Value = whole;
    TaskEvent& task = _world->NewEntity().Add<TaskEvent>();
    task.TaskType = TaskType::GetMoneyFromIdle;
    task.Value = static_cast<int>(whole);
    player.IdleRewardSeconds = 0;

    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    screen.InitData(rewards, player.IdleRewardLevel);
    // The emptied timer and the disabled collect show at once, not a second later.
    screen.UpdateTimer(player.IdleRewardSeconds);
    _audioService->Play(Sounds::UiClickSound);
}

// The upgrade costs nothing: the button only opens once the money reaches the price.
void IdleRewardScreenSystem::OnUpgradeButton() {
    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    PlayerData& player = *_data->PlayerData;
    const IdleRewardsData& rewards = *_data->StaticData->IdleRewardsData;
    screen.UpdateButtons();
    player.IdleRewardLevel += 1;
    const int last = static_cast<int>(rewards.Rewards.size()) - 1;
    if (player.IdleRewardLevel > last) {
        player.IdleRewardLevel = last;
    }
    screen.InitData(rewards, player.IdleRewardLevel);
    // The buttons follow the new level's price at once.
    screen.UpdateButtons();
    _audioService->Play(Sounds::UiClickSound);
}

void IdleRewardScreenSystem::OnOpenUpgradesButton() {
    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    screen.SetUpgradesShowState(true);
    screen.SetInfoShowState(false);
    _audioService->Play(Sounds::UiClickSound);
}

void IdleRewardScreenSystem::OnHideUpgradesButton() {
    IdleRewardScreen& screen = *_gameUI->IdleRewardScreen;
    screen.SetUpgradesShowState(false);
    screen.SetInfoShowState(true);
    _audioService->Play(Sounds::UiClickSound);
}

}  // namespace game
