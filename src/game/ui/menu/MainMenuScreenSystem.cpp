/*
 * Subscribes to the main menu screen's four click events in Init and turns each into calls on the
 * shared GameUI, World and AudioService. Play is the one handler that leaves the menu: it covers
 * the view, asks for a level and swaps the screens. The settings handler opens its popup over the
 * menu, which stays shown.
 */
#include "game/ui/menu/MainMenuScreenSystem.h"

#include "game/data/Sounds.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {

void MainMenuScreenSystem::Init() {
    MainMenuScreen& screen = *_gameUI->MainMenuScreen;
    _subscriptions.push_back(screen.GoToLevelButtonClick.Subscribe([this] { OnGoToLevelButtonClick(); }));
    _subscriptions.push_back(
        screen.OpenSettingScreenButtonClick.Subscribe([this] { OnOpenSettingScreenButtonClick(); }));
    _subscriptions.push_back(screen.MissionsButtonClick.Subscribe([this] { OnRoundButtonClick(); }));
    _subscriptions.push_back(screen.IdleRewardButtonClick.Subscribe([this] { OnRoundButtonClick(); }));
}

// The loading cover goes up before the level is requested and the screens change, so the swap
// happens behind it. No level is built here: a fresh entity carrying SpawnLevelRequest is the
// message for that, and nothing in this handler lowers the cover again.
void MainMenuScreenSystem::OnGoToLevelButtonClick() {
    _gameUI->LoadingScreen->GetObject().SetActive(true);
    _audioService->Play(Sounds::UiClickSound);
    _world->NewEntity().Get<SpawnLevelRequest>();
    _gameUI->MainMenuScreen->SetShowState(false);
    _gameUI->OneStickControlScreen->SetShowState(true);
}

void MainMenuScreenSystem::OnOpenSettingScreenButtonClick() {
    _gameUI->SettingScreen->SetShowState(true);
    _audioService->Play(Sounds::UiClickSound);
}

// The round buttons' popups open from the GameUI template; the system adds the click.
void MainMenuScreenSystem::OnRoundButtonClick() {
    _audioService->Play(Sounds::UiClickSound);
}

}  // namespace game
