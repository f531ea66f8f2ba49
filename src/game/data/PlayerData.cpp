/*
 * Gives the saved progress its start values, states which saved entries are acceptable, and sets
 * loaded values right. InjectData has to come before the rest, because the other methods read the
 * configuration through the hub. InitDefaultValues also takes a snapshot of the authored upgrade
 * levels, from which SavedEntryLimits and CheckLoadedValues later learn the valid upgrade keys.
 * The other keyed tables take their keys from the size of a configuration list or from the fixed
 * counter count, by the same rule in all three methods, so a change to a table's keys has to be
 * made in each.
 */
#include "game/data/PlayerData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game {

void PlayerData::InjectData(game::SharedData& hub) {
    // The base call comes first because InitDefaultValues reads the configuration through
    // SharedData.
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

    // The keys are the positions 0 .. Count() - 1 cast to steps, not the keys of the configuration
    // table: 5 entries give steps 0 .. 4.
    TutrorialStates.Clear();
    for (size_t i = 0; i < staticData.TutorDependenceByStep.Count(); ++i) {
        TutrorialStates.Set(static_cast<TutorialStep>(i), false);
    }
    // Every number up to 99 gets a counter, including those between the named task types, such as
    // 2 or 24.
    Tasks.Clear();
    for (int i = 0; i < kTaskCounterCount; ++i) {
        Tasks.Set(static_cast<TaskType>(i), TaskProgressData{});
    }
    Boosters.Clear();
    for (size_t i = 0; i < staticData.Boosters.size(); ++i) {
        Boosters.Set(static_cast<BoosterType>(i), 0);
    }
    // Copied after the loop so that both tables have the same keys; with all counts at 0, no
    // booster starts unlocked.
    OpenBoosters = Boosters;
    Missions.assign(staticData.Missions.size(), MissionProgressData{});
    // UpgradesLevel is not reset above, so this must run while it still holds the authored levels.
    // Run after a save was loaded, it would take the player's levels as the start values.
    _startUpgradesLevel = UpgradesLevel;
}

namespace {

// Sets `value` into [low, high], noting the field in `report` when it had to change.
template <class T>
void Clamp(T& value, T low, T high, const char* name, SaveLoadDataSO::LoadReport& report) {
    // std::clamp needs low <= high, which is why callers pass the int maximum for an empty list,
    // where size - 1 would be -1. For example, a LevelIdx of 12 with 10 levels becomes 9 and is
    // reported. The bounds must have exactly the field's type, or T cannot be deduced.
    T clamped = std::clamp(value, low, high);
    if (clamped != value) {
        report.Fixed(name, fmt::format("was {}, set to {}", value, clamped));
        value = clamped;
    }
}

// Keeps the entries of `table` whose keys `start` has, in the file's order, each set right by `fix`; missing
// keys follow with their start values. What changed is noted under the field's name.
template <class K, class V, class Fix>
void KeepKnownKeys(SerializableDictionary<K, V>& table, const SerializableDictionary<K, V>& start,
                   const char* name, Fix fix, SaveLoadDataSO::LoadReport& report) {
    // Built aside and moved in at the end, so the table is not changed while it is being walked.
    // For example, with start keys 0, 1, 2 and a loaded table {2: -4, 7: 1}, a fix against
    // negative numbers gives {2: 0}, key 7 is counted as dropped, and 0 and 1 are added with their
    // start values.
    SerializableDictionary<K, V> kept;
    size_t unknown = 0;
    for (const auto& [key, loaded] : table) {
        if (!start.ContainsKey(key)) {
            ++unknown;
            continue;
        }
        // Works on a copy because the loaded entry is const; fix changes the value in place and
        // returns true only if it had to.
        V value = loaded;
        if (fix(value)) {
            report.Fixed(name, fmt::format("set the value of key {} right", static_cast<long long>(key)));
        }
        kept.Set(key, value);
    }
    report.Dropped(name, unknown);
    int added = 0;
    for (const auto& [key, startValue] : start) {
        if (!kept.ContainsKey(key)) {
            ++added;
            kept.Set(key, startValue);
        }
    }
    if (added > 0) {
        report.Fixed(name, fmt::format("added {} missing {}", added, added == 1 ? "key" : "keys"));
    }
    table = std::move(kept);
}

// Keys 0 .. count - 1.
std::function<bool(long long)> KeysBelow(size_t count) {
    // count is captured by value, so the returned function stays valid after this call. The sign
    // is tested before the cast, so the unsigned comparison only ever sees keys from 0 up.
    return [count](long long key) { return key >= 0 && static_cast<unsigned long long>(key) < count; };
}

}  // namespace

