#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/ui/GameplayTestScene.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/ItemPanel.h"
#include "game/ui/gameplay/MoneyText.h"

namespace game {
namespace {

using testing::GameplayTestScene;

TEST(GameplayMoneyText, FormatAndParse) {
    struct Case {
        double Amount;
        const char* Text;
    };
    // Halves round away from zero, 12.5 to 13 and -2.5 to -3, while 12.49 goes down to 12. A small
    // negative such as -0.4 gives "0" without a minus sign, and large amounts get no separators.
    for (const Case& c : {Case{0, "0"}, Case{12.5, "13"}, Case{12.49, "12"}, Case{-0.4, "0"},
                          Case{-2.5, "-3"}, Case{1234567, "1234567"}}) {
        EXPECT_EQ(MoneyText::Format(c.Amount), c.Text) << c.Amount;
    }
    struct Parsed {
        const char* Text;
        double Value;
    };
    // Commas and surrounding spaces are ignored. Text that is not a number as a whole counts as 0:
    // "12 coins" does not give 12, a lone "+" has no digits, and 1e400 is beyond the range of a
    // double.
    for (const Parsed& p :
         {Parsed{"120", 120}, Parsed{"1,250", 1250}, Parsed{" 7 ", 7}, Parsed{"12.5", 12.5}, Parsed{"", 0},
          Parsed{"coins", 0}, Parsed{"12 coins", 0}, Parsed{"-5", -5}, Parsed{"+", 0}, Parsed{"1e400", 0}}) {
        EXPECT_DOUBLE_EQ(MoneyText::Parse(p.Text), p.Value) << p.Text;
    }
}

class GameplayScreenTest : public GameplayTestScene {
protected:
    // The member is a reference, so it has to be bound here. The base fixture is already built at
    // this point and can make the screen.
    GameplayScreenTest() : screen(MakeScreen<GameScreen>("game")) { screen.SetShowState(true); }

    std::string Money() const { return screen.moneyText->GetText(); }

    GameScreen& screen;
};

TEST_F(GameplayScreenTest, MoneyCountsUpFromTheShownNumber) {
    screen.moneyText->SetText("100");
    screen.UpdateMoneyText(200);
    // The call only starts the count; the label keeps its old text until a frame runs.
    EXPECT_EQ(Money(), "100");
    Frames(1);
    const double first = MoneyText::Parse(Money());
    // Strictly between the two amounts: the count has begun at the shown 100 and has not jumped to
    // its target.
    EXPECT_GT(first, 100);
    EXPECT_LT(first, 200);
    Seconds(0.35);
    EXPECT_EQ(Money(), "200");
}

TEST_F(GameplayScreenTest, MoneyChangeDuringACountUpStartsFromTheLabelNow) {
    screen.moneyText->SetText("0");
    screen.UpdateMoneyText(1000);
    Frames(6);
    const double shown = MoneyText::Parse(Money());
    // Both limits are preconditions. If the count had not begun or were already over, the second
    // change would not interrupt anything.
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 1000);
    // Going down to 10 from where the first count-up was: every later value lies between the two.
    screen.UpdateMoneyText(10);
    Frames(1);
    const double next = MoneyText::Parse(Money());
    // If the first count still ran, it would push the label above this value; starting again from
    // 0 could put it below 10.
    EXPECT_LE(next, shown);
    EXPECT_GE(next, 10);
    Seconds(0.5);
    EXPECT_EQ(Money(), "10");
}

TEST_F(GameplayScreenTest, MoneyLabelThatIsNotANumberCountsFromZero) {
    // Text that does not parse counts as 0, so the label runs from 0 to 50.
    screen.moneyText->SetText("lots");
    screen.UpdateMoneyText(50);
    Frames(1);
    const double first = MoneyText::Parse(Money());
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 50);
    Seconds(0.35);
    EXPECT_EQ(Money(), "50");
}

TEST_F(GameplayScreenTest, MoneyPulseGoesBackToTheLabelsSize) {
    engine::Transform& label = screen.moneyText->GetTransform();
    screen.UpdateMoneyText(10);
    Frames(3);
    // Makes sure a pulse is under way, otherwise the reset below would prove nothing.
    EXPECT_NE(label.LocalScale(), glm::vec3(1.0f));
    // A second change puts the running pulse back before the next one starts from there.
    screen.UpdateMoneyText(20);
    EXPECT_EQ(label.LocalScale(), glm::vec3(1.0f));
    Seconds(0.3);
    // Had the second pulse taken a half-grown size as its base, the label would settle away from
    // 1.
    EXPECT_EQ(label.LocalScale(), glm::vec3(1.0f));
}

