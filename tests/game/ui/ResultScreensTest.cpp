/*
 * Shows the level-complete and level-failed screens inside the booted game, clicks their buttons
 * and checks what follows in screens, player data, sound, camera and save. ShowComplete and
 * ShowFailed first bring the game into a played level through PlayLevel. A click changes screens
 * and level progress at once, while currency, mission progress and the game state go through
 * requests or events that the next frame applies, so many tests look both before and after
 * Frames(1). The choice of the next level is tested as a plain function, and the last fixture runs
 * the failure screen without the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/core/Random.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SceneData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/progression/CurrencyRequests.h"
#include "game/progression/ProgressionEvents.h"
#include "game/services/CameraService.h"
#include "game/ui/GameplayTestScene.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/results/BoosterRewardPanel.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/results/LevelCompleteScreenSystem.h"
#include "game/ui/results/LevelFailedScreen.h"

namespace game {
namespace {

using Rewards = SerializableDictionary<BoosterType, int>;

// The real game, a couple of frames in, with a level "played": the result screens come up as the level's
// outcome shows them, over the game screen.
class ResultsInGame : public GameBootFixture {
protected:
    // The base class has to boot the game before the scene can be searched. A failed ASSERT in
    // SetUp makes gtest skip the test body, so no test runs with a null ui.
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(2);
        ui = engine->GetScene().FindObjectOfType<GameUI>();
        ASSERT_NE(ui, nullptr);
    }
    PlayerData& Player() { return *Data().PlayerData; }
    const std::vector<engine::AssetRef<LevelData>>& Levels() { return Data().StaticData->Levels; }
    LevelCompleteScreen& Complete() { return *ui->LevelCompleteScreen; }
    LevelFailedScreen& Failed() { return *ui->LevelFailedScreen; }

    /// The level at `levelIdx` spawned and played: its screens up, the state `state`.
    void PlayLevel(int levelIdx, GameStateType state) {
        Player().LevelIdx = levelIdx;
        // The next level is chosen with a look at the last one played, so both indices are set
        // together.
        Runtime().LastLevelIdx = levelIdx;
        ui->MainMenuScreen->SetShowState(false);
        ui->GameScreen->SetShowState(true);
        ui->OneStickControlScreen->SetShowState(true);
        // Gives the booster buttons their content; the payout test reads the stock from the first
        // of them.
        ui->GameScreen->InitBoosterButtons(Data().StaticData->Boosters);
        // Switched off as during a level, so that the tests of the menu buttons can see it being
        // switched on again.
        Data().SceneData->LevelPoint->GetObject().SetActive(false);
        // The state is asked for, not written. The frame below applies the request and uses it up,
        // so the tests that count requests after a click start from zero.
        World().NewEntity().Add<SetGameStateRequest>().NewGameStateType = state;
        Frames(1);
    }
    /// What the level's completion shows: the stars and the level's booster rewards.
    void ShowComplete(int levelIdx, int stars = 3) {
        PlayLevel(levelIdx, GameStateType::LevelComplete);
        // Stars and boosters are filled in by the caller before the screen is shown; the coins are
        // written by the showing itself.
        Complete().UpdateStars(stars);
        Complete().UpdateBoosters(Levels().at(static_cast<size_t>(levelIdx))->RewardBoosters);
        Complete().SetShowState(true);
    }
    void ShowFailed(int levelIdx) {
        // Unlike the complete screen, this one needs nothing filled in before it is shown.
        PlayLevel(levelIdx, GameStateType::GameOver);
        Failed().SetShowState(true);
    }

    std::vector<bool> StarsShown() {
        std::vector<bool> shown;
        // Reads each star's own active flag, so the result does not depend on whether the screen
        // around it is visible.
        for (const auto& star : Complete().stars) {
            shown.push_back(star->ActiveSelf());
        }
        return shown;
    }
    /// The shown reward panels, in order: name, count and sprite as drawn.
    struct ShownReward {
        std::string Name;
        // Kept as text, because the drawn label is compared and not the number behind it.
        std::string Count;
        std::string Sprite;
        // Lets EXPECT_EQ compare whole vectors of rewards, order included.
        bool operator==(const ShownReward&) const = default;
    };
    std::vector<ShownReward> RewardsShown() {
        std::vector<ShownReward> shown;
        for (const auto& panel : Complete().boosterRewardPanels) {
            // Unused panels are only deactivated and may still hold old text, so they are left out
            // here.
            if (panel->GetObject().ActiveSelf()) {
                shown.push_back({panel->boosterNameText->GetText(), panel->amountText->GetText(),
                                 panel->boosterImage->Sprite});
            }
        }
        return shown;
    }
    BoosterData& Booster(BoosterType type) { return *Data().StaticData->BoosterByType.At(type); }
    // Builds the expected panel from the static data, so renaming a booster or changing its sprite
    // there does not break the tests.
    ShownReward Shown(BoosterType type, int count) {
        return {Booster(type).BoosterName, std::to_string(count), Booster(type).Sprite};
    }
    bool Playing(const std::string& clip) {
        for (const auto& voice : engine->Audio().Mixer().PlayingVoices()) {
            // The whole clip name has to match, so "sounds/ost" is not found while only
            // "sounds/ost_menu" plays.
            if (voice.Clip == clip) {
                return true;
            }
        }
        return false;
    }
    float Cutoff(const char* group) {
        float value = 0;
        engine->Audio().Mixer().GetFloat(group, "LowpassCutoff", &value);
        return value;
    }

    // Looked up in SetUp and owned by the scene; the tests only borrow it.
    GameUI* ui = nullptr;
};

TEST_F(ResultsInGame, UpdateStarsShowsTheFirstCountStars) {
    // The expected rows below have three entries each, and a row's index is its star count:
    // expected[2] is {true, true, false}.
    ASSERT_EQ(Complete().stars.size(), 3u);
    const std::vector<std::vector<bool>> expected = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    // Down as well as up: every call starts from no star.
    for (int count : {3, 1, 2, 0, 3}) {
        SCOPED_TRACE(count);
        Complete().UpdateStars(count);
        EXPECT_EQ(StarsShown(), expected[static_cast<size_t>(count)]);
    }
}

TEST_F(ResultsInGame, UpdateBoostersFillsOnePanelPerRewardedBoosterInOrder) {
    using enum BoosterType;
    // The full-row case below needs exactly as many boosters as there are panels.
    ASSERT_EQ(Complete().boosterRewardPanels.size(), 4u);
    struct Case {
        const char* Name;
        Rewards Map;
        std::vector<ShownReward> Shown;
    };
    // The panels follow the order of the pairs in the map, not the order of the enum: Scanner
    // comes before BigShovel in the first case and after it in the third. A pair of count 0 takes
    // no slot, so the speed-up behind it moves to the front.
    const std::vector<Case> cases = {
        {"fewer pairs than panels", {{Scanner, 3}, {BigShovel, 1}}, {Shown(Scanner, 3), Shown(BigShovel, 1)}},
        {"a pair of count 0 shows no panel", {{Dynamite, 0}, {SpeedUp, 2}}, {Shown(SpeedUp, 2)}},
        {"one panel per booster",
         {{BigShovel, 1}, {Dynamite, 2}, {Scanner, 3}, {SpeedUp, 4}},
         {Shown(BigShovel, 1), Shown(Dynamite, 2), Shown(Scanner, 3), Shown(SpeedUp, 4)}},
        {"nothing rewarded after a full row", {}, {}},
    };
    // The cases share one screen and their order matters: the empty map comes last and has to
    // clear the four panels left by the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Complete().UpdateBoosters(c.Map);
        EXPECT_EQ(RewardsShown(), c.Shown);
    }
}

TEST_F(ResultsInGame, ShownRewardPanelsSitEvenlyAboutTheMiddleOfTheirRow) {
    using enum BoosterType;
    // Collects the horizontal positions of the shown panels only, measured from their anchor,
    // where 0 is the middle of the row.
    auto middles = [&] {
        std::vector<float> x;
        for (const auto& panel : Complete().boosterRewardPanels) {
            if (panel->GetObject().ActiveSelf()) {
                x.push_back(panel->GetObject().GetComponent<engine::ui::RectTransform>()->AnchoredPosition.x);
            }
        }
        return x;
    };
    Complete().UpdateBoosters({{Dynamite, 1}});
    EXPECT_EQ(middles(), std::vector<float>{0});
    Complete().UpdateBoosters({{Dynamite, 1}, {Scanner, 1}});
    const std::vector<float> two = middles();
    ASSERT_EQ(two.size(), 2u);
    // Two panels mirror each other about 0, for example -60 and 60.
    EXPECT_FLOAT_EQ(two[0], -two[1]);
    Complete().UpdateBoosters({{BigShovel, 1}, {Dynamite, 1}, {Scanner, 1}, {SpeedUp, 1}});
    const std::vector<float> four = middles();
    ASSERT_EQ(four.size(), 4u);
    // The gap does not shrink when the row fills. If two panels sit at -60 and 60, four sit at
    // -180, -60, 60 and 180, which also keeps the outer pair mirrored.
    EXPECT_FLOAT_EQ(four[1] - four[0], two[1] - two[0]);
    EXPECT_FLOAT_EQ(four[0], -four[3]);
}

TEST_F(ResultsInGame, MoreRewardedBoostersThanPanelsIsAContentError) {
    Rewards five;
    for (int i = 0; i < 5; ++i) {
        // The keys are made from the numbers 0 to 4 because they must differ: five distinct
        // boosters are one more than the four panels.
        five.Set(static_cast<BoosterType>(i), 1);
    }
    // Too many rewards are refused with an exception instead of dropping the extra one unseen.
    EXPECT_THROW(Complete().UpdateBoosters(five), std::invalid_argument);
}

TEST_F(ResultsInGame, ShowingTheCompleteScreenWritesTheCoinsOfTheLevelBeingCompleted) {
    // Two levels in a row on the same screen, so text left over from the first showing would be
    // noticed.
    for (int level : {0, 4}) {
        SCOPED_TRACE(level);
        ShowComplete(level);
        EXPECT_EQ(Complete().rewardMoneyText->GetText(),
                  MoneyText::Format(Levels()[static_cast<size_t>(level)]->RewardCoins));
    }
}

// Both buttons of the complete screen pay what the screen shows and advance to the next level.
struct CompleteButtonCase {
    const char* Name;
    // Picks the button to click and also which requests and which game state are expected
    // afterwards.
    bool NextLevel;
};

class CompleteScreenButtons : public ResultsInGame, public ::testing::WithParamInterface<CompleteButtonCase> {
protected:
    ActionButton& Button() {
        // The field names mislead: getRewardAndGoToTheMainMenu is the button that goes on to the
        // next level, and the other one leads to the menu.
        return GetParam().NextLevel ? *Complete().getRewardAndGoToTheMainMenu
                                    : *Complete().hideScreenAndGoToMainMenuButton;
    }
};

TEST_P(CompleteScreenButtons, PayWhatTheScreenShowsAndAdvance) {
    // Level 5 pays two boosters; the dynamite is rewarded for the first time and unlocks with it.
    Player().Boosters.Set(BoosterType::BigShovel, 2);
    // OpenBoosters is a count of its own beside the stock. Each reward raises both by one: the
    // shovel goes from 2 and 1 to 3 and 2, the dynamite from 0 and 0 to 1 and 1.
    Player().OpenBoosters.Set(BoosterType::BigShovel, 1);
    Player().Boosters.Set(BoosterType::Dynamite, 0);
    Player().OpenBoosters.Set(BoosterType::Dynamite, 0);
    // Deliberately unlike the level index, so that raising it to 8 cannot be confused with the
    // step of LevelIdx from 4 to 5.
    Player().EventLevelIdx = 7;
    Runtime().IsGotLevelUp = true;
    // Comes after the stock is set, so the booster buttons are filled from the old numbers and the
    // change to 3 is visible.
    ShowComplete(4);
    const double money = Player().Currency;
    // The expected pay is read back from the label, which ties the money received to what the
    // player was shown.
    const double shownCoins = MoneyText::Parse(Complete().rewardMoneyText->GetText());
    ASSERT_EQ(RewardsShown(),
              (std::vector<ShownReward>{Shown(BoosterType::BigShovel, 1), Shown(BoosterType::Dynamite, 1)}));

    // Makes any random draw during the click repeat from run to run.
    Random::InitState(5);
    Button().SimulateClick();

    EXPECT_FALSE(Complete().ScreenIsShow());
    // Level 5 is followed by level 6 (the wrap after the last level is NextLevelIdx's).
    EXPECT_EQ(Player().LevelIdx, 5);
    EXPECT_EQ(Player().EventLevelIdx, 8);
    EXPECT_FALSE(Runtime().IsGotLevelUp);
    EXPECT_EQ(Player().Boosters.At(BoosterType::BigShovel), 3);
    EXPECT_EQ(Player().OpenBoosters.At(BoosterType::BigShovel), 2);
    EXPECT_EQ(Player().Boosters.At(BoosterType::Dynamite), 1);
    EXPECT_EQ(Player().OpenBoosters.At(BoosterType::Dynamite), 1);
    // The game screen's booster buttons show the new stock at once.
    EXPECT_EQ(ui->GameScreen->boosterButtons[0]->amountText->GetText(), "3");
    // The coins are still a waiting request at this point; the balance is compared after the next
    // frame.
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 1u);
    // The level counts for the missions, once.
    ASSERT_EQ(World().Count<TaskEvent>(), 1u);
    // Read while the TaskEvent is still waiting, so the frame below must add exactly one to it.
    const int levelsCounted = Player().Tasks[TaskType::CompleteLevel].CurrentValue;
    EXPECT_EQ(World().Count<DespawnLevelRequest>(), 1u);
    // Both routes remove the old level, but only one spawns another. The menu route asks for a new
    // state instead.
    EXPECT_EQ(World().Count<SpawnLevelRequest>(), GetParam().NextLevel ? 1u : 0u);
    EXPECT_EQ(World().Count<SetGameStateRequest>(), GetParam().NextLevel ? 0u : 1u);

    Frames(1);
    EXPECT_EQ(Player().Currency, money + shownCoins);
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 0u);
    EXPECT_EQ(Player().Tasks[TaskType::CompleteLevel].CurrentValue, levelsCounted + 1);
    // The next-level route asked for no state, so after this one frame the game is still in
    // LevelComplete.
    EXPECT_EQ(Runtime().CurrentGameStateType,
              GetParam().NextLevel ? GameStateType::LevelComplete : GameStateType::MainMenu);
}

TEST_P(CompleteScreenButtons, ThePayoutReachesTheSave) {
    ShowComplete(1);
    const double money = Player().Currency;
    // Read after the screen is up and before the click, so the level's single dynamite shows as a
    // difference of one.
    const int dynamite = Player().Boosters.At(BoosterType::Dynamite);
    Button().SimulateClick();
    Frames(1);

    engine::Json player = (*engine->GetAutomation().Execute("get player"))["player"];
    // The level at index 1 pays 200 coins; changing that level's reward means changing this number
    // too.
    EXPECT_EQ(player["Currency"], money + 200);
    EXPECT_EQ(player["LevelIdx"], 2);
    EXPECT_EQ(player["EventLevelIdx"], 1);
    // The pause command comes before the file is read, because the check relies on the save being
    // written by then.
    ASSERT_TRUE((*engine->GetAutomation().Execute("pause"))["ok"].get<bool>());
    const nlohmann::json saved = nlohmann::json::parse(std::ifstream(SavePath()));
    EXPECT_EQ(saved["Currency"], money + 200);
    EXPECT_EQ(saved["LevelIdx"], 2);
    // The stock is saved by the booster's number.
    const auto& keys = saved["Boosters"]["keyData"];
    // Keys and values are stored as two parallel arrays, so the position of the key gives the
    // position of its count: a key found at index 1 has its stock in valueData[1].
    const auto at = std::find(keys.begin(), keys.end(), static_cast<int>(BoosterType::Dynamite));
    ASSERT_NE(at, keys.end()) << saved["Boosters"].dump();
    EXPECT_EQ(saved["Boosters"]["valueData"][at - keys.begin()], dynamite + 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CompleteScreenButtons,
                         ::testing::Values(CompleteButtonCase{"NextLevel", true},
                                           CompleteButtonCase{"MainMenu", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResultsInGame, NextLevelBuildsTheNextLevelBehindTheLoadingCover) {
    ShowComplete(0);
    Complete().getRewardAndGoToTheMainMenu->SimulateClick();
    EXPECT_EQ(Player().LevelIdx, 1);
    // The cover is up right after the click, before any frame has run, so the change of level
    // behind it is not seen.
    EXPECT_TRUE(ui->LoadingScreen->GetObject().ActiveSelf());
    EXPECT_TRUE(ui->GameScreen->ScreenIsShow());
    EXPECT_FALSE(ui->MainMenuScreen->ScreenIsShow());
    // The click sound is looked for only after a frame has passed.
    Frames(1);
    EXPECT_TRUE(Playing("sounds/ui_click"));
}

TEST_F(ResultsInGame, MainMenuButtonLeavesTheLevelForTheMenu) {
    ShowComplete(0);
    // The level's music and its muffled fade-out, still running.
    engine->Audio().Mixer().StopAll();
    auto& tweens = *engine::tween::SceneTweens(ui->GetObject());
    int fadeSteps = 0;
    // Stands in for the muffling at a level's end: each step counts itself and pushes the Music
    // cutoff down to 300. Effects is left alone and so keeps its open value.
    auto fade = [&](float) {
        ++fadeSteps;
        engine->Audio().Mixer().SetFloat("Music", "LowpassCutoff", 300);
    };
    bool completed = false;
    // Five seconds is far longer than the few frames run here, so the tween cannot end by itself.
    // OnComplete sets the flag, which tells a killed tween from one driven to its end.
    Runtime().MusicLowpassTween =
        tweens.To<float>([] { return 1.0f; }, fade, 0.0f, 5.0f).OnComplete([&] { completed = true; });
    Runtime().EffectsLowpassTween = tweens.To<float>([] { return 1.0f; }, fade, 0.0f, 5.0f);
    Frames(2);
    // Proves that the fades really run; otherwise their stopping later would mean nothing.
    ASSERT_GT(fadeSteps, 0);
    // Moves the camera away from the menu, so that finding it on the menu afterwards is the
    // button's doing.
    Entry().GetCameraService()->SetCamera(CameraType::Level, {}, {}, true);
    // The untouched Effects group gives the open cutoff that Music has to return to.
    const float open = Cutoff("Effects");
    ASSERT_GT(open, Cutoff("Music"));

    Complete().hideScreenAndGoToMainMenuButton->SimulateClick();

    EXPECT_TRUE(ui->MainMenuScreen->ScreenIsShow());
    EXPECT_FALSE(ui->GameScreen->ScreenIsShow());
    EXPECT_FALSE(ui->OneStickControlScreen->ScreenIsShow());
    EXPECT_FALSE(ui->LoadingScreen->GetObject().ActiveSelf());
    EXPECT_TRUE(Data().SceneData->LevelPoint->GetObject().ActiveSelf());
    EXPECT_FALSE(Runtime().MusicLowpassTween.IsActive());
    EXPECT_FALSE(Runtime().EffectsLowpassTween.IsActive());
    EXPECT_FALSE(completed) << "killed, not completed";
    EXPECT_EQ(Entry().GetCameraService()->GetCurrentCameraType(), CameraType::Menu);
    EXPECT_EQ(Entry().GetCameraService()->GetCurrentFollowTarget(), Data().SceneData->MenuPoint.Get());
    // The count is kept after the click and must not move in the next two frames. A fade still
    // alive would step again and push the cutoff back to 300.
    const int steps = fadeSteps;
    Frames(2);
    EXPECT_EQ(fadeSteps, steps);
    EXPECT_FLOAT_EQ(Cutoff("Music"), open);
    EXPECT_TRUE(Playing("sounds/ost_menu"));
    EXPECT_FALSE(Playing("sounds/ost"));
    // The menu shows the number of the next level.
    EXPECT_EQ(ui->MainMenuScreen->levelText->GetText(), "2");
}

// The level after the one completed, for lists of every length: next in the list, and past the last one a
// random level from the second to the last that is not the level just played.
TEST(NextLevelIdx, NextInTheListThenARandomOneNeverTheFirstNorTheOneJustPlayed) {
    struct Case {
        const char* Name;
        int LevelIdx;
        int LevelCount;
        int LastLevelIdx;
        // All the values the function may return, and no others: the set of results has to be
        // equal to it.
        std::set<int> Drawn;
    };
    // Past the end the draw runs from index 1 to the last and leaves out LastLevelIdx: with 5
    // levels and last 2 that gives {1, 3, 4}. A last index of -1 leaves out nothing. With two
    // levels the exclusion would leave no candidate, so level 1 repeats, and a single level can
    // only follow itself.
    const Case cases[] = {
        {"the first level", 0, 5, 0, {1}},
        {"the one before the last", 3, 5, 3, {4}},
        {"past the last", 4, 5, 4, {1, 2, 3}},
        {"past the last after a random level", 4, 5, 2, {1, 3, 4}},
        {"never spawned before", 4, 5, -1, {1, 2, 3, 4}},
        {"moved past the end by a cheat", 7, 5, 4, {1, 2, 3}},
        {"three levels", 2, 3, 2, {1}},
        {"two levels: the only one past the first, even again", 1, 2, 1, {1}},
        {"one level", 0, 1, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Seeded anew for each case, so a result does not depend on the cases before it.
        Random::InitState(20240611);
        std::set<int> drawn;
        // At most four values are possible, so 300 draws leave practically no chance that one of
        // them is missed.
        for (int i = 0; i < 300; ++i) {
            drawn.insert(LevelCompleteScreenSystem::NextLevelIdx(c.LevelIdx, c.LevelCount, c.LastLevelIdx));
        }
        EXPECT_EQ(drawn, c.Drawn);
        // One seed, one run.
        Random::InitState(99);
        const int first = LevelCompleteScreenSystem::NextLevelIdx(c.LevelIdx, c.LevelCount, c.LastLevelIdx);
        Random::InitState(99);
        EXPECT_EQ(LevelCompleteScreenSystem::NextLevelIdx(c.LevelIdx, c.LevelCount, c.LastLevelIdx), first);
    }
}

TEST_F(ResultsInGame, TryAgainRebuildsTheSameLevelAndPaysNothing) {
    ShowFailed(2);
    // PlayLevel does not set this counter. It gets a known value here, so that a retry that
    // counted as progress would show.
    Player().EventLevelIdx = 2;
    const double money = Player().Currency;
    Failed().getRewardAndGoToTheMainMenu->SimulateClick();

    EXPECT_FALSE(Failed().ScreenIsShow());
    EXPECT_TRUE(ui->LoadingScreen->GetObject().ActiveSelf());
    EXPECT_EQ(World().Count<DespawnLevelRequest>(), 1u);
    // A retry has its own request, separate from the spawn request used for going on to another
    // level.
    EXPECT_EQ(World().Count<RestartLevelRequest>(), 1u);
    EXPECT_EQ(World().Count<SpawnLevelRequest>(), 0u);
    EXPECT_EQ(World().Count<SetGameStateRequest>(), 0u);
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 0u);
    EXPECT_EQ(Player().LevelIdx, 2);
    EXPECT_EQ(Player().EventLevelIdx, 2);
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::GameOver);
    EXPECT_EQ(Player().Currency, money);
    EXPECT_TRUE(Playing("sounds/ui_click"));
    // ScreenIsShow is false right after the click, but the object is given 30 frames before it has
    // to be inactive.
    Frames(30);
    EXPECT_FALSE(Failed().GetObject().ActiveSelf());
}

TEST_F(ResultsInGame, FailedScreensMenuButtonOffersTheFailedLevelAgain) {
    ShowFailed(2);
    Player().EventLevelIdx = 2;
    engine->Audio().Mixer().StopAll();
    // Muffles the music by hand, as a failed level would leave it; the click has to bring it back
    // level with Effects.
    engine->Audio().Mixer().SetFloat("Music", "LowpassCutoff", 300);
    Entry().GetCameraService()->SetCamera(CameraType::Level, {}, {}, true);
    Failed().hideScreenAndGoToTheMainMenu->SimulateClick();

    EXPECT_FALSE(Failed().ScreenIsShow());
    EXPECT_FALSE(ui->GameScreen->ScreenIsShow());
    EXPECT_FALSE(ui->OneStickControlScreen->ScreenIsShow());
    EXPECT_TRUE(ui->MainMenuScreen->ScreenIsShow());
    EXPECT_TRUE(Data().SceneData->LevelPoint->GetObject().ActiveSelf());
    EXPECT_EQ(World().Count<DespawnLevelRequest>(), 1u);
    EXPECT_EQ(World().Count<RestartLevelRequest>(), 0u);
    EXPECT_EQ(World().Count<AddCurrencyRequest>(), 0u);
    EXPECT_EQ(Entry().GetCameraService()->GetCurrentCameraType(), CameraType::Menu);
    EXPECT_FLOAT_EQ(Cutoff("Music"), Cutoff("Effects"));
    EXPECT_EQ(Player().LevelIdx, 2);
    EXPECT_EQ(Player().EventLevelIdx, 2);
    // The label counts from one, so the unchanged index 2 reads "3": the menu offers the level
    // that was failed.
    EXPECT_EQ(ui->MainMenuScreen->levelText->GetText(), "3");
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::MainMenu);
    EXPECT_TRUE(Playing("sounds/ost_menu"));
}

TEST_F(ResultsInGame, ScreensQueryReportsStarsAndRewardSlots) {
    // The level at index 2 with two stars; it rewards one kind of booster, so the second reward
    // slot must be reported as inactive.
    ShowComplete(2, 2);
    Frames(1);
    const engine::Json screens = (*engine->GetAutomation().Execute("get screens"))["screens"];
    // The screens are searched by name, so their order in the answer does not matter.
    auto complete = std::find_if(screens.begin(), screens.end(),
                                 [](const auto& s) { return s["name"] == "LevelCompleteScreen"; });
    ASSERT_NE(complete, screens.end());
    const engine::Json& images = (*complete)["images"];
    EXPECT_EQ(images["Panel/Stars/Star1/Fill"]["active"], true);
    EXPECT_EQ(images["Panel/Stars/Star2/Fill"]["active"], true);
    // Only the fill is switched off for a star not earned; its parent, the empty star, is reported
    // separately.
    EXPECT_EQ(images["Panel/Stars/Star3/Fill"]["active"], false);
    EXPECT_EQ(images["Panel/Stars/Star3"]["active"], true) << "the empty star stays";
    EXPECT_EQ(images["Panel/BoosterRewards/Reward1/Icon"]["active"], true);
    EXPECT_EQ(images["Panel/BoosterRewards/Reward1/Icon"]["sprite"], Booster(BoosterType::Scanner).Sprite);
    EXPECT_EQ(images["Panel/BoosterRewards/Reward2/Icon"]["active"], false);
    // The 250 coins are the reward of the level at index 2 and have to follow that level's data.
    EXPECT_EQ((*complete)["texts"]["Panel/Coins/RewardText"], "250");
    EXPECT_EQ((*complete)["buttons"]["Panel/NextLevelButton"]["active"], true);
    EXPECT_EQ((*complete)["buttons"]["Panel/NextLevelButton"]["interactable"], true);
    // A hidden screen still tells what it would show.
    auto failed = std::find_if(screens.begin(), screens.end(),
                               [](const auto& s) { return s["name"] == "LevelFailedScreen"; });
    ASSERT_NE(failed, screens.end());
    EXPECT_EQ((*failed)["active"], false);
    EXPECT_EQ((*failed)["buttons"]["Panel/TryAgainButton"]["active"], true);
    EXPECT_EQ((*failed)["images"]["Panel/Clock"]["active"], true);
}

TEST_F(ResultsInGame, TheResultButtonsAreTappableThroughTheAutomationRoute) {
    ShowFailed(1);
    // The taps go through the automation command and not SimulateClick, so the screen gets time to
    // settle first.
    Frames(30);
    engine::Json answer =
        *engine->GetAutomation().Execute("tap GameUI/LevelFailedScreen/Panel/TryAgainButton");
    // An answer without an "ok" field counts as success; only an explicit false fails, and then
    // the answer is printed.
    EXPECT_NE(answer.value("ok", true), false) << answer.dump();
    Frames(1);
    EXPECT_FALSE(Failed().ScreenIsShow());
    EXPECT_EQ(World().Count<RestartLevelRequest>(), 1u);
    // The level set-up takes the loading cover away.
    ui->LoadingScreen->GetObject().SetActive(false);

    // Starts the second half in the same game. Level index 1 is completed here, so the menu button
    // must leave the player at 2.
    ShowComplete(1);
    Frames(30);
    answer = *engine->GetAutomation().Execute("tap GameUI/LevelCompleteScreen/Panel/MenuButton");
    EXPECT_NE(answer.value("ok", true), false) << answer.dump();
    Frames(1);
    EXPECT_EQ(Player().LevelIdx, 2);
    EXPECT_TRUE(ui->MainMenuScreen->ScreenIsShow());
}

// The failure screen alone, without its system: either button still hides it after raising its event.
class FailedScreenAlone : public testing::GameplayTestScene {
protected:
    // The screen's template has to be loaded before MakeScreen can build from it, and no other
    // document is loaded here.
    FailedScreenAlone() {
        engine->GetAssets().LoadDocuments(
            {engine::testing_support::ShippedDocument("templates/ui/screens/level_failed")});
    }
};

TEST_F(FailedScreenAlone, EitherButtonHidesTheScreenWithOrWithoutHandlers) {
    LevelFailedScreen& screen = MakeScreen<LevelFailedScreen>("level_failed");
    int tryAgain = 0, menu = 0;
    // The pass without handlers comes first, since the handlers added in the second pass stay
    // subscribed. It shows that a click hides the screen even when nobody listens.
    for (bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed);
        if (subscribed) {
            screen.GetRewardAndGoToNextLevelButtonTap.Add([&] { ++tryAgain; });
            screen.HideScreenAndGoToMainMenu.Add([&] { ++menu; });
        }
        for (ActionButton* button :
             {screen.getRewardAndGoToTheMainMenu.Get(), screen.hideScreenAndGoToTheMainMenu.Get()}) {
            // The previous button has hidden the screen, so it is shown again for each click.
            screen.SetShowState(true);
            button->SimulateClick();
            EXPECT_FALSE(screen.ScreenIsShow());
            Frames(30);
            EXPECT_FALSE(screen.GetObject().ActiveSelf());
        }
    }
    // Each event is raised once with a handler attached, by its own button. A 2 would mean that a
    // button raised both events or raised its own twice.
    EXPECT_EQ(tryAgain, 1);
    EXPECT_EQ(menu, 1);
}

}  // namespace
}  // namespace game