SaveLoadDataSO::EntryLimits PlayerData::SavedEntryLimits() const {
    const game::StaticData& staticData = *SharedData->StaticData;
    EntryLimits limits;
    // The names used here must match those registered in RegisterPlayerDataTypes.
    limits.ListLengths["Missions"] = staticData.Missions.size();
    limits.Keys["TutrorialStates"] = KeysBelow(staticData.TutorDependenceByStep.Count());
    limits.Keys["Tasks"] = KeysBelow(kTaskCounterCount);
    limits.Keys["Boosters"] = KeysBelow(staticData.Boosters.size());
    limits.Keys["OpenBoosters"] = KeysBelow(staticData.Boosters.size());
    // The range test comes before the cast, since a key too large for the enum could otherwise
    // narrow to a valid one: in a 32-bit type 4294967296 would become 0. The function keeps this,
    // so the limits must not outlive the object.
    limits.Keys["UpgradesLevel"] = [this](long long key) {
        return std::in_range<std::underlying_type_t<UpgradeType>>(key) &&
               _startUpgradesLevel.ContainsKey(static_cast<UpgradeType>(key));
    };
    return limits;
}

void PlayerData::CheckLoadedValues(LoadReport& report) {
    const game::StaticData& staticData = *SharedData->StaticData;
    const int levels = static_cast<int>(staticData.Levels.size());
    const int missions = static_cast<int>(staticData.Missions.size());
    // Without an idle table the count is 0, and IdleRewardLevel then has no upper limit below the
    // int maximum.
    const int rewards =
        staticData.IdleRewardsData ? static_cast<int>(staticData.IdleRewardsData->Rewards.size()) : 0;
    constexpr int kMax = std::numeric_limits<int>::max();

    Clamp(MusicVolume, 0.0f, 1.0f, "MusicVolume", report);
    Clamp(EffectsVolume, 0.0f, 1.0f, "EffectsVolume", report);
    Clamp(Currency, 0.0, std::numeric_limits<double>::max(), "Currency", report);
    // An index past a list that the content leaves empty is left for the rules to report.
    Clamp(LevelIdx, 0, levels > 0 ? levels - 1 : kMax, "LevelIdx", report);
    // This is a count of completed levels, not an index, so the number of levels does not limit
    // it.
    Clamp(EventLevelIdx, 0, kMax, "EventLevelIdx", report);
    Clamp(PlayerLevel, 1, kMax, "PlayerLevel", report);
    Clamp(Experience, 0.0f, std::numeric_limits<float>::max(), "Experience", report);
    Clamp(MissionIdx, 0, missions > 0 ? missions - 1 : kMax, "MissionIdx", report);
    Clamp(LoosesAmount, 0, kMax, "LoosesAmount", report);
    Clamp(IdleRewardLevel, 0, rewards > 0 ? rewards - 1 : kMax, "IdleRewardLevel", report);
    Clamp(IdleRewardSeconds, 0, kMax, "IdleRewardSeconds", report);

    // The keyed tables hold exactly the keys of a fresh install (the authored keys for the upgrades).
    SerializableDictionary<TutorialStep, bool> steps;
    for (size_t i = 0; i < staticData.TutorDependenceByStep.Count(); ++i) {
        steps.Set(static_cast<TutorialStep>(i), false);
    }
    auto noFix = [](auto&) { return false; };
    // The sign is noted before the value is changed, so the result tells whether a correction was
    // made.
    auto notNegative = [](int& n) {
        bool wrong = n < 0;
        n = std::max(n, 0);
        return wrong;
    };
    KeepKnownKeys(TutrorialStates, steps, "TutrorialStates", noFix, report);
    // The start values are the authored levels, so an upgrade missing from the save returns at its
    // authored level and not at 0.
    KeepKnownKeys(UpgradesLevel, _startUpgradesLevel, "UpgradesLevel", notNegative, report);
    SerializableDictionary<TaskType, TaskProgressData> tasks;
    for (int i = 0; i < kTaskCounterCount; ++i) {
        tasks.Set(static_cast<TaskType>(i), TaskProgressData{});
    }
    KeepKnownKeys(
        Tasks, tasks, "Tasks", [&](TaskProgressData& t) { return notNegative(t.CurrentValue); }, report);
    // One start table serves both Boosters and OpenBoosters, which share their keys.
    SerializableDictionary<BoosterType, int> boosters;
    for (size_t i = 0; i < staticData.Boosters.size(); ++i) {
        boosters.Set(static_cast<BoosterType>(i), 0);
    }
    KeepKnownKeys(Boosters, boosters, "Boosters", notNegative, report);
    KeepKnownKeys(OpenBoosters, boosters, "OpenBoosters", notNegative, report);
    bool missionsFixed = false;
    for (MissionProgressData& m : Missions) {
        // notNegative stands on the left of || so that it runs for every mission; the other way
        // round, the first correction would stop the rest from being made.
        missionsFixed = notNegative(m.CompletedCounter) || missionsFixed;
    }
    if (missionsFixed) {
        report.Fixed("Missions", "negative counters set to 0");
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
    // The strings are the names in the save, so odd spellings such as TutrorialStates have to stay
    // for existing saves to be read. _startUpgradesLevel is left out and so is not saved.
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
