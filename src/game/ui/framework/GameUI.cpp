/*
 * Gathers the screens beneath the UI root, prepares them and switches groups of them on and off.
 * Init must come first: it fills the screen list, hands each screen the shared data and leaves
 * them all inactive. Tutorial screens are shown and hidden through a lookup by step. World UI
 * objects are kept in a separate list that their owners fill and empty, with its own toggle.
 */
#include "game/ui/framework/GameUI.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "game/data/SharedData.h"
#include "game/debug/DebugScreen.h"
#include "game/ui/framework/BaseScreen.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/framework/TutorialBaseScreen.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/menu/MissionScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/results/LevelFailedScreen.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {

GameUI::GameUI() = default;
// References to screens are copied (template instantiation remaps them); the run-time lists start empty.
GameUI::GameUI(const GameUI& other)
    : engine::SceneComponent(other),
      GameScreen(other.GameScreen),
      SettingScreen(other.SettingScreen),
      SecondSettingScreen(other.SecondSettingScreen),
      LevelCompleteScreen(other.LevelCompleteScreen),
      LevelFailedScreen(other.LevelFailedScreen),
      LoadingScreen(other.LoadingScreen),
      PauseScreen(other.PauseScreen),
      MainMenuScreen(other.MainMenuScreen),
      IdleRewardScreen(other.IdleRewardScreen),
      MissionScreen(other.MissionScreen),
      OneStickControlScreen(other.OneStickControlScreen),
      DebugScreen(other.DebugScreen),
      MainCanvas(other.MainCanvas),
      TutorialsScreens(other.TutorialsScreens) {}
GameUI::~GameUI() = default;

void GameUI::Init(SharedData& data) {
    // Both lists are emptied so that a second Init doesn't list a screen twice. World UI objects
    // added before this point are forgotten and have to be added again.
    _screens.clear();
    _worldUiScreens.clear();
    // Children only: a screen component on the root itself is not one of the screens.
    for (engine::Transform* child : GetTransform().Children()) {
        for (BaseScreen* screen : child->GetObject().GetComponentsInChildren<BaseScreen>(true)) {
            _screens.emplace_back(screen);
        }
    }
    for (const engine::Ref<BaseScreen>& ref : _screens) {
        BaseScreen& screen = *ref;
        // Activating binds the element's animation controller (its Awake) on the first activation.
        screen.GetObject().SetActive(true);
        // Data must be set before Init, because Init runs the screen's ManualStart, which may
        // already read it.
        screen.Data = engine::Ref<SharedData>(&data);
        screen.Init();
        screen.GetObject().SetActive(false);
    }
    _isUiEnabled = true;
}

void GameUI::ShowTutorialScreen(TutorialStep step) {
    // A step without an entry and an entry with an empty reference are both ignored, so not every
    // step needs a screen.
    if (const auto* screen = TutorialsScreens.Find(step); screen && *screen) {
        (*screen)->SetShowState(true);
    }
}

void GameUI::HideTutorialScreen(TutorialStep step) {
    if (const auto* screen = TutorialsScreens.Find(step); screen && *screen) {
        (*screen)->SetShowState(false);
    }
}

// Switches the scene objects directly instead of calling SetShowState, so this code raises neither
// ShowScreen nor HideScreen.
void GameUI::TriggerShowStateAllScreen() {
    _isUiEnabled = !_isUiEnabled;
    for (const engine::Ref<BaseScreen>& screen : _screens) {
        if (screen) {
            screen->GetObject().SetActive(_isUiEnabled);
        }
    }
}

// Duplicates aren't filtered: an object added twice must be removed twice. The current toggle
// state isn't applied to a new entry, which keeps its own active state until the next toggle.
void GameUI::AddScreenToWorldUiScreens(engine::SceneObject& screen) {
    _worldUiScreens.emplace_back(&screen);
}

void GameUI::RemoveScreenToWorldUiScreens(engine::SceneObject& screen) {
    auto it =
        std::find_if(_worldUiScreens.begin(), _worldUiScreens.end(),
                     [&screen](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &screen; });
    // Objects are matched by address and only the first match is erased; one that was never added
    // changes nothing.
    if (it != _worldUiScreens.end()) {
        _worldUiScreens.erase(it);
    }
}

void GameUI::TriggerShowStateAllWorldUiScreen() {
    // Init empties the list but leaves this flag alone, so the toggle carries on from its last
    // state.
    _isWorldUiEnabled = !_isWorldUiEnabled;
    for (const engine::Ref<engine::SceneObject>& screen : _worldUiScreens) {
        if (screen) {
            screen->SetActive(_isWorldUiEnabled);
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterGameUITypes() {
    engine::RegisterComponent<GameUI>("GameUI")
        .Field("GameScreen", &GameUI::GameScreen)
        .Field("SettingScreen", &GameUI::SettingScreen)
        .Field("SecondSettingScreen", &GameUI::SecondSettingScreen)
        .Field("LevelCompleteScreen", &GameUI::LevelCompleteScreen)
        .Field("LevelFailedScreen", &GameUI::LevelFailedScreen)
        .Field("LoadingScreen", &GameUI::LoadingScreen)
        .Field("PauseScreen", &GameUI::PauseScreen)
        .Field("MainMenuScreen", &GameUI::MainMenuScreen)
        .Field("IdleRewardScreen", &GameUI::IdleRewardScreen)
        .Field("MissionScreen", &GameUI::MissionScreen)
        .Field("OneStickControlScreen", &GameUI::OneStickControlScreen)
        .Field("DebugScreen", &GameUI::DebugScreen)
        .Field("MainCanvas", &GameUI::MainCanvas)
        .Field("TutorialsScreens", &GameUI::TutorialsScreens);
}

}  // namespace game
