/*
 * Runs the main menu's view: it forwards button clicks as events, shows the level and money, and
 * raises a notice for a while when a save fails. ManualStart wires all of this up and needs Data
 * to be set by then. The level is read again on each showing, while the money changes only when
 * UpdateMoneyText is called. Two tween handles, one for the money count and one for the notice,
 * are kept so that a new run can replace the old one.
 */
#include "game/ui/menu/MainMenuScreen.h"

#include <string>

#include "engine/scene/Reflection.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/MoneyText.h"

namespace game {

// The tween handles and the save failure subscription are left out, so destroying the copy does
// not kill the other screen's tweens.
MainMenuScreen::MainMenuScreen(const MainMenuScreen& other)
    : BaseScreen(other),
      goToMapButton(other.goToMapButton),
      settingsButton(other.settingsButton),
      moneyText(other.moneyText),
      levelText(other.levelText),
      mainMenuButtons(other.mainMenuButtons),
      missionsButton(other.missionsButton),
      idleRewardButton(other.idleRewardButton),
      saveNotice(other.saveNotice) {}

MainMenuScreen::~MainMenuScreen() {
    // Both tweens work on objects of this screen, the notice through a raw pointer, so they are
    // stopped before the screen goes.
    _moneyCountUp.Kill();
    _saveNoticeTimer.Kill();
}

void MainMenuScreen::ManualStart() {
    settingsButton->ClickEvent.Add([this] { OnSettingsButtonClick(); });
    goToMapButton->ClickEvent.Add([this] { OnGoToMapButtonClick(); });
    // The missions and idle reward buttons may be absent; the settings and map buttons above are
    // used unchecked and have to be set.
    if (ActionButton* missions = missionsButton.Get()) {
        missions->ClickEvent.Add([this] { OnMissionsButtonClick(); });
    }
    if (ActionButton* idleReward = idleRewardButton.Get()) {
        idleReward->ClickEvent.Add([this] { IdleRewardButtonClick.Invoke(); });
    }
    ShowScreen.Add([this] { UpdateView(); });
    _saveFailure = Data->SaveFailureNotice.Subscribe([this] { ShowSaveNotice(); });
}

void MainMenuScreen::ShowSaveNotice() {
    engine::SceneObject* notice = saveNotice.Get();
    if (!notice) {
        return;
    }
    notice->SetActive(true);
    // A second failure restarts the wait. Without this, the first timer would hide the notice too
    // early for the second one.
    _saveNoticeTimer.Kill();
    if (auto* tweens = engine::tween::SceneTweens(*notice)) {
        _saveNoticeTimer = tweens->Sequence()
                               .AppendInterval(kSaveNoticeSeconds)
                               .AppendCallback([notice] { notice->SetActive(false); })
                               .SetUpdate(true);
    }
}

void MainMenuScreen::OnGoToMapButtonClick() {
    GoToLevelButtonClick.Invoke();
}

void MainMenuScreen::OnSettingsButtonClick() {
    OpenSettingScreenButtonClick.Invoke();
}

void MainMenuScreen::OnMissionsButtonClick() {
    MissionsButtonClick.Invoke();
}

void MainMenuScreen::UpdateMoneyText(double amount) {
    // Passing the same handle each time lets a new amount take over a running count: if the label
    // reads 160 on its way from 100 to 200 and 300 comes in, it goes on from 160.
    MoneyText::CountUp(*moneyText, _moneyCountUp, amount);
}

void MainMenuScreen::UpdateView() {
    // The index counts from 0, so 4 is shown as "5". Widening before the addition keeps the
    // largest int from overflowing.
    levelText->SetText(std::to_string(static_cast<long long>(Data->PlayerData->EventLevelIdx) + 1));
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMainMenuScreenTypes() {
    engine::RegisterComponent<MainMenuScreen>("MainMenuScreen")
        .Base<BaseScreen>()
        .Field("goToMapButton", &MainMenuScreen::goToMapButton)
        .Field("settingsButton", &MainMenuScreen::settingsButton)
        .Field("moneyText", &MainMenuScreen::moneyText)
        .Field("levelText", &MainMenuScreen::levelText)
        .Field("mainMenuButtons", &MainMenuScreen::mainMenuButtons)
        .Field("missionsButton", &MainMenuScreen::missionsButton)
        .Field("idleRewardButton", &MainMenuScreen::idleRewardButton)
        .Field("saveNotice", &MainMenuScreen::saveNotice);
}

}  // namespace game
