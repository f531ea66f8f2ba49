#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/progression/ClockGameFixture.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/IdleRewardUpgradePanel.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "support/LogCapture.h"

namespace game {
namespace {

using testing::ClockGame;
using testing::TimeServer;

// The table the tests use: level 1 pays 2 a minute up to an hour, level 2 pays 4 up to 90 minutes.
const std::vector<IdleRewardConfig> kRewards = {{1, 30, 0}, {2, 60, 250}, {4, 90, 600}, {10, 120, 1200}};

// Time away, measured from the key the last run saved to the network time of this one.
struct AwayCase {
    const char* Name;
    int64_t AwayMilliseconds;
    int Seconds;
};

class OfflineTime : public ClockGame, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(OfflineTime, IsAddedOnTheFirstTickAfterTheNetworkTime) {
    TimeServer server;
    server.AnswerTime(kServerTime);
    Boot(server.Url());
    ASSERT_TRUE(FramesUntilAnswered());
    ASSERT_TRUE(FramesUntilTicks(1));
    Player().IdleRewardSeconds = 0;
    const std::string key = Player().IdleRewardTimeKey;
    ASSERT_EQ(key, std::to_string(kServerTime + 1000));
    Quit();

    // The game is closed for a while; the server's clock has moved on meanwhile.
    server.AnswerTime(kServerTime + 1000 + GetParam().AwayMilliseconds);
    engine::testing_support::LogCapture log;
    Boot(server.Url());
    SetRewards(kRewards);
    ASSERT_EQ(Player().IdleRewardTimeKey, key);
    ASSERT_TRUE(FramesUntilAnswered());
    ASSERT_TRUE(FramesUntilTicks(1));
    EXPECT_EQ(Player().IdleRewardSeconds, GetParam().Seconds);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Info,
                  "TTT " + std::to_string(GetParam().AwayMilliseconds > 0 ? GetParam().AwayMilliseconds / 1000
                                                                          : 0)),
        1);
    // Every later tick adds a second, up to the cap.
    ASSERT_TRUE(FramesUntilTicks(3));
    EXPECT_EQ(Player().IdleRewardSeconds, std::min(GetParam().Seconds + 2, 3600));
}