TEST_F(GameplayScreenTest, TimerTextAndBar) {
    // The text is shown as given, an empty one included, and the progress value becomes the fill
    // amount unchanged.
    screen.UpdateTimerText("01:30");
    screen.UpdateLevelProgressBar(0.25f);
    EXPECT_EQ(screen.timerText->GetText(), "01:30");
    EXPECT_FLOAT_EQ(screen.timerProgressBarImage->FillAmount, 0.25f);
    screen.UpdateTimerText("");
    EXPECT_EQ(screen.timerText->GetText(), "");
}

TEST_F(GameplayScreenTest, ItemPanelsForALevel) {
    // The loop below indexes four panels, so the count is asserted first.
    ASSERT_EQ(screen.itemPanels.size(), 4u);
    screen.InitLevelObjects({Need(0, 3), Need(1, 1), Need(2, 2)});
    // A later level with fewer items hides the panels it does not need and drops the old items.
    screen.InitLevelObjects({Need(2, 5), Need(0, 2)});
    // Panels are filled in the order of the list, not by item index: the second level names item 2
    // first, so panel 0 shows the coin with 5 and panel 1 the bone with 2.
    struct Expect {
        bool Active;
        const char* Sprite;
        const char* Amount;
    };
    const Expect expected[] = {{true, "sprites/items/coin", "5"},
                               {true, "sprites/items/bone", "2"},
                               {false, nullptr, nullptr},
                               {false, nullptr, nullptr}};
    for (size_t i = 0; i < 4; ++i) {
        ItemPanel& panel = *screen.itemPanels[i];
        EXPECT_EQ(panel.panelGo->ActiveSelf(), expected[i].Active) << i;
        if (expected[i].Active) {
            EXPECT_EQ(panel.itemImage->Sprite, expected[i].Sprite) << i;
            EXPECT_EQ(panel.amountText->GetText(), expected[i].Amount) << i;
            // The panels are reused from level to level, so the done mark must be off after each
            // set-up.
            EXPECT_FALSE(panel.doneImage->ActiveSelf()) << i;
        }
    }
    EXPECT_EQ(screen.PanelOf(*items[2]), screen.itemPanels[0].Get());
    EXPECT_EQ(screen.PanelOf(*items[0]), screen.itemPanels[1].Get());
    // Item 1 belonged to the first level only. Its old panel must no longer be found, or a find
    // would change a panel that now shows something else.
    EXPECT_EQ(screen.PanelOf(*items[1]), nullptr);
}

TEST_F(GameplayScreenTest, ObjectFoundShowsTheDoneMarkAtZeroAndBelow) {
    screen.InitLevelObjects({Need(0, 3), Need(1, 2)});
    ItemPanel& bones = *screen.itemPanels[0];
    struct Case {
        int Amount;
        bool Done;
    };
    // The last case goes from -1 back up to 4, which shows that the mark comes off again and the
    // number returns.
    for (const Case& c : {Case{2, false}, Case{1, false}, Case{0, true}, Case{-1, true}, Case{4, false}}) {
        screen.ObjectFound(*items[0], c.Amount);
        EXPECT_EQ(bones.doneImage->ActiveSelf(), c.Done) << c.Amount;
        EXPECT_EQ(bones.amountText->GetObject().ActiveSelf(), !c.Done) << c.Amount;
        // The text is written even while the done mark hides it, so -1 reads "-1" underneath.
        EXPECT_EQ(bones.amountText->GetText(), std::to_string(c.Amount));
    }
    // The other panel is untouched.
    EXPECT_EQ(screen.itemPanels[1]->amountText->GetText(), "2");
}

