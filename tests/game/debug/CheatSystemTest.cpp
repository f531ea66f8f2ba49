/*
 * Boots the real game and checks its cheats along three routes: injected key presses, console
 * options run by name, and the automation's "cheat" verb. The CheatBoot fixture supplies the steps
 * and readings, and the parameterised suites derive from it to run tables of cases. Many cheats
 * only create request entities that game systems apply in a later frame, so what a check sees
 * depends on how many frames have run since the cheat. Checks made straight after a console run
 * look at pending requests, while those made after frames look at balances, labels and finished
 * steps. Tests that compare before and after copy the player data first, because the fixture hands
 * out the live object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/input/Key.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/ui/framework/BaseScreen.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {
namespace {

using engine::Key;

// The real game, booted and past its first frames, with helpers to press cheat keys and read requests.
class CheatBoot : public GameBootFixture {
public:
    using GameBootFixture::Data;
    using GameBootFixture::engine;
    using GameBootFixture::folder;
    using GameBootFixture::Runtime;

protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(3);
    }

public:
    // Public, like the helpers below, because the ConsoleCase lambdas are not members and reach
    // them through a CheatBoot reference. The scene must hold a DebugConsole service, as the
    // pointer is dereferenced at once.
    engine::console::DebugConsole& Console() {
        return *engine->GetScene().GetService<engine::console::DebugConsole>();
    }
    PlayerData& Player() { return *Data().PlayerData; }
    StaticData& Static() { return *Data().StaticData; }

    // One frame with the keys going down, then one with them going up.
    void Press(std::vector<Key> keys) {
        // All keys go down before the frame runs, so a list of several is seen as held together.
        for (Key key : keys) {
            engine->GetInput().InjectKey(key, true);
        }
        // Without a frame here the keys would go down and up with nothing run in between. The
        // frame after the release matters too: it lets the same key count as newly pressed in the
        // next call, as when Digit1 is pressed twice.
        Frames(1);
        for (Key key : keys) {
            engine->GetInput().InjectKey(key, false);
        }
        Frames(1);
    }

    // Reads the amounts still waiting and leaves the requests in place, so it can be called
    // repeatedly. The result is empty once the requests have been handled.
    std::vector<double> MoneyRequests() {
        std::vector<double> values;
        for (engine::ecs::Entity e : World().GetFilter<engine::ecs::Inc<AddCurrencyRequest>>()) {
            values.push_back(e.Get<AddCurrencyRequest>().Value);
        }
        return values;
    }
    // The steps asked to finish and not yet handled, and those the tutorial has finished: a cheat's requests
    // are handled by the tutorial system in the frame after the cheat.
    std::vector<TutorialStep> FinishedOrAskedTutorialSteps() {
        // Merges two sources, so the answer holds whether or not the tutorial has caught up with
        // the cheat. For example, requests for steps 2 and 0 with step 0 already done gather as 2,
        // 0, 0 and come out as 0, 2.
        std::vector<TutorialStep> steps;
        for (engine::ecs::Entity e : World().GetFilter<engine::ecs::Inc<CompleteTutorialRequest>>()) {
            steps.push_back(e.Get<CompleteTutorialRequest>().TutorialStep);
        }
        for (const auto& [step, done] : Player().TutrorialStates) {
            if (done) {
                steps.push_back(step);
            }
        }
        // Sorting has to come first: unique drops only neighbouring duplicates. It also gives the
        // ascending order that EveryTutorialStep returns, so the two lists can be compared
        // directly.
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        return steps;
    }
    // Builds the steps from the size of the state table, which relies on their values running from
    // 0 without gaps.
    std::vector<TutorialStep> EveryTutorialStep() {
        std::vector<TutorialStep> steps;
        for (size_t i = 0; i < Player().TutrorialStates.Count(); ++i) {
            steps.push_back(static_cast<TutorialStep>(i));
        }
        return steps;
    }
    // Money on the account plus money asked for and not yet added.
    double MoneyIncludingRequests() {
        // A request moving from waiting to paid leaves this sum unchanged, so a test need not know
        // which of the two has happened.
        double total = Player().Currency;
        for (double v : MoneyRequests()) {
            total += v;
        }
        return total;
    }
    void ExpectEveryUpgradeAtMax() {
        // An empty table would let the loop below pass without checking anything. A failed ASSERT
        // leaves this helper only; the calling test carries on.
        ASSERT_GT(Static().AllUpgradeDataByUpgradeType.Count(), 0u);
        for (const auto& [type, upgrade] : Static().AllUpgradeDataByUpgradeType) {
            EXPECT_EQ(Player().UpgradesLevel.At(type), upgrade->MaxLevel) << upgrade.Id();
        }
    }
};

TEST_F(CheatBoot, ConsoleListsTheCheatsInRegistrationOrder) {
    // Names are compared as an ordered list, so adding, dropping or moving a cheat in the Default
    // category fails the test. Options in other categories are passed over.
    std::vector<std::string> names;
    for (const auto& option : Console().Options()) {
        if (option.Category == "Default") {
            names.push_back(option.Name);
            EXPECT_EQ(option.SortPriority, 0) << option.Name;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CheatGetMoney", "CheatGetHeroLevel", "CheatNextLevel",
                                               "CheatHideUi", "CheatResetPlayerData", "CompleteAllTutorials",
                                               "TimeScale_One", "TimeScale_Three", "TimeScale_Five",
                                               "MaxUpgrades", "ObnulenieMoney", "NextMission"}));
}

// ScalesAfterEach pairs with Presses by position, so both lists need the same length.
struct TimeKeysCase {
    const char* Name;
    float StartScale;
    std::vector<Key> Presses;
    std::vector<float> ScalesAfterEach;
};

class CheatTimeKeys : public CheatBoot, public ::testing::WithParamInterface<TimeKeysCase> {};

TEST_P(CheatTimeKeys, SetTheTimeScale) {
    // Set after the boot, so the start-up frames cannot replace the scale the case begins from.
    engine->Time().SetTimeScale(GetParam().StartScale);
    std::vector<float> scales;
    for (Key key : GetParam().Presses) {
        Press({key});
        scales.push_back(engine->Time().TimeScale());
    }
    EXPECT_EQ(scales, GetParam().ScalesAfterEach);
}

// Digit2 sets 3 and Digit3 sets 5, while Digit1 depends on the current scale: near 1 it pauses,
// otherwise it returns to 1. Pressed twice from 1 it gives 0, then 1, since 0 is not near 1. The
// last two cases fix the tolerance: 1.005 still counts as 1, and 1.02 does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheatTimeKeys,
    ::testing::Values(TimeKeysCase{"TwoThenOne", 1, {Key::Digit2, Key::Digit1}, {3, 1}},
                      TimeKeysCase{"OneTwicePausesAndResumes", 1, {Key::Digit1, Key::Digit1}, {0, 1}},
                      TimeKeysCase{"ThreeThenOne", 1, {Key::Digit3, Key::Digit1}, {5, 1}},
                      TimeKeysCase{"OneNearOnePauses", 1.005f, {Key::Digit1}, {0}},
                      TimeKeysCase{"OneJustOutsideOneResumes", 1.02f, {Key::Digit1}, {1}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The key does more than the MaxUpgrades console option, which leaves the tutorial steps alone.
// Some requests may already be handled within the two frames of Press, hence the merged list of
// steps.
TEST_F(CheatBoot, KeyJMaxesEveryUpgradeAndFinishesEveryTutorialStep) {
    Press({Key::J});
    ExpectEveryUpgradeAtMax();
    EXPECT_EQ(FinishedOrAskedTutorialSteps(), EveryTutorialStep());
}

TEST_F(CheatBoot, ProgressKeys) {
    // A copy, not a reference: Player() returns the live data, which the presses change.
    const PlayerData before = Player();
    const double money = MoneyIncludingRequests();
    // The four presses are checked together at the end, so the expected values also show that none
    // of these keys moves a counter that another has already advanced.
    Press({Key::L});
    Press({Key::I});
    Press({Key::M});
    Press({Key::T});
    EXPECT_EQ(Player().LevelIdx, before.LevelIdx + 1);
    EXPECT_EQ(Player().EventLevelIdx, before.EventLevelIdx + 1);
    EXPECT_EQ(Player().MissionIdx, before.MissionIdx + 1);
    // The lookup by at() throws past the end of the list, so the boot must leave the player before
    // the last mission.
    EXPECT_EQ(Runtime().CurrentMissionData, Static().Missions.at(static_cast<size_t>(before.MissionIdx + 1)));
    EXPECT_DOUBLE_EQ(MoneyIncludingRequests(), money + 100000);
    EXPECT_EQ(FinishedOrAskedTutorialSteps(), EveryTutorialStep());
}

TEST_F(CheatBoot, NextLevelStopsAtTheLargestCountAndTheMenuShowsIt) {
    // Adding one to the largest int would overflow, which is undefined for signed numbers, so both
    // counters must stay where they are.
    constexpr int kLargest = std::numeric_limits<int>::max();
    Player().LevelIdx = kLargest;
    Player().EventLevelIdx = kLargest;
    Press({Key::L});
    EXPECT_EQ(Player().LevelIdx, kLargest);
    EXPECT_EQ(Player().EventLevelIdx, kLargest);
    GameUI& ui = *engine->GetScene().FindObjectOfType<GameUI>();
    ui.MainMenuScreen->UpdateView();
    // The label counts levels from 1, so an index of 2147483647 is shown as 2147483648. That
    // number does not fit a 32-bit int, so the sum has to be made in a wider type.
    EXPECT_EQ(ui.MainMenuScreen->levelText->GetText(), "2147483648");
}

TEST_F(CheatBoot, AHeldKeyFiresOnceOnTheFrameItGoesDown) {
    const int level = Player().LevelIdx;
    // One injection keeps the key down until the release below. Five frames pass meanwhile, and a
    // cheat that fired on held keys would add five levels instead of one.
    engine->GetInput().InjectKey(Key::L, true);
    Frames(5);
    engine->GetInput().InjectKey(Key::L, false);
    Frames(1);
    EXPECT_EQ(Player().LevelIdx, level + 1);
}

TEST_F(CheatBoot, UTwiceSwitchesEveryScreenOnWithoutShowOrHideEvents) {
    auto* ui = engine->GetScene().FindObjectOfType<GameUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(ui->Screens().empty());
    int events = 0;
    std::vector<bool> shownBefore;
    for (const auto& screen : ui->Screens()) {
        // Subscribed before the first press, so an event from either switch would be counted.
        screen->ShowScreen.Add([&] { ++events; });
        screen->HideScreen.Add([&] { ++events; });
        // ScreenIsShow is the screen's own record and is kept apart from whether its object is
        // active. The test needs both, as the second press changes the latter and must leave the
        // former alone.
        shownBefore.push_back(screen->ScreenIsShow());
    }
    // With no hidden screen at the start, the test could not tell switching all objects on from
    // restoring the earlier picture.
    ASSERT_TRUE(std::find(shownBefore.begin(), shownBefore.end(), false) != shownBefore.end())
        << "the scene should start with hidden screens";

    Press({Key::U});
    for (const auto& screen : ui->Screens()) {
        EXPECT_FALSE(screen->GetObject().ActiveSelf()) << screen->GetObject().Name();
    }
    Press({Key::U});
    std::vector<bool> shownAfter;
    for (const auto& screen : ui->Screens()) {
        EXPECT_TRUE(screen->GetObject().ActiveSelf()) << screen->GetObject().Name();
        // Gathered in the same Screens() order as shownBefore, so the two lists compare screen by
        // screen.
        shownAfter.push_back(screen->ScreenIsShow());
    }
    EXPECT_EQ(events, 0);
    EXPECT_EQ(shownAfter, shownBefore);
}

// Console actions, each run by name between frames as the console panel does.
struct ConsoleCase {
    const char* Name;
    // Gets the running fixture and a copy of the player data taken just before the action, so
    // gains can be checked relative to whatever the boot left.
    std::function<void(CheatBoot&, const PlayerData& before)> Check;
};

class CheatConsoleActions : public CheatBoot, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(CheatConsoleActions, HaveTheirEffect) {
    // A scale of 2 is none of the values the TimeScale options set, so each of those cases has to
    // change it to pass.
    engine->Time().SetTimeScale(2);
    const PlayerData before = Player();
    std::string error;
    // No frame runs between the action and its check. Requests it made are therefore still
    // waiting, and effects on the player data must be immediate.
    ASSERT_TRUE(Console().Run(GetParam().Name, &error)) << error;
    GetParam().Check(*this, before);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CheatConsoleActions,
    ::testing::Values(
        ConsoleCase{"CheatGetMoney",
                    [](CheatBoot& b, const PlayerData& before) {
                        // Exactly one request is waiting and the balance has not moved yet: this
                        // cheat asks for money and does not write the account itself.
                        EXPECT_EQ(b.MoneyRequests(), std::vector<double>{100000});
                        EXPECT_EQ(b.Player().Currency, before.Currency);
                    }},
        ConsoleCase{"CheatGetHeroLevel",
                    [](CheatBoot& b, const PlayerData& before) {
                        EXPECT_EQ(b.Player().PlayerLevel, before.PlayerLevel + 10);
                    }},
        ConsoleCase{"CheatNextLevel",
                    [](CheatBoot& b, const PlayerData& before) {
                        EXPECT_EQ(b.Player().LevelIdx, before.LevelIdx + 1);
                        EXPECT_EQ(b.Player().EventLevelIdx, before.EventLevelIdx + 1);
                    }},
        ConsoleCase{"CompleteAllTutorials",
                    [](CheatBoot& b, const PlayerData&) {
                        EXPECT_EQ(b.FinishedOrAskedTutorialSteps(), b.EveryTutorialStep());
                    }},
        ConsoleCase{"TimeScale_One",
                    [](CheatBoot& b, const PlayerData&) { EXPECT_EQ(b.engine->Time().TimeScale(), 1); }},
        ConsoleCase{"TimeScale_Three",
                    [](CheatBoot& b, const PlayerData&) { EXPECT_EQ(b.engine->Time().TimeScale(), 3); }},
        ConsoleCase{"TimeScale_Five",
                    [](CheatBoot& b, const PlayerData&) { EXPECT_EQ(b.engine->Time().TimeScale(), 5); }},
        ConsoleCase{"MaxUpgrades",
                    [](CheatBoot& b, const PlayerData&) {
                        b.ExpectEveryUpgradeAtMax();
                        // Relies on the boot leaving no step finished or asked for, so one found
                        // here would come from the cheat.
                        EXPECT_TRUE(b.FinishedOrAskedTutorialSteps().empty());
                    }},
        ConsoleCase{"ObnulenieMoney",
                    [](CheatBoot& b, const PlayerData&) {
                        // Unlike CheatGetMoney, this action writes the balance at once, so it is
                        // zero before a frame has run.
                        EXPECT_EQ(b.Player().Currency, 0.0);
                        // The empty payment is what makes the money labels show the new amount.
                        EXPECT_EQ(b.MoneyRequests(), std::vector<double>{0});
                    }},
        ConsoleCase{"NextMission",
                    [](CheatBoot& b, const PlayerData& before) {
                        EXPECT_EQ(b.Player().MissionIdx, before.MissionIdx + 1);
                        EXPECT_EQ(b.Runtime().CurrentMissionData,
                                  b.Static().Missions.at(static_cast<size_t>(before.MissionIdx + 1)));
                    }},
        ConsoleCase{"CheatHideUi",
                    [](CheatBoot& b, const PlayerData&) {
                        auto* ui = b.engine->GetScene().FindObjectOfType<GameUI>();
                        ASSERT_NE(ui, nullptr);
                        EXPECT_FALSE(ui->IsUiEnabled());
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheatBoot, ObnulenieMoneyLeavesExactlyZero) {
    // A fractional balance, compared exactly afterwards, would expose a remainder left by
    // rounding.
    Player().Currency = 1234.56;
    ASSERT_TRUE(Console().Run("ObnulenieMoney"));
    EXPECT_EQ(Player().Currency, 0.0);
    // Gives the waiting payment of 0 time to be applied, and the balance must still be exactly
    // zero.
    Frames(2);
    EXPECT_EQ(Player().Currency, 0.0);
}

// The money cheats through the whole route: the request is applied by the currency system in the next
// frame, both money labels count to the new balance, and neither the request nor its event is left behind.
struct MoneyCheatCase {
    // Serves both as the test's name and as the console option to run, so it has to match a
    // registered option.
    const char* Name;
    double Start;
    double End;
};

class CheatMoney : public CheatBoot, public ::testing::WithParamInterface<MoneyCheatCase> {};

TEST_P(CheatMoney, ReachesTheBalanceAndBothLabelsLeavingNoEntity) {
    // The balance to start from, through the labels too; then past the start-up's own short-lived entities
    // (the volume request's delay).
    World().NewEntity().Add<AddCurrencyRequest>().Value = GetParam().Start - Player().Currency;
    // Long enough for the labels to finish counting as well, since the next check needs the
    // settled starting amount.
    Frames(60);
    GameUI& ui = *engine->GetScene().FindObjectOfType<GameUI>();
    engine::ui::Label& gameLabel = *ui.GameScreen->moneyText;
    engine::ui::Label& menuLabel = *ui.MainMenuScreen->moneyText;
    ASSERT_EQ(menuLabel.GetText(), MoneyText::Format(GetParam().Start));
    // Taken only after the start-up entities have gone. If one vanished later, it could hide an
    // entity that the cheat left behind.
    const size_t entities = World().EntityCount();

    ASSERT_TRUE(Console().Run(GetParam().Name));
    // Enough frames for the request to be applied, yet few enough that the labels are still
    // counting. Both halves matter to the checks below.
    Frames(2);
    EXPECT_EQ(Player().Currency, GetParam().End);
    // Counting: on the way from the old balance to the new one.
    for (engine::ui::Label* label : {&gameLabel, &menuLabel}) {
        const double shown = MoneyText::Parse(label->GetText());
        // Taking the smaller and larger of the two balances lets the same strict bounds serve a
        // rising count, 250 to 100250, and a falling one, 1234.56 to 0.
        EXPECT_GT(shown, std::min(GetParam().Start, GetParam().End)) << label->GetObject().Path();
        EXPECT_LT(shown, std::max(GetParam().Start, GetParam().End)) << label->GetObject().Path();
    }
    Frames(30);
    EXPECT_EQ(gameLabel.GetText(), MoneyText::Format(GetParam().End));
    EXPECT_EQ(menuLabel.GetText(), MoneyText::Format(GetParam().End));
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 0u);
    EXPECT_EQ(World().Count<EarnCurrencyEvent>(), 0u);
    // The total catches leftovers of types other than the two counted above.
    EXPECT_EQ(World().EntityCount(), entities);
}

INSTANTIATE_TEST_SUITE_P(Cheats, CheatMoney,
                         ::testing::Values(MoneyCheatCase{"CheatGetMoney", 250, 100250},
                                           MoneyCheatCase{"ObnulenieMoney", 1234.56, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CheatBoot, NextMissionStopsAtTheLastMission) {
    // An empty mission list gives -1 here, which the next check stops before back() is called on
    // it.
    const int last = static_cast<int>(Static().Missions.size()) - 1;
    ASSERT_GE(last, 0);
    // The index and the mission data are moved together, so the cheat starts from a consistent
    // state.
    Player().MissionIdx = last;
    Runtime().CurrentMissionData = Static().Missions.back();
    ASSERT_TRUE(Console().Run("NextMission"));
    EXPECT_EQ(Player().MissionIdx, last);
    EXPECT_EQ(Runtime().CurrentMissionData, Static().Missions.back());
}

TEST_F(CheatBoot, ResetPlayerDataDeletesThePreferencesButNotTheSave) {
    namespace fs = std::filesystem;
    // Writes a save first, so that its survival at the end means something.
    Data().SaveData();
    ASSERT_TRUE(fs::exists(SavePath()));
    // Also creates Preferences itself, which has to exist because an ofstream does not make
    // directories.
    fs::create_directories(folder + "/Preferences/nested");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the cheat runs.
    std::ofstream(folder + "/Preferences/sound.pref") << "1";
    std::ofstream(folder + "/Preferences/nested/kept.pref") << "1";
    std::ofstream(folder + "/outside.pref") << "1";

    ASSERT_TRUE(Console().Run("CheatResetPlayerData"));
    EXPECT_FALSE(fs::exists(folder + "/Preferences/sound.pref"));
    // Deletion covers files lying directly in Preferences and does not descend into its folders.
    EXPECT_TRUE(fs::exists(folder + "/Preferences/nested/kept.pref"));
    EXPECT_TRUE(fs::exists(folder + "/outside.pref"));
    EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(CheatBoot, CheatVerbRunsTheConsoleActionByName) {
    const int level = Player().PlayerLevel;
    auto answer = engine->GetAutomation().Execute("cheat CheatGetHeroLevel");
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE((*answer)["ok"].get<bool>()) << answer->dump();
    EXPECT_EQ((*answer)["cheat"], "CheatGetHeroLevel");
    EXPECT_EQ(Player().PlayerLevel, level + 10);

    // A refused command still yields an answer, with "ok" false and the reason in "error", so the
    // value can be read.
    auto unknown = engine->GetAutomation().Execute("cheat FreeShovels");
    EXPECT_FALSE((*unknown)["ok"].get<bool>());
    EXPECT_EQ((*unknown)["error"], "no console option named 'FreeShovels'");

    auto missing = engine->GetAutomation().Execute("cheat");
    EXPECT_FALSE((*missing)["ok"].get<bool>());
    EXPECT_EQ((*missing)["error"], "missing the cheat's name");

    // The options take no arguments: a count after the name is refused rather than silently ignored.
    auto counted = engine->GetAutomation().Execute("cheat CheatGetHeroLevel 1e308");
    EXPECT_FALSE((*counted)["ok"].get<bool>()) << counted->dump();
    // Still 10 above the start, from the first command alone: the refused one did not run the
    // cheat before answering.
    EXPECT_EQ(Player().PlayerLevel, level + 10);
}

}  // namespace
}  // namespace game
