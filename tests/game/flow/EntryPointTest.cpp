#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/SetGameStateSystem.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST_F(GameBootFixture, FirstFrameEntersInitFromNone) {
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::None);
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Init);
    EXPECT_EQ(Runtime().PreviousGameStateType, GameStateType::None);
    EXPECT_FLOAT_EQ(Runtime().SpeedUpShovelMultiplier, 1.0f);
    EXPECT_EQ(engine->Time().TargetFrameRate(), 60);
    EXPECT_EQ(engine->Time().SleepTimeout(), -1);
}

TEST_F(GameBootFixture, ScheduleRunsInTheTablesOrder) {
    std::vector<std::string> names;
    for (const auto& entry : Entry().UpdateSystems()->Describe()) {
        if (entry.Depth == 1) {
            names.push_back(entry.Name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"InitGameSystem", "SetGameStateSystem", "AudioSystem",
                                               "CheatSystem", "TimerSystems", "SpawnSystems", "InputSystems",
                                               "MovementSystems", "UserInterfaceSystems"}));
    std::vector<std::string> fixed;
    for (const auto& entry : Entry().FixedUpdateSystems()->Describe()) {
        if (entry.Depth == 1) {
            fixed.push_back(entry.Name);
        }
    }
    EXPECT_EQ(fixed, (std::vector<std::string>{"DirectionalLaunchSystem", "VelocityMovingSystem",
                                               "PhysicForceAddSystem"}));
    auto answer = *engine->GetAutomation().Execute("get schedule");
    ASSERT_EQ(answer["groups"].size(), 3u);
    EXPECT_EQ(answer["groups"][0]["name"], " - UPDATE");
    EXPECT_EQ(answer["groups"][1]["name"], " - LATE UPDATE");
    EXPECT_EQ(answer["groups"][2]["name"], " - FIXED UPDATE");
}

TEST_F(GameBootFixture, RequestsAreAppliedNextFrameAndTheLastOneWins) {
    Frames(1);
    World().NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Level;
    World().NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Pause;
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Init);
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);
    EXPECT_EQ(Runtime().PreviousGameStateType, GameStateType::Level);
    // The change events were one-frame: gone after the run.
    EXPECT_EQ(World().Count<GameStateChangedEvent>(), 0u);
    EXPECT_EQ(World().Count<SetGameStateRequest>(), 0u);
}

TEST_F(GameBootFixture, PauseWritesTheSaveAndTheNextRunReadsItBack) {
    Frames(2);
    Data().PlayerData->Currency = 12345;
    Data().PlayerData->LevelIdx = 3;
    EXPECT_FALSE(fs::exists(SavePath()));
    engine->NotifyPause(true);
    ASSERT_TRUE(fs::exists(SavePath()));
    engine->NotifyPause(false);
    Boot();
    Frames(1);
    EXPECT_DOUBLE_EQ(Data().PlayerData->Currency, 12345);
    EXPECT_EQ(Data().PlayerData->LevelIdx, 3);
    EXPECT_TRUE(Data().PlayerData->IsGameLaunchedBefore);
}

TEST_F(GameBootFixture, QuitSavesAndTearsTheWorldDown) {
    Frames(1);
    engine->NotifyQuit();
    EXPECT_TRUE(fs::exists(SavePath()));
    EXPECT_TRUE(engine::ecs::World::LiveWorlds().empty());
}

TEST_F(GameBootFixture, AutomationQueriesDescribeStatePlayerAndRuntime) {
    Frames(1);
    auto state = *engine->GetAutomation().Execute("get state");
    EXPECT_EQ(state["current"], "Init");
    EXPECT_EQ(state["previous"], "None");
    auto player = *engine->GetAutomation().Execute("get player");
    EXPECT_EQ(player["player"].begin().key(), "IsGameLaunchedBefore");
    EXPECT_EQ(player["player"]["Currency"], Data().PlayerData->Currency);
    auto runtime = *engine->GetAutomation().Execute("get runtime");
    EXPECT_EQ(runtime["runtime"]["CurrentGameStateType"], "Init");
}

// Counts the change events a later system of the same run sees.
class ChangeProbe : public engine::ecs::IRunSystem {
public:
    static inline int Seen = 0;
    void Run() override {
        for (engine::ecs::Entity e : _events) {
            (void)e;
            ++Seen;
        }
    }

private:
    engine::ecs::Filter<engine::ecs::Inc<GameStateChangedEvent>> _events;
};

struct StateCase {
    const char* Name;
    std::vector<GameStateType> Requests;
    GameStateType Current, Previous;
};

class SetGameState : public ::testing::TestWithParam<StateCase> {};

TEST_P(SetGameState, AppliesRequestsInOrderAndAnnouncesEachForOneRun) {
    const StateCase& c = GetParam();
    SharedData data;
    data.RuntimeData = std::make_unique<RuntimeData>();
    data.RuntimeData->CurrentGameStateType = GameStateType::Level;
    engine::ecs::World world;
    engine::ecs::Systems group(world, "test");
    group.Add<SetGameStateSystem>();
    group.Add<ChangeProbe>();
    group.OneFrame<GameStateChangedEvent>();
    group.Inject(data);
    group.Init();
    for (GameStateType t : c.Requests) {
        world.NewEntity().Get<SetGameStateRequest>().NewGameStateType = t;
    }
    ChangeProbe::Seen = 0;
    group.Run();
    EXPECT_EQ(data.RuntimeData->CurrentGameStateType, c.Current);
    EXPECT_EQ(data.RuntimeData->PreviousGameStateType, c.Previous);
    EXPECT_EQ(ChangeProbe::Seen, static_cast<int>(c.Requests.size()));
    EXPECT_EQ(world.Count<GameStateChangedEvent>(), 0u);
    EXPECT_EQ(world.EntityCount(), 0u);  // request entities end with their request, events with the run
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetGameState,
    ::testing::Values(StateCase{"None", {}, GameStateType::Level, GameStateType::None},
                      StateCase{"One", {GameStateType::Pause}, GameStateType::Pause, GameStateType::Level},
                      StateCase{
                          "SameState", {GameStateType::Level}, GameStateType::Level, GameStateType::Level},
                      StateCase{"TwoLastWins",
                                {GameStateType::Pause, GameStateType::MainMenu},
                                GameStateType::MainMenu,
                                GameStateType::Pause}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game
