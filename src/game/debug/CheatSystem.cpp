/*
 * Offers development shortcuts through two routes, console options registered in Init and keys
 * polled in Run, which mostly end in the same methods. Some cheats write the player data directly;
 * money and tutorial steps go through request entities in the ECS world, so the systems handling
 * those requests do the work. The console, input and UI are optional and tested before use, while
 * the world, the shared data and the clock are used without a test.
 */
#include "game/debug/CheatSystem.h"

#include <cmath>
#include <limits>

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/data/UpgradeData.h"
#include "game/debug/StoredPreferences.h"
#include "game/progression/CurrencyRequests.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {

using engine::Key;

// The stored callback keeps a pointer to this system, so the system has to outlive the console
// option.
void CheatSystem::AddOption(const char* name, void (CheatSystem::*cheat)()) {
    _debugService->AddOptionToDebugConsole(name, [this, cheat] { (this->*cheat)(); });
}

void CheatSystem::Init() {
    // Without a debug service there are no console options, but the keys in Run still work.
    if (!_debugService) {
        return;
    }
    AddOption("CheatGetMoney", &CheatSystem::CheatGetMoney);
    AddOption("CheatGetHeroLevel", &CheatSystem::CheatGetHeroLevel);
    AddOption("CheatNextLevel", &CheatSystem::CheatNextLevel);
    AddOption("CheatHideUi", &CheatSystem::CheatHideUi);
    AddOption("CheatResetPlayerData", &CheatSystem::CheatResetPlayerData);
    AddOption("CompleteAllTutorials", &CheatSystem::CompleteAllTutorials);
    for (auto [name, scale] :
         {std::pair{"TimeScale_One", 1.0f}, {"TimeScale_Three", 3.0f}, {"TimeScale_Five", 5.0f}}) {
        // The capture copies the value under the same name because a structured binding cannot be
        // captured directly before C++20. Each option thus keeps its own speed.
        _debugService->AddOptionToDebugConsole(name, [this, scale = scale] { SetTimeScale(scale); });
    }
    AddOption("MaxUpgrades", &CheatSystem::MaxUpgrades);
    AddOption("ObnulenieMoney", &CheatSystem::ObnulenieMoney);
    AddOption("NextMission", &CheatSystem::NextMission);
}

void CheatSystem::Run() {
    if (!_input) {
        return;
    }
    const engine::Input& input = *_input;
    if (input.GetKeyDown(Key::R) && input.GetKey(Key::Shift)) {
        _data->ResetData();
    }
    if (input.GetKeyDown(Key::Digit1)) {
        TogglePause();
    }
    if (input.GetKeyDown(Key::Digit2)) {
        SetTimeScale(3);
    }
    if (input.GetKeyDown(Key::Digit3)) {
        SetTimeScale(5);
    }
    if (input.GetKeyDown(Key::U)) {
        CheatHideUi();
    }
    if (input.GetKeyDown(Key::T)) {
        CompleteAllTutorials();
    }
    if (input.GetKeyDown(Key::I)) {
        NextMission();
    }
    if (input.GetKeyDown(Key::L)) {
        CheatNextLevel();
    }
    if (input.GetKeyDown(Key::M)) {
        CheatGetMoney();
    }
    if (input.GetKeyDown(Key::J)) {
        MaxUpgrades();
        CompleteAllTutorials();
    }
}

void CheatSystem::CheatGetMoney() {
    // The money is requested instead of written to Currency, so that the earn event which
    // refreshes the labels is raised.
    _world->NewEntity().Get<AddCurrencyRequest>().Value = kCheatMoney;
}

void CheatSystem::CheatGetHeroLevel() {
    int& level = _data->PlayerData->PlayerLevel;
    // The limit is compared before adding, since signed overflow is undefined. Level 5 becomes 15,
    // and a level within 10 of the largest int becomes that largest value.
    level = level > std::numeric_limits<int>::max() - kCheatHeroLevels ? std::numeric_limits<int>::max()
                                                                       : level + kCheatHeroLevels;
}

void CheatSystem::CheatNextLevel() {
    // Nothing is respawned: the next level to load changes. The counters stop at their largest value.
    PlayerData& player = *_data->PlayerData;
    for (int* counter : {&player.LevelIdx, &player.EventLevelIdx}) {
        if (*counter < std::numeric_limits<int>::max()) {
            ++*counter;
        }
    }
}

void CheatSystem::CheatHideUi() {
    if (_gameUi) {
        _gameUi->TriggerShowStateAllScreen();
    }
}

void CheatSystem::CheatResetPlayerData() {
    _data->ResetData();
    // This step sets the cheat apart from Shift+R, which resets the player data but leaves the
    // stored preferences.
    StoredPreferences::DeleteAll();
}

void CheatSystem::CompleteAllTutorials() {
    // The number of entries in TutrorialStates is taken as the number of steps and the loop index
    // as the step, so the steps must be numbered from 0 without gaps. Four entries give requests
    // for None, Movement, DigIt and Booster.
    const int steps = static_cast<int>(_data->PlayerData->TutrorialStates.Count());
    for (int i = 0; i < steps; ++i) {
        _world->NewEntity().Get<CompleteTutorialRequest>().TutorialStep = static_cast<TutorialStep>(i);
    }
}

void CheatSystem::SetTimeScale(float scale) {
    _clock->SetTimeScale(scale);
}

void CheatSystem::TogglePause() {
    // The scale is a float, so it is compared with a tolerance. From 3x or 5x the key returns to
    // normal speed first, and a second press pauses.
    SetTimeScale(std::abs(_clock->TimeScale() - 1.0f) < 0.01f ? 0.0f : 1.0f);
}

void CheatSystem::MaxUpgrades() {
    PlayerData& player = *_data->PlayerData;
    // Levels are set directly, with no price paid and no mission lock tested; table entries
    // without an upgrade are skipped.
    for (const auto& [type, upgrade] : _data->StaticData->AllUpgradeDataByUpgradeType) {
        if (upgrade) {
            player.UpgradesLevel[type] = upgrade->MaxLevel;
        }
    }
}

void CheatSystem::ObnulenieMoney() {
    _data->PlayerData->Currency = 0;
    // Adding nothing still raises the earn event, which refreshes the money labels.
    _world->NewEntity().Get<AddCurrencyRequest>().Value = 0;
}

void CheatSystem::NextMission() {
    // The chain has no mission past its last one: the cheat stops there.
    const auto& missions = _data->StaticData->Missions;
    PlayerData& player = *_data->PlayerData;
    const int next = player.MissionIdx + 1;
    // With 10 missions, index 8 moves on to 9, and 9 is refused. The test for a negative index
    // keeps the cast to size_t below from turning it into a huge one.
    if (next < 0 || next >= static_cast<int>(missions.size())) {
        if (_debugService) {
            _debugService->LogWarning("NextMission: the last mission is already current");
        }
        return;
    }
    player.MissionIdx = next;
    // RuntimeData holds the current mission as well, so it has to change together with MissionIdx.
    _data->RuntimeData->CurrentMissionData = missions[static_cast<size_t>(next)];
}

}  // namespace game