TEST_F(GameplayScreenTest, ItemPanelPopsAndSettlesAtItsOwnSize) {
    screen.InitLevelObjects({Need(0, 3)});
    // Waiting here lets any movement from the set-up end, so that the change of size seen below
    // comes from the find.
    Seconds(0.3);
    ItemPanel& panel = *screen.itemPanels[0];
    screen.ObjectFound(*items[0], 2);
    Frames(2);
    EXPECT_NE(panel.panelGo->GetTransform().LocalScale(), glm::vec3(1.0f));
    // Two finds in a row: the second pop starts from the panel's own size, not from a half-popped one.
    screen.ObjectFound(*items[0], 1);
    // Checked before another frame runs: the new find has put both the panel and its image back to
    // size 1 at once.
    EXPECT_EQ(panel.panelGo->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(panel.itemImage->GetTransform().LocalScale(), glm::vec3(1.0f));
    Seconds(0.3);
    EXPECT_EQ(panel.panelGo->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(GameplayScreenTest, FlyingIconTargetIsThePanelsImage) {
    screen.InitLevelObjects({Need(0, 1), Need(1, 1)});
    Frames(1);
    const glm::vec3 first = screen.GetItemPanelImageWorldPosition(*items[0]);
    const glm::vec3 second = screen.GetItemPanelImageWorldPosition(*items[1]);
    EXPECT_EQ(first, screen.itemPanels[0]->itemImage->GetTransform().Position());
    // Panels run from left to right, so the second item lies further right than the first.
    EXPECT_GT(second.x, first.x);
    // Top of the screen, well inside it.
    const glm::vec2 window = engine->GetInput().WindowSize();
    // With y growing upwards, the target lies in the top 30 percent: in a window 1000 high,
    // between 700 and 1000.
    EXPECT_GT(first.y, window.y * 0.7f);
    EXPECT_LT(first.y, window.y);
}

// Gives the player a mixed stock, so that the four buttons cover several left, one left, locked
// and none left.
class GameplayBoosterTest : public GameplayScreenTest {
protected:
    GameplayBoosterTest() {
        player.Boosters.Set(BoosterType::BigShovel, 3);
        player.Boosters.Set(BoosterType::Dynamite, 1);
        player.OpenBoosters.Set(BoosterType::Scanner, 0);
        screen.InitBoosterButtons(boosterRefs);
        // Stands in for the screen system: one from the stock, then every button refreshes.
        screen.UseBooster.Add([this](BoosterData& data) {
            ++used;
            // The stock has to change before UpdateBoosters runs, because the refresh reads the
            // amounts from the player data.
            player.Boosters[data.BoosterType] -= 1;
            screen.UpdateBoosters();
        });
        screen.Reloaded.Add([this](BoosterData&) { ++reloaded; });
    }
    BoosterButton& Button(int i) { return *screen.boosterButtons[i]; }
    // Taps go through the ActionButton, so the screen's own subscription is part of each booster
    // test.
    void Tap(int i) { Button(i).boosterButton->SimulateClick(); }

    int used = 0;
    int reloaded = 0;
};

TEST_F(GameplayBoosterTest, ButtonsShowTheirBoosters) {
    struct Expect {
        const char* Name;
        const char* Amount;
        bool Cover;
        bool Locked;
    };
    // Cover and lock are independent: the cover marks an amount of 0, the lock a booster that is
    // not open. Speed Up has none left but is open, so it is covered without a lock.
    const Expect expected[] = {{"Big Shovel", "3", false, false},
                               {"Dynamite", "1", false, false},
                               {"Scanner", "0", true, true},
                               {"Speed Up", "0", true, false}};
    for (int i = 0; i < 4; ++i) {
        BoosterButton& b = Button(i);
        EXPECT_EQ(b.Data(), &Booster(i));
        EXPECT_EQ(b.boosterNameText->GetText(), expected[i].Name) << i;
        EXPECT_EQ(b.amountText->GetText(), expected[i].Amount) << i;
        EXPECT_EQ(b.boosterImage->Sprite, Booster(i).Sprite) << i;
        EXPECT_EQ(b.cover->ActiveSelf(), expected[i].Cover) << i;
        EXPECT_EQ(b.lockImage->ActiveSelf(), expected[i].Locked) << i;
        // A locked button also switches off its background and the panel that open boosters show.
        EXPECT_EQ(b.backgroundImage->Enabled(), !expected[i].Locked) << i;
        EXPECT_EQ(b.unlockPanel->ActiveSelf(), !expected[i].Locked) << i;
        EXPECT_FALSE(b.activatedBorder->ActiveSelf()) << i;
    }
}

TEST_F(GameplayBoosterTest, TapWithMoreThanOneLeftKeepsTheButtonUsable) {
    Tap(0);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(Button(0).amountText->GetText(), "2");
    EXPECT_FALSE(Button(0).cover->ActiveSelf());
    EXPECT_TRUE(Button(0).activatedBorder->ActiveSelf());
    // The border starts full and empties over the working time of 10 s.
    EXPECT_FLOAT_EQ(Button(0).activatedBorderImage->FillAmount, 1.0f);
    // Half the working time: the fill eases out, so three quarters of it are gone.
    Seconds(5);
    // With the ease-out, the part left is the square of the remaining share of time: at 5 of 10 s,
    // (1 - 0.5)^2 = 0.25.
    EXPECT_NEAR(Button(0).activatedBorderImage->FillAmount, 0.25f, 0.02f);
    EXPECT_EQ(reloaded, 0);
    // 10.1 s have passed in all, just over the working time, so the border goes and Reloaded is
    // raised once.
    Seconds(5.1);
    EXPECT_FALSE(Button(0).activatedBorder->ActiveSelf());
    EXPECT_EQ(reloaded, 1);
}

TEST_F(GameplayBoosterTest, TapOnTheLastOneLeavesTheCover) {
    Tap(1);
    EXPECT_EQ(used, 1);
    EXPECT_EQ(Button(1).amountText->GetText(), "0");
    EXPECT_TRUE(Button(1).cover->ActiveSelf());
    // A booster without working time is reloaded on the next frames, and stays covered.
    Frames(2);
    EXPECT_EQ(reloaded, 1);
    EXPECT_TRUE(Button(1).cover->ActiveSelf());
    EXPECT_FALSE(Button(1).activatedBorder->ActiveSelf());
}

TEST_F(GameplayBoosterTest, TapWithNoneLeftDoesNothing) {
    Tap(3);
    Frames(2);
    // With an amount of 0 the tap is dropped before UseBooster is raised, so the stock cannot go
    // below zero.
    EXPECT_EQ(used, 0);
    EXPECT_EQ(reloaded, 0);
    EXPECT_FALSE(Button(3).activatedBorder->ActiveSelf());
}

TEST_F(GameplayBoosterTest, TwoTapsInOneWorkingTimeRunTwoPeriods) {
    Tap(0);
    Seconds(4);
    Tap(0);
    // A tap during a running period still uses one up: 3 goes to 1 after two taps.
    EXPECT_EQ(used, 2);
    // The second tap fills the border again, although the first period goes on.
    EXPECT_FLOAT_EQ(Button(0).activatedBorderImage->FillAmount, 1.0f);
    // The first period ends at 10 s: the border goes, Reloaded comes, while the second fill still runs.
    Seconds(6.1);
    EXPECT_EQ(reloaded, 1);
    EXPECT_FALSE(Button(0).activatedBorder->ActiveSelf());
    // 6 s into the second fill of 10 s, eased out: (1 - 0.6)^2 of it left.
    const float fill = Button(0).activatedBorderImage->FillAmount;
    EXPECT_NEAR(fill, 0.16f, 0.02f);
    Seconds(1);
    EXPECT_LT(Button(0).activatedBorderImage->FillAmount, fill);
    Seconds(3.1);
    // The second period began at 4 s and ends at 14 s; 14.2 s have passed here. The two periods do
    // not merge, so each raises its own Reloaded.
    EXPECT_EQ(reloaded, 2);
    EXPECT_FLOAT_EQ(Button(0).activatedBorderImage->FillAmount, 0.0f);
}

TEST_F(GameplayBoosterTest, NewLevelEndsEveryWorkingPeriodAndKeepsOneSubscription) {
    Tap(0);
    Seconds(1);
    // A second set-up with a period still running is what happens when the next level begins
    // early.
    screen.InitBoosterButtons(boosterRefs);
    EXPECT_FALSE(Button(0).activatedBorder->ActiveSelf());
    Seconds(10);
    // 11 s have passed since the tap, so a surviving period would have ended and been counted by
    // now.
    EXPECT_EQ(reloaded, 0);
    // The screen and the button are subscribed once each after two set-ups.
    Tap(0);
    // One use before the second set-up and one after. A doubled subscription would make this 3 and
    // take the stock from 2 to 0 instead of 1.
    EXPECT_EQ(used, 2);
    EXPECT_EQ(player.Boosters.At(BoosterType::BigShovel), 1);
}

TEST_F(GameplayBoosterTest, PausedGameHoldsTheWorkingTime) {
    Tap(0);
    engine->Time().SetTimeScale(0);
    // Twice the working time passes with the game paused, so a period measured in unscaled time
    // would be over.
    Seconds(20);
    EXPECT_TRUE(Button(0).activatedBorder->ActiveSelf());
    EXPECT_EQ(reloaded, 0);
    engine->Time().SetTimeScale(1);
    // The pause followed the tap directly, so nearly the whole 10 s are still to run once time
    // moves again.
    Seconds(10.1);
    EXPECT_EQ(reloaded, 1);
}

TEST_F(GameplayScreenTest, PauseButtonRaisesPauseButtonClick) {
    int clicks = 0;
    screen.PauseButtonClick.Add([&] { ++clicks; });
    // The click on the button inside the screen has to come out as the screen's own event, once.
    screen.pauseButton->SimulateClick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game
