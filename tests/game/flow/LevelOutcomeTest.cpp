#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/LevelCompleteSystem.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/results/LevelFailedScreen.h"

namespace game {
namespace {

// A level of the real game played until it runs, then completed or failed.
class LevelOutcome : public GameBootFixture {
protected:
    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }
    void PlayUntilRunning() {
        Frames(1);
        ASSERT_NE(Run("tap GameUI/MainMenuScreen/PlayButton")["ok"], false);
        for (int i = 0; i < 200 && !Runtime().IsReadyToDig; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig);
        Frames(1);  // the clock starts
    }
    /// The three bones of level 1 arrive at their counter, a frame apart; the last one in the frame the
    /// caller runs next.
    void FindEveryItem() {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                Frames(1);
            }
            ASSERT_NE(Run("arrive bone")["ok"], false);
        }
    }
    int Count(bool (*which)(engine::ecs::Entity)) {
        std::vector<engine::ecs::Entity> all;
        World().GetAliveEntities(all);
        int n = 0;
        for (engine::ecs::Entity e : all) {
            n += which(e) ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> out;
        const engine::Json answer = Run("get analytics");
        for (const auto& e : answer["events"]) {
            out.push_back(e["name"].get<std::string>() + " " + e["json"].get<std::string>());
        }
        return out;
    }
    int StarsShown() {
        int shown = 0;
        for (const auto& star : Entry().ui->LevelCompleteScreen->stars) {
            shown += star->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    GameUI& Ui() { return *Entry().ui; }
};

// With a 90-second level and steps 0.3 and 0.6 (the shipped balance), the stars go by the share of time
// left, each step strictly: 55 s left is above 0.6, 54 s is exactly 0.6, 28 s above 0.3, 27 s exactly 0.3.
TEST_F(LevelOutcome, StarsFollowTheShareOfTimeLeftWithStrictSteps) {
    ASSERT_FLOAT_EQ(Data().BalanceData->StarFirstStep, 0.3f);
    ASSERT_FLOAT_EQ(Data().BalanceData->StarSecondStep, 0.6f);
    struct Case {
        int SecondsLeft;
        int Stars;
    };
    for (const Case c : {Case{90, 3}, Case{55, 3}, Case{54, 2}, Case{28, 2}, Case{27, 1}, Case{1, 1}}) {
        Boot();
        PlayUntilRunning();
        Runtime().LevelTimer = c.SecondsLeft;
        FindEveryItem();
        Frames(1);
        EXPECT_EQ(StarsShown(), c.Stars) << c.SecondsLeft << " s left";
        EXPECT_TRUE(Ui().LevelCompleteScreen->IsScreenShow());
    }
    EXPECT_EQ(LevelCompleteSystem::StarsFor(0.6f, 0.3f, 0.6f), 2);
    EXPECT_EQ(LevelCompleteSystem::StarsFor(0.61f, 0.3f, 0.6f), 3);
}

// Completion, in the frame the last icon arrives: the goal is checked, the level completes once, the state
// becomes LevelComplete in the next frame, the clock stops, the screens swap and the event is reported.
TEST_F(LevelOutcome, CompletionStopsTheClockSwapsTheScreensAndReportsOnce) {
    PlayUntilRunning();
    Frames(120);
    const int timeLeft = Runtime().LevelTimer;
    FindEveryItem();
    Frames(1);
    engine::Json level = Run("get level");
    EXPECT_TRUE(level["completed"]);
    EXPECT_TRUE(Ui().LevelCompleteScreen->IsScreenShow());
    EXPECT_FALSE(Ui().GameScreen->IsScreenShow());
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::LevelComplete);
    Frames(240);
    EXPECT_EQ(Runtime().LevelTimer, timeLeft) << "the clock stopped";
    // Another arrival asks again; a completed level does not complete twice.
    World().NewEntity().Get<CheckLevelProgressRequest>();
    Frames(1);
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"level_complete {\"1\":\"None\"}"}));
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<LevelCompleteRequest>(); }), 0);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<CheckLevelProgressRequest>(); }), 1)
        << "a check made while the level is complete waits";
    EXPECT_EQ(Data().PlayerData->LoosesAmount, 0);
}

// Failure, when the clock runs out: the failure screen, the state GameOver at once, the failed count in the
// save, the clock stopped (one failure only) and the event reported with the levels completed + 1.
TEST_F(LevelOutcome, RunningOutOfTimeFailsTheLevelOnce) {
    // A player four levels in, who has been through the tutorial long since.
    Data().PlayerData->EventLevelIdx = 4;
    for (auto& [step, done] : Data().PlayerData->TutrorialStates) {
        done = true;
    }
    PlayUntilRunning();
    Runtime().LevelTimer = 2;
    // Ticks one and two seconds after the start; the second, at 0, asks for the failure, which the next
    // update carries out.
    Frames(120);
    EXPECT_FALSE(Run("get level")["failed"]);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<GameOverRequest>(); }), 1);
    Frames(1);
    EXPECT_TRUE(Run("get level")["failed"]);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::GameOver);
    EXPECT_TRUE(Ui().LevelFailedScreen->IsScreenShow());
    EXPECT_FALSE(Ui().GameScreen->IsScreenShow());
    EXPECT_EQ(Data().PlayerData->LoosesAmount, 1);
    EXPECT_TRUE(Data().PlayerData->IsLastlevelWasFailed);
    Frames(300);
    EXPECT_EQ(Runtime().LevelTimer, 0) << "stopped at the failure";
    EXPECT_EQ(Data().PlayerData->LoosesAmount, 1);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<GameOverRequest>(); }), 0);
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"level_failed {\"5\":\"None\"}"}));
}

// A level that is complete cannot fail, and one that failed cannot complete: each outcome waits while the
// other one's state holds, and a failure made while no level exists is dropped.
TEST_F(LevelOutcome, EachOutcomeExcludesTheOther) {
    PlayUntilRunning();
    FindEveryItem();
    Frames(2);
    ASSERT_EQ(Runtime().CurrentGameStateType, GameStateType::LevelComplete);
    World().NewEntity().Get<GameOverRequest>();
    Frames(2);
    EXPECT_FALSE(Run("get level")["failed"]);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<GameOverRequest>(); }), 1) << "it waits";

    Boot();
    PlayUntilRunning();
    Runtime().LevelTimer = 1;
    Frames(61);
    ASSERT_EQ(Runtime().CurrentGameStateType, GameStateType::GameOver);
    World().NewEntity().Get<LevelCompleteRequest>();
    Frames(2);
    EXPECT_FALSE(Ui().LevelCompleteScreen->IsScreenShow());
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<LevelCompleteRequest>(); }), 1) << "it waits";

    World().NewEntity().Get<DespawnLevelRequest>();
    Frames(1);
    World().NewEntity().Get<GameOverRequest>();
    Frames(1);
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<GameOverRequest>(); }), 0) << "dropped";
}

}  // namespace
}  // namespace game
