#include "game/data/PlayerData.h"

#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game {

void PlayerData::InjectData(game::SharedData& hub) {
    SaveLoadDataSO::InjectData(hub);
    InitDefaultValues();
}

void PlayerData::InitDefaultValues() {
    const game::StaticData& staticData = *SharedData->StaticData;
    IsGameLaunchedBefore = false;
    IsVibrationOn = true;
    IsMusicOn = true;
    IsEffectsOn = true;
    MusicVolume = 0.5f;
    EffectsVolume = 0.5f;
    Currency = SharedData->BalanceData->StartMoney;
    LevelIdx = 0;
    EventLevelIdx = 0;
    PlayerLevel = 1;
    Experience = 0;
    MissionIdx = 0;
    IdleRewardLevel = 1;
    IdleRewardSeconds = 0;
    IdleRewardTimeKey.clear();
    CurrentTutorialStep = TutorialStep::None;

    TutrorialStates.Clear();
    for (size_t i = 0; i < staticData.TutorDependenceByStep.Count(); ++i) {
        TutrorialStates.Set(static_cast<TutorialStep>(i), false);
    }
    Tasks.Clear();
    for (int i = 0; i < kTaskCounterCount; ++i) {
        Tasks.Set(static_cast<TaskType>(i), TaskProgressData{});
    }
    Boosters.Clear();
    for (size_t i = 0; i < staticData.Boosters.size(); ++i) {
        Boosters.Set(static_cast<BoosterType>(i), 0);
    }
    OpenBoosters = Boosters;
    Missions.assign(staticData.Missions.size(), MissionProgressData{});
}

/// Registers the authored types of this file with the reflection registry.
void RegisterPlayerDataTypes() {
    engine::RegisterRecord<TaskProgressData>("TaskProgressData")
        .Field("CurrentValue", &TaskProgressData::CurrentValue);
    engine::RegisterRecord<MissionProgressData>("MissionProgressData")
        .Field("CompletedCounter", &MissionProgressData::CompletedCounter)
        .Field("IsCompleted", &MissionProgressData::IsCompleted)
        .Field("IsRewardTaken", &MissionProgressData::IsRewardTaken);
    engine::RegisterAsset<PlayerData>("PlayerData")
        .Field("IsGameLaunchedBefore", &PlayerData::IsGameLaunchedBefore)
        .Field("IsVibrationOn", &PlayerData::IsVibrationOn)
        .Field("IsMusicOn", &PlayerData::IsMusicOn)
        .Field("IsEffectsOn", &PlayerData::IsEffectsOn)
        .Field("MusicVolume", &PlayerData::MusicVolume)
        .Field("EffectsVolume", &PlayerData::EffectsVolume)
        .Field("Currency", &PlayerData::Currency)
        .Field("LevelIdx", &PlayerData::LevelIdx)
        .Field("EventLevelIdx", &PlayerData::EventLevelIdx)
        .Field("PlayerLevel", &PlayerData::PlayerLevel)
        .Field("Experience", &PlayerData::Experience)
        .Field("MissionIdx", &PlayerData::MissionIdx)
        .Field("LoosesAmount", &PlayerData::LoosesAmount)
        .Field("IdleRewardLevel", &PlayerData::IdleRewardLevel)
        .Field("IdleRewardSeconds", &PlayerData::IdleRewardSeconds)
        .Field("IsLastlevelWasFailed", &PlayerData::IsLastlevelWasFailed)
        .Field("IdleRewardTimeKey", &PlayerData::IdleRewardTimeKey)
        .Field("CurrentTutorialStep", &PlayerData::CurrentTutorialStep)
        .Field("TutrorialStates", &PlayerData::TutrorialStates)
        .Field("UpgradesLevel", &PlayerData::UpgradesLevel)
        .Field("Tasks", &PlayerData::Tasks)
        .Field("Missions", &PlayerData::Missions)
        .Field("NumberOfFailsPerLevel", &PlayerData::NumberOfFailsPerLevel)
        .Field("Boosters", &PlayerData::Boosters)
        .Field("OpenBoosters", &PlayerData::OpenBoosters);
}

}  // namespace game
