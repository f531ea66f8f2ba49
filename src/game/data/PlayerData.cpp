#include "game/data/PlayerData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
    _startUpgradesLevel = UpgradesLevel;
}

namespace {

// Sets `value` into [low, high], naming the field in `warnings` when it had to change.
template <class T>
void Clamp(T& value, T low, T high, const char* name, std::vector<std::string>& warnings) {
    T clamped = std::clamp(value, low, high);
    if (clamped != value) {
        warnings.push_back(fmt::format("field '{}' was {}, set to {}", name, value, clamped));
        value = clamped;
    }
}

// Keeps the entries of `table` whose keys `start` has, in the file's order, each set right by `fix`; missing
// keys follow with their start values. One warning names the field if anything changed.
template <class K, class V, class Fix>
void KeepKnownKeys(SerializableDictionary<K, V>& table, const SerializableDictionary<K, V>& start,
                   const char* name, Fix fix, std::vector<std::string>& warnings) {
    SerializableDictionary<K, V> kept;
    std::vector<std::string> what;
    for (const auto& [key, loaded] : table) {
        if (!start.ContainsKey(key)) {
            what.push_back(fmt::format("dropped unknown key {}", static_cast<long long>(key)));
            continue;
        }
        V value = loaded;
        if (fix(value)) {
            what.push_back(fmt::format("set the value of key {} right", static_cast<long long>(key)));
        }
        kept.Set(key, value);
    }
    int added = 0;
    for (const auto& [key, startValue] : start) {
        if (!kept.ContainsKey(key)) {
            ++added;
            kept.Set(key, startValue);
        }
    }
    if (added > 0) {
        what.push_back(fmt::format("added {} missing {}", added, added == 1 ? "key" : "keys"));
    }
    if (!what.empty()) {
        std::string list;
        for (const std::string& w : what) {
            list += (list.empty() ? "" : ", ") + w;
        }
        warnings.push_back(fmt::format("field '{}': {}", name, list));
    }
    table = std::move(kept);
}

}  // namespace

void PlayerData::CheckLoadedValues(std::vector<std::string>& warnings) {
    const game::StaticData& staticData = *SharedData->StaticData;
    const int levels = static_cast<int>(staticData.Levels.size());
    const int missions = static_cast<int>(staticData.Missions.size());
    const int rewards =
        staticData.IdleRewardsData ? static_cast<int>(staticData.IdleRewardsData->Rewards.size()) : 0;
    constexpr int kMax = std::numeric_limits<int>::max();

    Clamp(MusicVolume, 0.0f, 1.0f, "MusicVolume", warnings);
    Clamp(EffectsVolume, 0.0f, 1.0f, "EffectsVolume", warnings);
    Clamp(Currency, 0.0, std::numeric_limits<double>::max(), "Currency", warnings);
    // An index past a list that the content leaves empty is left for the rules to report.
    Clamp(LevelIdx, 0, levels > 0 ? levels - 1 : kMax, "LevelIdx", warnings);
    Clamp(EventLevelIdx, 0, kMax, "EventLevelIdx", warnings);
    Clamp(PlayerLevel, 1, kMax, "PlayerLevel", warnings);
    Clamp(Experience, 0.0f, std::numeric_limits<float>::max(), "Experience", warnings);
    Clamp(MissionIdx, 0, missions > 0 ? missions - 1 : kMax, "MissionIdx", warnings);
    Clamp(LoosesAmount, 0, kMax, "LoosesAmount", warnings);
    Clamp(IdleRewardLevel, 0, rewards > 0 ? rewards - 1 : kMax, "IdleRewardLevel", warnings);
    Clamp(IdleRewardSeconds, 0, kMax, "IdleRewardSeconds", warnings);

    // The keyed tables hold exactly the keys of a fresh install (the authored keys for the upgrades).
    SerializableDictionary<TutorialStep, bool> steps;
    for (size_t i = 0; i < staticData.TutorDependenceByStep.Count(); ++i) {
        steps.Set(static_cast<TutorialStep>(i), false);
    }
    auto noFix = [](auto&) { return false; };
    auto notNegative = [](int& n) {
        bool wrong = n < 0;
        n = std::max(n, 0);
        return wrong;
    };
    KeepKnownKeys(TutrorialStates, steps, "TutrorialStates", noFix, warnings);
    KeepKnownKeys(UpgradesLevel, _startUpgradesLevel, "UpgradesLevel", notNegative, warnings);
    SerializableDictionary<TaskType, TaskProgressData> tasks;
    for (int i = 0; i < kTaskCounterCount; ++i) {
        tasks.Set(static_cast<TaskType>(i), TaskProgressData{});
    }
    KeepKnownKeys(
        Tasks, tasks, "Tasks", [&](TaskProgressData& t) { return notNegative(t.CurrentValue); }, warnings);
    SerializableDictionary<BoosterType, int> boosters;
    for (size_t i = 0; i < staticData.Boosters.size(); ++i) {
        boosters.Set(static_cast<BoosterType>(i), 0);
    }
    KeepKnownKeys(Boosters, boosters, "Boosters", notNegative, warnings);
    KeepKnownKeys(OpenBoosters, boosters, "OpenBoosters", notNegative, warnings);
    bool missionsFixed = false;
    for (MissionProgressData& m : Missions) {
        missionsFixed = notNegative(m.CompletedCounter) || missionsFixed;
    }
    if (missionsFixed) {
        warnings.push_back("field 'Missions': negative counters set to 0");
    }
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
