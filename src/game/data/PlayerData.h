#pragma once
// The player's whole saved progress: settings, money, level and mission position, upgrade levels, booster
// stock, tutorial flags and idle-reward state. One object for the whole run, changed in memory by the rules
// and written to the device on pause and quit.

#include <string>
#include <vector>

#include "game/core/SerializableDictionary.h"
#include "game/data/BoosterData.h"
#include "game/data/MissionData.h"
#include "game/data/SaveLoadDataSO.h"
#include "game/data/TutorialStep.h"
#include "game/data/UpgradeData.h"

namespace game {

/// Progress of one task counter.
struct TaskProgressData {
    int CurrentValue = 0;
    bool operator==(const TaskProgressData&) const = default;
};

/// Saved state of one mission of the chain.
struct MissionProgressData {
    int CompletedCounter = 0;
    bool IsCompleted = false;
    bool IsRewardTaken = false;
    bool operator==(const MissionProgressData&) const = default;
};

/// The saved progress. Fields are saved in this order under these names.
class PlayerData : public SaveLoadDataSO {
public:
    /// Number of task counters a fresh save holds (keys 0 .. 99).
    static constexpr int kTaskCounterCount = 100;

    bool IsGameLaunchedBefore = false;
    bool IsVibrationOn = true;
    bool IsMusicOn = true;
    bool IsEffectsOn = true;
    float MusicVolume = 0.5f;
    float EffectsVolume = 0.5f;
    double Currency = 0;
    /// Index into StaticData.Levels of the level to play.
    int LevelIdx = 0;
    /// Levels completed.
    int EventLevelIdx = 0;
    int PlayerLevel = 1;
    float Experience = 0;
    /// Index into StaticData.Missions of the current mission.
    int MissionIdx = 0;
    /// Failed levels (authored start value).
    int LoosesAmount = 0;
    /// Index into IdleRewardsData.Rewards.
    int IdleRewardLevel = 1;
    /// Idle seconds collected and not yet paid out.
    int IdleRewardSeconds = 0;
    /// Authored start value.
    bool IsLastlevelWasFailed = false;
    /// The last network moment the game was seen running: Unix milliseconds as decimal digits.
    std::string IdleRewardTimeKey;
    TutorialStep CurrentTutorialStep = TutorialStep::None;
    /// Finished tutorial steps.
    SerializableDictionary<TutorialStep, bool> TutrorialStates;
    /// Level of each upgrade (authored with an entry for every upgrade the game uses).
    SerializableDictionary<UpgradeType, int> UpgradesLevel;
    SerializableDictionary<TaskType, TaskProgressData> Tasks;
    /// One entry per mission of the chain, in its order.
    std::vector<MissionProgressData> Missions;
    /// Authored start value; not used by the rules.
    SerializableDictionary<int, int> NumberOfFailsPerLevel;
    /// Booster stock, keyed 0 .. n-1.
    SerializableDictionary<BoosterType, int> Boosters;
    /// Unlocked boosters (count above 0), keyed like Boosters.
    SerializableDictionary<BoosterType, int> OpenBoosters;

    /// "Data.PlayerData".
    std::string SaveTypeName() const override { return "Data.PlayerData"; }

    /// Keeps the hub and applies the start values (InitDefaultValues).
    void InjectData(game::SharedData& hub) override;
    /// The start values of a fresh install, from the hub's configuration; authored-only fields stay as they
    /// are (LoosesAmount, IsLastlevelWasFailed, UpgradesLevel, NumberOfFailsPerLevel).
    void InitDefaultValues();
    /// Nothing to clear.
    void ResetData() override {}

protected:
    /// As many mission entries as the content has missions; tutorial flags, task counters (0 .. 99),
    /// boosters and upgrades only under the keys a fresh install has.
    EntryLimits SavedEntryLimits() const override;
    /// Clamps indices, counts and volumes to what the content allows, drops table entries with keys the
    /// game does not have and puts back missing ones with their start values.
    void CheckLoadedValues(LoadReport& report) override;

private:
    /// The authored upgrade levels, whose keys are the upgrades the game uses.
    SerializableDictionary<UpgradeType, int> _startUpgradesLevel;
};

}  // namespace game
