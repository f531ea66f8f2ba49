/*
 * Runs the mission chain in a booted game, from saved progress to what the player sees and is
 * paid. Most tests write the mission index and the task counters into PlayerData, then open the
 * mission screen or create TaskEvent entities, run frames, and read back the widgets, the save and
 * the runtime data. Progress is set before the screen opens, because a later direct write to the
 * save needs UpdateView to be shown. A claim does most of its work inside the click, but the money
 * arrives as a request that the next frame pays out. Two plain tests need no game: one builds a
 * TaskPanel by hand, the other checks which task an upgrade reward reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/menu/MissionPanel.h"
#include "game/ui/menu/MissionScreen.h"
#include "game/ui/menu/MissionScreenSystem.h"
#include "game/ui/menu/TaskPanel.h"

namespace game {
namespace {

// The shipped chain: 1 level (150), 3 levels and 100 idle coins (300), 5 levels (names its upgrade, 500),
// 8 levels and 500 idle coins (800), 12 levels (1200).
class MissionsInGame : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(1);
    }
    PlayerData& Player() { return *Data().PlayerData; }
    MissionScreen& Screen() { return *Entry().ui->MissionScreen; }
    // A card that was never made throws from at() here, so the test fails at the lookup instead of
    // reading past the list.
    MissionPanel& Card(size_t m) { return *Screen().missionPanels.at(m); }
    TaskPanel& Task(size_t t) { return *Screen().taskPanels.at(t); }
    void Open() {
        Screen().SetShowState(true);
        Frames(1);
    }
    // Each call makes its own entity, so several events can wait in the same frame and all of them
    // count. A level event left at value 0 counts as one, while a value above 0 is added as it is:
    // two plain CompleteLevel events give 2, one with value 5 gives 5. Nothing is counted until a
    // frame runs.
    void Count(TaskType type, int value = 0) {
        TaskEvent& e = World().NewEntity().Add<TaskEvent>();
        e.TaskType = type;
        e.Value = value;
    }
    // Whether a claim is possible is read from the engine's Button, which sits on the same object
    // as the ActionButton that the tests click.
    bool ClaimEnabled() {
        return Screen().getRewardButton->GetObject().GetComponent<engine::ui::Button>()->IsInteractable();
    }
};

// Index 1 splits the five cards into one done (0), one current (1) and three later ones (2 to 4).
// Titles count from one while indexes count from zero, and a mission that names its upgrade shows
// that name in place of the coins.
TEST_F(MissionsInGame, CardsNameTheirMissionPaysAndColourDoneCurrentAndLater) {
    Player().MissionIdx = 1;
    Player().Missions[0].IsRewardTaken = true;
    Open();
    const std::vector<std::string> titles = {"Mission 1", "Mission 2", "Mission 3", "Mission 4", "Mission 5"};
    const std::vector<std::string> rewards = {"150", "300", "Keen Eye", "800", "1200"};
    ASSERT_EQ(Screen().missionPanels.size(), 5u);
    for (size_t m = 0; m < 5; ++m) {
        MissionPanel& card = Card(m);
        EXPECT_EQ(card.missionText->GetText(), titles[m]);
        EXPECT_EQ(card.rewardText->GetText(), rewards[m]);
        EXPECT_EQ(card.rewardImage->Sprite, "sprites/icons/coin");
        EXPECT_EQ(card.checkImageGo->ActiveSelf(), m == 0) << m;
        EXPECT_TRUE(card.view->ActiveSelf());
    }
    EXPECT_EQ(Card(0).progressBarFillImage->Color, Card(0).doneMissionColor);
    EXPECT_EQ(Card(1).progressBarFillImage->Color, Card(1).currentMissionColor);
    EXPECT_EQ(Card(2).progressBarFillImage->Color, Card(2).disabledMissionColor);
    EXPECT_EQ(Card(4).progressBarFillImage->Color, Card(4).disabledMissionColor);
    // If two of the three colours were equal, the checks above could not tell the states apart.
    EXPECT_NE(Card(0).doneMissionColor, Card(0).currentMissionColor);
    EXPECT_NE(Card(0).currentMissionColor, Card(0).disabledMissionColor);
    // Compares the pointers: the runtime data must refer to the very mission object in the static
    // data, not to an equal one.
    EXPECT_EQ(Runtime().CurrentMissionData.Get(), Data().StaticData->Missions[1].Get());
}

// Mission index 1 asks for 3 levels and 100 idle coins. With 3 and 40 saved, the first task is
// done and swaps its numbers for the check mark, while the second shows 40/100 and a bar filled to
// 40 / 100 = 0.4.
TEST_F(MissionsInGame, OneOfTwoTasksDoneShowsOneCheckOneCountAndNoClaim) {
    Player().MissionIdx = 1;
    Player().Tasks[TaskType::CompleteLevel].CurrentValue = 3;
    Player().Tasks[TaskType::GetMoneyFromIdle].CurrentValue = 40;
    Open();
    EXPECT_TRUE(Task(0).GetObject().ActiveSelf());
    EXPECT_TRUE(Task(1).GetObject().ActiveSelf());
    EXPECT_FALSE(Task(2).GetObject().ActiveSelf()) << "no third task";
    EXPECT_EQ(Task(0).taskDescriptionText->GetText(), "Complete 3 levels");
    EXPECT_TRUE(Task(0).checkImageGo->ActiveSelf());
    EXPECT_FALSE(Task(0).currentAndGoalValueText->GetObject().ActiveSelf());
    EXPECT_FALSE(Task(1).checkImageGo->ActiveSelf());
    EXPECT_TRUE(Task(1).currentAndGoalValueText->GetObject().ActiveSelf());
    EXPECT_EQ(Task(1).currentAndGoalValueText->GetText(), "40/100");
    EXPECT_FLOAT_EQ(Task(1).progressBarFillImage->FillAmount, 0.4f);
    EXPECT_EQ(Task(0).taskIcon->Sprite, "sprites/tasks/complete_level");
    EXPECT_EQ(Task(1).taskIcon->Sprite, "sprites/tasks/idle_money");
    EXPECT_FALSE(ClaimEnabled());
    // This goes straight into the save with no TaskEvent, so the open screen has to be told to
    // read it again. Both tasks are then at their goals, 3 of 3 and 100 of 100, and the claim
    // opens.
    Player().Tasks[TaskType::GetMoneyFromIdle].CurrentValue = 100;
    Screen().UpdateView();
    EXPECT_TRUE(ClaimEnabled());
}

TEST(TaskPanelView, UpgradeTasksShowBothNumbersOneHigher) {
    struct Case {
        int Current, Goal;
        bool IsCarUpgrade;
        const char* Text;
        bool Done;
    };
    // The shift by one touches the text alone; done is decided on the raw numbers. So 0 of 1 reads
    // "1/2" for a car upgrade and "0/1" otherwise, and 5 of 2 reads "6/3", since a value past the
    // goal is not cut down to it.
    const Case cases[] = {{0, 1, true, "1/2", false},
                          {0, 1, false, "0/1", false},
                          {2, 2, false, "2/2", true},
                          {5, 2, true, "6/3", true}};
    for (const Case& c : cases) {
        // A new scene for each case keeps the texts and check marks of the one before out of the
        // result.
        engine::Scene scene;
        engine::SceneObject& root = scene.CreateObject("Task");
        TaskPanel& panel = root.AddComponent<TaskPanel>();
        panel.taskDescriptionText =
            &scene.CreateObject("Description", &root).AddComponent<engine::ui::Label>();
        panel.currentAndGoalValueText = &scene.CreateObject("Value", &root).AddComponent<engine::ui::Label>();
        panel.checkImageGo = &scene.CreateObject("Check", &root);
        panel.progressBarFillImage = &scene.CreateObject("Fill", &root).AddComponent<engine::ui::Image>();
        panel.taskIcon = &scene.CreateObject("Icon", &root).AddComponent<engine::ui::Image>();
        panel.UpdateView("Upgrade", c.Current, c.Goal, "sprites/x", c.IsCarUpgrade);
        // The text is written even when the task is done and its label is hidden, which is why it
        // can be compared in all four cases.
        EXPECT_EQ(panel.currentAndGoalValueText->GetText(), c.Text);
        EXPECT_EQ(panel.checkImageGo->ActiveSelf(), c.Done) << c.Text;
        EXPECT_EQ(panel.currentAndGoalValueText->GetObject().ActiveSelf(), !c.Done) << c.Text;
    }
}

TEST_F(MissionsInGame, ClaimPaysTheMoneyRaisesTheUpgradeAndMovesOn) {
    Player().Tasks[TaskType::CompleteLevel].CurrentValue = 1;
    const double money = Player().Currency;
    Open();
    ASSERT_TRUE(ClaimEnabled());
    Screen().getRewardButton->SimulateClick();
    // No frame has run since the click, so the request is still waiting and the money is not yet
    // in the save. The checks from here to the next Frames call cover what the click itself must
    // have changed.
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 1u);
    EXPECT_EQ(World().Count<TaskEvent>(), 0u) << "Speed has no task to report";
    EXPECT_EQ(Player().UpgradesLevel.At(UpgradeType::Speed), 1);
    EXPECT_TRUE(Player().Missions[0].IsRewardTaken);
    EXPECT_EQ(Player().MissionIdx, 1);
    EXPECT_EQ(Runtime().CurrentMissionData.Get(), Data().StaticData->Missions[1].Get());
    EXPECT_FALSE(Runtime().IsCurrentMissionCompleted);
    // The screen shows the next mission at once: its two tasks, the first card checked.
    EXPECT_EQ(Task(0).taskDescriptionText->GetText(), "Complete 3 levels");
    EXPECT_TRUE(Card(0).checkImageGo->ActiveSelf());
    EXPECT_EQ(Card(1).progressBarFillImage->Color, Card(1).currentMissionColor);
    // The level counter is not reset by a claim: it still holds 1, and the new mission wants 3.
    EXPECT_FALSE(ClaimEnabled());
    // This frame turns the request into money, so the balance can be compared only after it.
    Frames(1);
    EXPECT_DOUBLE_EQ(Player().Currency, money + 150);
}

// Queries the state one claim after the start, when the carried-over level counter stands at 1 of
// 3 and the idle coins at 0 of 100.
TEST_F(MissionsInGame, MissionsQueryTellsTheTasksTheClaimAndTheCards) {
    Player().Tasks[TaskType::CompleteLevel].CurrentValue = 1;
    Open();
    Screen().getRewardButton->SimulateClick();
    Frames(1);
    engine::Json answer = *engine->GetAutomation().Execute("get missions");
    EXPECT_EQ(answer["index"], 1);
    EXPECT_EQ(answer["claimEnabled"], false);
    ASSERT_EQ(answer["tasks"].size(), 2u);
    EXPECT_EQ(answer["tasks"][0]["type"], "CompleteLevel");
    EXPECT_EQ(answer["tasks"][0]["current"], 1);
    EXPECT_EQ(answer["tasks"][0]["goal"], 3);
    EXPECT_EQ(answer["tasks"][0]["done"], false);
    ASSERT_EQ(answer["panels"].size(), 5u);
    EXPECT_EQ(answer["panels"][0]["colour"], "done");
    EXPECT_EQ(answer["panels"][0]["check"], true);
    EXPECT_EQ(answer["panels"][1]["colour"], "current");
    EXPECT_EQ(answer["panels"][2]["reward"], "Keen Eye");
    EXPECT_EQ(answer["taskPanels"][1]["value"], "0/100");
    engine::Json upgrades = (*engine->GetAutomation().Execute("get upgrades"))["upgrades"];
    ASSERT_FALSE(upgrades.empty());
    EXPECT_EQ(upgrades[0]["type"], "Speed");
    EXPECT_EQ(upgrades[0]["level"], 1) << "the first mission's reward";
    // The stored level counts from zero and the shown one from one, so level 1 reads "Level 2".
    EXPECT_EQ(upgrades[0]["texts"]["level"], "Level 2");
}

// Index 4 is the end of the chain, so a claim has no next mission to move to. The taken flag does
// not block a second claim: two claims add 2 * 1200 = 2400 coins and raise Speed twice, and the
// button stays enabled because the counter still holds the 12 levels.
TEST_F(MissionsInGame, TheLastMissionStaysCurrentAndPaysEachClaim) {
    Player().MissionIdx = 4;
    Player().Tasks[TaskType::CompleteLevel].CurrentValue = 12;
    const double money = Player().Currency;
    Open();
    for (int claim = 0; claim < 2; ++claim) {
        Screen().getRewardButton->SimulateClick();
        Frames(1);
        EXPECT_EQ(Player().MissionIdx, 4);
        EXPECT_TRUE(Player().Missions[4].IsRewardTaken);
    }
    EXPECT_DOUBLE_EQ(Player().Currency, money + 2 * 1200);
    EXPECT_EQ(Player().UpgradesLevel.At(UpgradeType::Speed), 2);
    EXPECT_TRUE(ClaimEnabled());
}

TEST(MissionClaim, EachSkillRewardReportsItsTask) {
    struct Case {
        UpgradeType Upgrade;
        const TaskType* Task;
    };
    // The table keeps pointers so that null can stand for "no task", and these locals give them
    // something to point at. The tasks are therefore compared by value further down, not by
    // address.
    const TaskType flamethrower = TaskType::UpgradeSkillFlamethrower, nitro = TaskType::UpgradeSkillNitro,
                   armor = TaskType::UpgradeSkillAdaptiveArmor,
                   rockets = TaskType::UpgradeSkillRocketLauncher,
                   attackSpeed = TaskType::UpgradeCarAttackSpeed;
    const Case cases[] = {{UpgradeType::Flamethrower, &flamethrower},
                          {UpgradeType::Nitro, &nitro},
                          {UpgradeType::AdaptiveArmor, &armor},
                          {UpgradeType::RocketLauncher, &rockets},
                          {UpgradeType::SpeedUpMachineGun, &attackSpeed},
                          {UpgradeType::Speed, nullptr},
                          {UpgradeType::Energy, nullptr}};
    for (const Case& c : cases) {
        const TaskType* task = MissionScreenSystem::TaskOfRewardUpgrade(c.Upgrade);
        // Both sides must be null or neither, which has to hold before c.Task is dereferenced
        // below.
        ASSERT_EQ(task != nullptr, c.Task != nullptr) << static_cast<int>(c.Upgrade);
        if (task) {
            EXPECT_EQ(*task, *c.Task);
        }
    }
}

TEST_F(MissionsInGame, TaskEventsCountAndCompleteTheCurrentMission) {
    Player().MissionIdx = 1;
    Count(TaskType::CompleteLevel);
    Count(TaskType::CompleteLevel);
    Count(TaskType::GetMoneyFromIdle, 40);
    Frames(1);
    EXPECT_EQ(Player().Tasks[TaskType::CompleteLevel].CurrentValue, 2);
    EXPECT_EQ(Player().Tasks[TaskType::GetMoneyFromIdle].CurrentValue, 40);
    EXPECT_EQ(World().Count<TaskEvent>(), 0u) << "one-frame events";
    // CompletedCounter counts the tasks that have reached their goal, not the events: 2 of 3
    // levels and 40 of 100 coins leave it at 0. The third level makes it 1, and 60 more coins (40
    // + 60 = 100) make it 2, which completes the mission.
    EXPECT_EQ(Player().Missions[1].CompletedCounter, 0);
    EXPECT_FALSE(Player().Missions[1].IsCompleted);

    Count(TaskType::CompleteLevel);
    Frames(1);
    EXPECT_EQ(Player().Missions[1].CompletedCounter, 1);
    Count(TaskType::GetMoneyFromIdle, 60);
    Frames(1);
    EXPECT_EQ(Player().Missions[1].CompletedCounter, 2);
    EXPECT_TRUE(Player().Missions[1].IsCompleted);
    EXPECT_TRUE(Runtime().IsCurrentMissionCompleted);
    // Mission 0 asks for a single level and the shared counter already holds 3, yet its flag stays
    // false.
    EXPECT_FALSE(Player().Missions[0].IsCompleted) << "only the current mission is kept up to date";
    // Nothing counts without an event.
    Frames(3);
    EXPECT_EQ(Player().Tasks[TaskType::CompleteLevel].CurrentValue, 3);
}

// A save may hold fewer missions than the index expects. The task counter must still rise to 5,
// and the one-entry list must be neither indexed at 3 nor grown to fit.
TEST_F(MissionsInGame, AnIndexPastAShortSaveChainCountsButUpdatesNoMission) {
    Player().Missions.resize(1);
    Player().MissionIdx = 3;
    Count(TaskType::CompleteLevel, 5);
    Frames(1);
    EXPECT_EQ(Player().Tasks[TaskType::CompleteLevel].CurrentValue, 5);
    EXPECT_EQ(Player().Missions.size(), 1u);
}

TEST_F(MissionsInGame, TheScreenClosesByItsButtonAndByTheBackground) {
    for (const char* closer : {"Panel/CloseButton", "Background"}) {
        Screen().SetShowState(true);
        // Gives the screen time to open before the click, as the 30 frames below give it time to
        // close. The shown flag must drop at the click itself; the object is only required to be
        // inactive after those frames.
        Frames(20);
        ASSERT_TRUE(Screen().ScreenIsShow());
        Screen()
            .GetObject()
            .GetTransform()
            .Find(closer)
            ->GetObject()
            .GetComponent<ActionButton>()
            ->SimulateClick();
        EXPECT_FALSE(Screen().ScreenIsShow()) << closer;
        Frames(30);
        EXPECT_FALSE(Screen().GetObject().ActiveSelf()) << closer;
    }
}

}  // namespace
}  // namespace game
