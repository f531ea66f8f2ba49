#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/ui/Ui.h"
#include "game/progression/CalculateCurrencySystem.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/progression/UserInterfaceCurrencySystem.h"
#include "game/ui/GameplayTestScene.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {
namespace {

/// Between the two money systems, as a system that reacts to money changes sits: notes every event it sees.
class MoneyEventsProbe : public engine::ecs::IRunSystem {
public:
    void Run() override {
        for (engine::ecs::Entity e : _earned) {
            Seen->push_back({"earn", e.Get<EarnCurrencyEvent>().Value});
        }
        for (engine::ecs::Entity e : _spent) {
            Seen->push_back({"spend", e.Get<SpendCurrncyEvent>().Value});
        }
    }
    std::vector<std::pair<std::string, double>>* Seen = nullptr;

private:
    engine::ecs::Filter<engine::ecs::Inc<EarnCurrencyEvent>> _earned;
    engine::ecs::Filter<engine::ecs::Inc<SpendCurrncyEvent>> _spent;
};

using Seen = std::vector<std::pair<std::string, double>>;

// The two money systems at the end of a group, as the update group has them, over the game screen and the
// main menu made from their templates.
class CurrencyTest : public testing::GameplayTestScene {
protected:
    CurrencyTest() {
        ui = &engine->GetScene().CreateObject("GameUI").AddComponent<GameUI>();
        ui->GameScreen = engine::Ref<GameScreen>(&MakeScreen<GameScreen>("game"));
        ui->MainMenuScreen = engine::Ref<MainMenuScreen>(&MakeScreen<MainMenuScreen>("main_menu"));
        ui->MainMenuScreen->SetShowState(true);
        player.Currency = 30;
        systems.Add<CalculateCurrencySystem>();
        systems.Add<MoneyEventsProbe>().Seen = &seen;
        systems.Add<UserInterfaceCurrencySystem>();
        systems.OneFrame<EarnCurrencyEvent>().OneFrame<SpendCurrncyEvent>();
        systems.Inject(*hub).Inject(*ui);
        systems.Init();
    }
    ~CurrencyTest() override { systems.Destroy(); }

    /// One run of the group, then the frame's tweens; `settle` lets the count-ups finish.
    void Run(bool settle = true) {
        systems.Run();
        Frames(settle ? 30 : 1);
    }
    void Add(double value) { world.NewEntity().Add<AddCurrencyRequest>().Value = value; }
    void Subtract(double value) { world.NewEntity().Add<SubtractCurrencyRequest>().Value = value; }
    std::vector<std::string> Labels() {
        return {ui->GameScreen->moneyText->GetText(), ui->MainMenuScreen->moneyText->GetText()};
    }
    std::vector<std::string> BothShow(double amount) {
        return {MoneyText::Format(amount), MoneyText::Format(amount)};
    }

    GameUI* ui = nullptr;
    engine::ecs::World world;
    engine::ecs::Systems systems{world, "money"};
    Seen seen;
};

TEST_F(CurrencyTest, InitialisationWritesTheBalanceIntoBothLabels) {
    Frames(30);
    EXPECT_EQ(Labels(), BothShow(30));
}

TEST_F(CurrencyTest, TwoPaymentsInOneFrameAddUpWithAnEventEach) {
    Frames(30);
    Add(50);
    Add(25);
    Run(false);
    EXPECT_EQ(player.Currency, 105);
    EXPECT_EQ(seen, (Seen{{"earn", 50}, {"earn", 25}}));
    // The labels count toward the new balance and reach it.
    const double shown = MoneyText::Parse(ui->MainMenuScreen->moneyText->GetText());
    EXPECT_GT(shown, 30);
    EXPECT_LT(shown, 105);
    Frames(30);
    EXPECT_EQ(Labels(), BothShow(105));
    // Requests and events are gone after the run: only the group's one-frame rule and the system remove them.
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(CurrencyTest, TakingMoreThanTheBalanceLeavesZeroAndReportsWhatWasAsked) {
    Frames(30);
    Subtract(100);
    Run();
    EXPECT_EQ(player.Currency, 0);
    EXPECT_EQ(seen, (Seen{{"spend", 100}}));
    EXPECT_EQ(Labels(), BothShow(0));
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST_F(CurrencyTest, ThePaymentsOfAFrameComeBeforeItsSpending) {
    // Spending first would floor 30 - 120 at 0 and leave 100.
    Subtract(120);
    Add(100);
    Run();
    EXPECT_EQ(player.Currency, 10);
    EXPECT_EQ(seen, (Seen{{"earn", 100}, {"spend", 120}}));
    EXPECT_EQ(Labels(), BothShow(10));
}

TEST_F(CurrencyTest, SpendingExactlyTheBalanceLeavesZero) {
    Subtract(30);
    Run();
    EXPECT_EQ(player.Currency, 0);
    EXPECT_EQ(seen, (Seen{{"spend", 30}}));
}

TEST_F(CurrencyTest, LabelsChangeOnlyWithAMoneyEvent) {
    Frames(30);
    // Money changed behind the systems' back shows only with the next event.
    player.Currency = 500;
    Run();
    EXPECT_EQ(Labels(), BothShow(30));
    Add(0);
    Run();
    EXPECT_EQ(Labels(), BothShow(500));
}

}  // namespace
}  // namespace game
