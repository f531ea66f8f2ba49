/*
 * Keeps three places in step on the current mission: the player's MissionIdx, the run state's
 * CurrentMissionData and the mission screen. Init gives the screen its fixed tables, and
 * HandCurrentMission then copies the mission at MissionIdx outwards, again on each opening. A
 * claim goes the other way: it pays out, advances MissionIdx and pushes the new mission to the run
 * state and the screen. Money and task progress leave as request and event entities, while upgrade
 * levels are changed directly in the player data.
 */
#include "game/ui/menu/MissionScreenSystem.h"

#include <algorithm>
#include <utility>

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/menu/MissionScreen.h"

namespace game {

namespace {

// The claim's reports, by the upgrade it raised.
constexpr std::pair<UpgradeType, TaskType> kRewardUpgradeTasks[] = {
    {UpgradeType::Flamethrower, TaskType::UpgradeSkillFlamethrower},
    {UpgradeType::Nitro, TaskType::UpgradeSkillNitro},
    {UpgradeType::AdaptiveArmor, TaskType::UpgradeSkillAdaptiveArmor},
    {UpgradeType::RocketLauncher, TaskType::UpgradeSkillRocketLauncher},
    {UpgradeType::SpeedUpMachineGun, TaskType::UpgradeCarAttackSpeed},
};

}  // namespace

// The pointer leads into a constant table, so it stays valid and callers need not copy it. An
// upgrade outside the table gives null, and the claim then reports no task.
const TaskType* MissionScreenSystem::TaskOfRewardUpgrade(UpgradeType upgrade) {
    for (const auto& [type, task] : kRewardUpgradeTasks) {
        if (type == upgrade) {
            return &task;
        }
    }
    return nullptr;
}

void MissionScreenSystem::Init() {
    MissionScreen& screen = *_gameUI->MissionScreen;
    StaticData& statics = *_data->StaticData;
    screen.InitMissionsData(statics.Missions);
    screen.InitCarUpgradeForMissionReward(statics.AllUpgradeDataByUpgradeType);
    // Must follow the two calls above: it reaches the screen's UpdateView, which draws the chain
    // and looks upgrade rewards up in the table.
    HandCurrentMission();
    _subscriptions.push_back(screen.GetRewardButtonClick.Subscribe([this] { OnGetRewardButtonClick(); }));
    // The debug command NextMission moves the chain while the screen is closed.
    _subscriptions.push_back(screen.ShowScreen.Subscribe([this] { HandCurrentMission(); }));
}

void MissionScreenSystem::HandCurrentMission() {
    const auto& missions = _data->StaticData->Missions;
    // With no missions the last index would be -1, and std::clamp needs a lower bound no greater
    // than the upper one.
    if (missions.empty()) {
        return;
    }
    PlayerData& player = *_data->PlayerData;
    RuntimeData& runtime = *_data->RuntimeData;
    const int last = static_cast<int>(missions.size()) - 1;
    // The clamped index is written back to the player data: a stored 12 in a chain of 10 becomes
    // 9.
    player.MissionIdx = std::clamp(player.MissionIdx, 0, last);
    const engine::AssetRef<MissionData>& current = missions[static_cast<size_t>(player.MissionIdx)];
    if (!runtime.CurrentMissionData || runtime.CurrentMissionData.Get() != current.Get()) {
        runtime.CurrentMissionData = current;
    }
    MissionScreen& screen = *_gameUI->MissionScreen;
    // The index is compared as well as the asset, since one asset could stand at two places in the
    // chain and the strip marks the current card by index.
    if (screen.CurrentMissionData().Get() != current.Get() ||
        screen.CurrentMissionDataIdx() != player.MissionIdx) {
        screen.InitMissionData(current, player.MissionIdx);
    }
}

void MissionScreenSystem::OnGetRewardButtonClick() {
    PlayerData& player = *_data->PlayerData;
    RuntimeData& runtime = *_data->RuntimeData;
    const auto& missions = _data->StaticData->Missions;
    // Bound before MissionIdx moves, so everything paid below belongs to the claimed mission, even
    // though the index changes further down.
    const MissionData& mission = *missions.at(static_cast<size_t>(player.MissionIdx));

    if (mission.MissionRewardType == MissionRewardType::Money) {
        _world->NewEntity().Add<AddCurrencyRequest>().Value = mission.RewardValue;
    }
    // Runs for money missions too, so RewardCarUpgrade must name an upgrade held in UpgradesLevel
    // for each mission.
    player.UpgradesLevel.At(mission.RewardCarUpgrade) += 1;
    if (const TaskType* task = TaskOfRewardUpgrade(mission.RewardCarUpgrade)) {
        _world->NewEntity().Add<TaskEvent>().TaskType = *task;
    }
    // The taken mark has to precede the step: claiming at index 3 marks entry 3, then moves to 4.
    // In a chain of 10, index 9 stays where it is.
    player.Missions.at(static_cast<size_t>(player.MissionIdx)).IsRewardTaken = true;
    if (player.MissionIdx + 1 < static_cast<int>(missions.size())) {
        ++player.MissionIdx;
    }
    runtime.CurrentMissionData = missions[static_cast<size_t>(player.MissionIdx)];
    runtime.IsCurrentMissionCompleted = false;
    // Comes after the player data is updated, because it redraws at once and reads the taken mark
    // for the claimed card's check.
    _gameUI->MissionScreen->InitMissionData(runtime.CurrentMissionData, player.MissionIdx);
    _audioService->Play(Sounds::UiClickSound);
}

}  // namespace game
