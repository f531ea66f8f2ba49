#include "game/ui/menu/MainMenuScreen.h"

#include <string>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MissionScreen.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<MainMenuScreen>("MainMenuScreen")
        .Base<BaseScreen>()
        .Field("goToMapButton", &MainMenuScreen::goToMapButton)
        .Field("settingsButton", &MainMenuScreen::settingsButton)
        .Field("moneyText", &MainMenuScreen::moneyText)
        .Field("levelText", &MainMenuScreen::levelText)
        .Field("mainMenuButtons", &MainMenuScreen::mainMenuButtons)
        .Field("missionsButton", &MainMenuScreen::missionsButton)
        .Field("idleRewardButton", &MainMenuScreen::idleRewardButton);
    return true;
}();

}  // namespace

void MainMenuScreen::ManualStart() {
    settingsButton->ClickEvent.Add([this] { OnSettingsButtonClick(); });
    goToMapButton->ClickEvent.Add([this] { OnGoToMapButtonClick(); });
    if (ActionButton* missions = missionsButton.Get()) {
        missions->ClickEvent.Add([this] {
            OnMissionsButtonClick();
            OpenMissionScreen();
        });
    }
    if (ActionButton* idleReward = idleRewardButton.Get()) {
        idleReward->ClickEvent.Add([this] { OpenIdleRewardScreen(); });
    }
    ShowScreen.Add([this] { UpdateView(); });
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
    moneyText->SetText(MoneyText::Format(amount));
    MoneyText::Pulse(*moneyText);
}

void MainMenuScreen::UpdateView() {
    levelText->SetText(std::to_string(Data->PlayerData->EventLevelIdx + 1));
}

// The two round buttons open their screens through the scene's GameUI, which knows every screen.
void MainMenuScreen::OpenMissionScreen() {
    if (GameUI* ui = GetScene()->FindObjectOfType<GameUI>(true)) {
        if (MissionScreen* screen = ui->MissionScreen.Get()) {
            screen->SetShowState(true);
        }
    }
}

void MainMenuScreen::OpenIdleRewardScreen() {
    if (GameUI* ui = GetScene()->FindObjectOfType<GameUI>(true)) {
        if (IdleRewardScreen* screen = ui->IdleRewardScreen.Get()) {
            screen->SetShowState(true);
        }
    }
}

}  // namespace game
