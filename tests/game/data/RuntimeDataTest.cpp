/*
 * Checks the state of a single run: its start values, the figures it derives from the shovel,
 * level and player data, and what a level reset clears. The fixture starts a hub with an empty
 * save folder and then hands the run its shovel, which the start leaves unset. The queries read
 * the player's level and the shovel level at the time of the call, so tests change those fields
 * and ask again.
 */
#include <gtest/gtest.h>

#include "DataTestContent.h"

namespace game {
namespace {

using testing::Hub;
using testing::TempDataFolder;

class RuntimeDataQueries : public ::testing::Test {
protected:
    void SetUp() override {
        _hub.Data->ManualStart();
        // Has to follow ManualStart, which makes a new RuntimeData; a shovel set earlier would be
        // lost with the old one.
        _hub.Runtime().CurrentShovelData = _hub.Static().ShovelData;
    }
    // Declared first so that it outlives the hub and is in place before SetUp starts it.
    TempDataFolder _folder;
    Hub _hub;
};

TEST_F(RuntimeDataQueries, StartsWithTheRunStartValues) {
    const RuntimeData& r = _hub.Runtime();
    EXPECT_EQ(r.SharedData.Get(), _hub.Data);
    EXPECT_EQ(r.CurrentGameStateType, GameStateType::None);
    EXPECT_EQ(r.PreviousGameStateType, GameStateType::None);
    EXPECT_EQ(r.CurrentTaskId, -1);
    // Zero would already mean the first level, so -1 stands for none.
    EXPECT_EQ(r.LastLevelIdx, -1);
    EXPECT_EQ(r.LevelTimer, 0);
    EXPECT_FLOAT_EQ(r.SpeedUpShovelMultiplier, 0);
    EXPECT_EQ(r.ShovelLevel, 0);
    EXPECT_TRUE(r.LevelNeededItems.Empty());
    EXPECT_FALSE(r.MusicLowpassTween.IsActive());
    EXPECT_FALSE(r.CurrentMissionData);
}

TEST_F(RuntimeDataQueries, ExperienceCurveIsTruncatedPerLevel) {
    const RuntimeData& r = _hub.Runtime();
    // 10 * 1.5^level with the fraction cut off: 22.5 gives 22 and 33.75 gives 33.
    EXPECT_EQ(r.ExperienceToLevel(0), 10);
    EXPECT_EQ(r.ExperienceToLevel(1), 15);
    EXPECT_EQ(r.ExperienceToLevel(2), 22);
    EXPECT_EQ(r.ExperienceToLevel(3), 33);
    _hub.Runtime().ShovelLevel = 2;
    // The step is the difference of the two truncated totals: 33 - 22 = 11.
    EXPECT_EQ(r.ExperienceToNextLevel(), 11);
}

TEST_F(RuntimeDataQueries, ShovelSizeGrowsToTheTopLevelAndStaysThere) {
    RuntimeData& r = _hub.Runtime();
    // The size is 1 + (3 - 1) * level / 4, so level 1 gives 1.5. Level 9 is beyond the maximum of
    // 4 and is held at 3.
    for (auto [level, size] : {std::pair{0, 1.0f}, {1, 1.5f}, {2, 2.0f}, {4, 3.0f}, {9, 3.0f}}) {
        r.ShovelLevel = level;
        EXPECT_FLOAT_EQ(r.GetShovelSize(), size) << level;
    }
}

TEST_F(RuntimeDataQueries, LevelRewardAndProgressFollowTheCurrentLevel) {
    RuntimeData& r = _hub.Runtime();
    EXPECT_DOUBLE_EQ(r.GetLevelReward(), 200);
    r.LevelTimer = 45;
    // Elapsed time over the level's time: 45 / 90 here and 45 / 60 = 0.75 on the second level.
    EXPECT_FLOAT_EQ(r.GetLevelProgress(), 0.5f);
    _hub.Player().LevelIdx = 1;
    EXPECT_DOUBLE_EQ(r.GetLevelReward(), 300);
    EXPECT_FLOAT_EQ(r.GetLevelProgress(), 0.75f);
    _hub.Player().LevelIdx = 2;
    // The test configuration has two levels, so index 2 is just past the end and must throw
    // instead of wrapping round.
    EXPECT_THROW(r.GetLevelReward(), std::out_of_range);
}

TEST_F(RuntimeDataQueries, ResetLevelDataClearsThePerLevelState) {
    RuntimeData& r = _hub.Runtime();
    // Each field gets a value other than its reset value, so that one the reset forgets will show.
    // A new per-level field needs a line both here and below.
    r.LevelProgress = 0.5f;
    r.IsDigOutActionInited = true;
    r.StackItemCounter = 3;
    r.StackItemSoundCounter = 2;
    r.ShovelExp = 7;
    r.ShovelLevel = 4;
    r.LevelNeededItems.Set(_hub.Static().AllItems[0], 3);
    r.IsSplatMapInited = true;
    r.IsReadyToDig = true;
    r.LevelTimer = 30;
    r.LastLevelIdx = 1;

    r.ResetLevelData();

    EXPECT_FLOAT_EQ(r.LevelProgress, 0);
    EXPECT_FALSE(r.IsDigOutActionInited);
    EXPECT_EQ(r.StackItemCounter, 0);
    EXPECT_EQ(r.StackItemSoundCounter, 0);
    EXPECT_FLOAT_EQ(r.ShovelExp, 0);
    EXPECT_EQ(r.ShovelLevel, 0);
    EXPECT_TRUE(r.LevelNeededItems.Empty());
    EXPECT_FALSE(r.IsSplatMapInited);
    EXPECT_FALSE(r.IsReadyToDig);
    // Not per-level state.
    EXPECT_EQ(r.LevelTimer, 30);
    EXPECT_EQ(r.LastLevelIdx, 1);
}

TEST_F(RuntimeDataQueries, EveryStartMakesAFreshRuntimeData) {
    _hub.Runtime().ShovelLevel = 3;
    _hub.Data->ManualStart();
    // Asks the hub again, since a reference taken before the second start would not follow to the
    // new object.
    EXPECT_EQ(_hub.Runtime().ShovelLevel, 0);
    EXPECT_FALSE(_hub.Runtime().CurrentShovelData);
}

}  // namespace
}  // namespace game