INSTANTIATE_TEST_SUITE_P(Idle, OfflineTime,
                         ::testing::Values(AwayCase{"TenMinutes", 600'000, 600},
                                           AwayCase{"AboveTheCap", 10 * 3600'000, 3600},
                                           AwayCase{"KeyInTheFuture", -3600'000, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The idle reward screen over the running game, opened from the menu's button as a player opens it.
class IdleRewardScreenTest : public ClockGame {
protected:
    void SetUp() override {
        ClockGame::SetUp();
        Boot("");
        Frames(2);
        SetRewards(kRewards);
    }
    IdleRewardScreen& Screen() { return *Ui().IdleRewardScreen; }
    void Open() {
        Ui().MainMenuScreen->idleRewardButton->SimulateClick();
        Frames(1);
    }
    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label->GetText(); }
    static bool Enabled(const engine::Ref<ActionButton>& button) {
        return button->GetObject().GetComponent<engine::ui::Button>()->Interactable;
    }
    std::vector<int> TaskEventValues() {
        std::vector<engine::ecs::Entity> alive;
        Entry().World()->GetAliveEntities(alive);
        std::vector<int> values;
        for (engine::ecs::Entity e : alive) {
            if (e.Has<TaskEvent>() && e.Get<TaskEvent>().TaskType == TaskType::GetMoneyFromIdle) {
                values.push_back(e.Get<TaskEvent>().Value);
            }
        }
        return values;
    }
};

TEST_F(IdleRewardScreenTest, BeforeItsDataTheScreenShowsItsStartTexts) {
    EXPECT_EQ(Text(Screen().timeText), "Timer: 00:00:00");
    EXPECT_EQ(Text(Screen().lootedText), "Looted: <sprite=0>0.0");
}

TEST_F(IdleRewardScreenTest, OpensWithTheSavedLevelAndSeconds) {
    Player().IdleRewardLevel = 1;
    Player().IdleRewardSeconds = 90;
    Open();
    ASSERT_TRUE(Screen().ScreenIsShow());
    EXPECT_EQ(Text(Screen().timeText), "Timer: 01:30");
    EXPECT_EQ(Text(Screen().lootedText), "Looted: <sprite=0>3");
    EXPECT_EQ(Text(Screen().lootInTimeText), "2  <sprite=0> per min.");
    EXPECT_EQ(Text(Screen().upgradePriceText), "<sprite=0> 250");
    const IdleRewardUpgradePanel& current = *Screen().currentUpgradePanel;
    const IdleRewardUpgradePanel& next = *Screen().nextUpgradePanel;
    EXPECT_EQ(std::vector<std::string>(
                  {Text(current.levelText), Text(current.lootInTimeText), Text(current.maxTimeText)}),
              std::vector<std::string>({"Level 2", "2.00", "1:00:00"}));
    EXPECT_EQ(
        std::vector<std::string>({Text(next.levelText), Text(next.lootInTimeText), Text(next.maxTimeText)}),
        std::vector<std::string>({"Level 3", "4.00", "1:30:00"}));
    EXPECT_TRUE(Screen().infoPanel->ActiveSelf());
    EXPECT_FALSE(Screen().upgradePanel->ActiveSelf());
    EXPECT_TRUE(Enabled(Screen().collectButton));

    // At the top of the table the next panel has no level to show.
    Screen().SetShowState(false);
    Player().IdleRewardLevel = 3;
    Open();
    EXPECT_EQ(Text(Screen().currentUpgradePanel->levelText), "Level 4");
    EXPECT_EQ(Text(Screen().currentUpgradePanel->lootInTimeText), "10.00");
    EXPECT_EQ(Text(Screen().nextUpgradePanel->levelText), "Max level");
}

// What the counted seconds pay, and whether collect opens: it needs at least a whole coin.
TEST_F(IdleRewardScreenTest, PayoutAndTheCollectButton) {
    struct Case {
        int Level;
        int Seconds;
        const char* Looted;
        bool Collect;
    };
    const Case cases[] = {
        {3, 90, "Looted: <sprite=0>15", true},                                         // 10 a minute
        {3, 5, "Looted: <sprite=0>0", false},  {1, 29, "Looted: <sprite=0>0", false},  // 0.97 coins
        {1, 30, "Looted: <sprite=0>1", true},  {1, 0, "Looted: <sprite=0>0", false},
    };
    for (const Case& c : cases) {
        Player().IdleRewardLevel = c.Level;
        Player().IdleRewardSeconds = c.Seconds;
        Open();
        EXPECT_EQ(Text(Screen().lootedText), c.Looted) << c.Level << " " << c.Seconds;
        EXPECT_EQ(Enabled(Screen().collectButton), c.Collect) << c.Level << " " << c.Seconds;
        EXPECT_EQ(Get("idle")["collectEnabled"], c.Collect);
    }
}

// Three collects of 45 s at 2 a minute are worth 1.5 each: the carry is 0.5, then 1.0 (not above one), then
// 1.5, which pays one more coin and starts again from nothing.
TEST_F(IdleRewardScreenTest, CollectsCarryTheFractionsOfACoin) {
    Player().IdleRewardLevel = 1;
    Open();
    const int pays[] = {1, 1, 2};
    const float carries[] = {0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        Player().IdleRewardSeconds = 45;
        const double money = Player().Currency;
        Screen().collectButton->SimulateClick();
        EXPECT_EQ(TaskEventValues(), std::vector<int>{pays[i]}) << "collect " << i;
        EXPECT_EQ(Player().IdleRewardSeconds, 0);
        Frames(1);
        EXPECT_DOUBLE_EQ(Player().Currency - money, pays[i]) << "collect " << i;
        EXPECT_FLOAT_EQ(Get("idle")["carry"].get<float>(), carries[i]) << "collect " << i;
        EXPECT_EQ(TaskEventValues(), std::vector<int>{}) << "the event lasts one frame";
    }
    // The emptied timer shows at once.
    EXPECT_EQ(Text(Screen().timeText), "Timer: 00:00");
    EXPECT_FALSE(Enabled(Screen().collectButton));
}

// Upgrade opens once the money reaches the current level's price, and takes none of it.
TEST_F(IdleRewardScreenTest, UpgradeOpensAtTheExactPrice) {
    struct Case {
        double Currency;
        bool Enabled;
    };
    for (const Case& c :
         {Case{0, false}, Case{249, false}, Case{249.99, false}, Case{250, true}, Case{100000, true}}) {
        Player().IdleRewardLevel = 1;
        Player().Currency = c.Currency;
        Open();
        EXPECT_EQ(Enabled(Screen().upgradeButton), c.Enabled) << c.Currency;
        EXPECT_EQ(Get("idle")["upgradeEnabled"], c.Enabled) << c.Currency;
    }
    Player().Currency = 250;
    Open();
    Screen().upgradeButton->SimulateClick();
    Frames(1);
    EXPECT_EQ(Player().IdleRewardLevel, 2);
    EXPECT_DOUBLE_EQ(Player().Currency, 250);
    EXPECT_EQ(Text(Screen().upgradePriceText), "<sprite=0> 600");
    EXPECT_EQ(Text(Screen().currentUpgradePanel->levelText), "Level 3");
    EXPECT_FALSE(Enabled(Screen().upgradeButton)) << "the next price is 600";
}

TEST_F(IdleRewardScreenTest, UpgradeStopsAtTheLastLevel) {
    Player().IdleRewardLevel = 2;
    Player().Currency = 100000;
    Open();
    for (int i = 0; i < 3; ++i) {
        Screen().upgradeButton->SimulateClick();
    }
    EXPECT_EQ(Player().IdleRewardLevel, 3);
    EXPECT_EQ(Get("idle")["level"], 3);
    EXPECT_EQ(Text(Screen().nextUpgradePanel->levelText), "Max level");
}

TEST_F(IdleRewardScreenTest, TheViewButtonsSwapTheTwoViews) {
    Open();
    Screen().openUpgradesButton->SimulateClick();
    EXPECT_TRUE(Screen().upgradePanel->ActiveSelf());
    EXPECT_FALSE(Screen().infoPanel->ActiveSelf());
    // Reopened, the screen keeps the view it was closed on.
    Screen().SetShowState(false);
    Frames(40);
    Open();
    EXPECT_TRUE(Screen().upgradePanel->ActiveSelf());
    EXPECT_FALSE(Screen().infoPanel->ActiveSelf());
    Screen().hideUpgradesButton->SimulateClick();
    EXPECT_FALSE(Screen().upgradePanel->ActiveSelf());
    EXPECT_TRUE(Screen().infoPanel->ActiveSelf());
}

// The counter's cap follows the idle level, and an open screen follows the counter every tick.
TEST_F(ClockGame, TheCounterStopsAtTheCapAndTheOpenScreenFollowsIt) {
    TimeServer server;
    server.AnswerTime(kServerTime);
    Boot(server.Url());
    SetRewards(kRewards);
    Player().IdleRewardLevel = 1;
    ASSERT_TRUE(FramesUntilAnswered());
    ASSERT_TRUE(FramesUntilTicks(1));
    Player().IdleRewardSeconds = 3598;
    Ui().MainMenuScreen->idleRewardButton->SimulateClick();
    ASSERT_TRUE(FramesUntilTicks(2));
    EXPECT_EQ(Ui().IdleRewardScreen->timeText->GetText(), "Timer: 59:59");
    ASSERT_TRUE(FramesUntilTicks(4));
    EXPECT_EQ(Player().IdleRewardSeconds, 3600);
    EXPECT_EQ(Ui().IdleRewardScreen->timeText->GetText(), "Timer: 1:00:00");
    EXPECT_EQ(Get("idle")["cap"], 3600);
    EXPECT_EQ(Get("clock")["state"], "got");
}

}  // namespace
}  // namespace game
