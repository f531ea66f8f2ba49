/*
 * Drives screens through the shipped show/hide controller and checks when their objects, flags and
 * events change. Time passes only where a test calls Frames, in steps of 1/60 s, so a check placed
 * straight after a call sees what that call did by itself. The first group of tests works on one
 * screen made by hand. The second builds a small tree of screens under a GameUI, whose Init has to
 * run before the toggles and the calls by tutorial step are tried.
 */
#include <gtest/gtest.h>

#include "FrameworkTestScene.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/TutorialBaseScreen.h"

namespace game {
namespace {

using testing::CountingScreen;

// An empty subclass: it gives these tests a suite name of their own, while set-up and helpers stay
// in FrameworkScene.
class ScreenStates : public testing::FrameworkScene {};

// Frames enough for any show or hide of the shipped controller to settle (it takes well under 0.5 s).
constexpr int kSettle = 40;

TEST_F(ScreenStates, ShowActivatesAndHideDeactivatesOnceTheHideStateIsReached) {
    CountingScreen& screen = MakeScreen("Screen");
    // MakeScreen leaves the object active, so it is switched off here; otherwise the check after
    // the show would pass without the show activating anything.
    screen.GetObject().SetActive(false);

    screen.SetShowState(true);
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    EXPECT_TRUE(screen.ScreenIsShow());
    Frames(kSettle);
    EXPECT_EQ(screen.Animator->CurrentStateName(), "Show");

    // The flag and the animator's bool drop within this call, while the object stays active until
    // the hide has played. Code that asks whether a screen is shown must therefore not go by
    // ActiveSelf.
    screen.SetShowState(false);
    EXPECT_FALSE(screen.ScreenIsShow());
    EXPECT_FALSE(screen.Animator->GetBool(UIElement::IsShow));
    // Still on screen while the hide plays.
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    Frames(1);
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    Frames(kSettle);
    EXPECT_FALSE(screen.GetObject().ActiveSelf());
}

TEST_F(ScreenStates, ShowingAgainWhileHidingKeepsTheScreenForGood) {
    CountingScreen& screen = MakeScreen("Screen");
    screen.SetShowState(true);
    Frames(kSettle);

    screen.SetShowState(false);
    Frames(1);
    screen.SetShowState(true);
    // Three settle spans are 120 frames, or 2 s: long enough for a wait left over from the
    // interrupted hide to run out and switch the object off, if the show had not ended it.
    Frames(3 * kSettle);

    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    EXPECT_TRUE(screen.ScreenIsShow());
    EXPECT_EQ(screen.Animator->CurrentStateName(), "Show");
}

// The last moment of a hide: the controller has reached "Hide" and the wait is in its final frame. A show
// then (a player tapping "Next level" the frame the completion screen comes up hides and shows the game
// screen so) must keep the screen; it used to be switched off a frame later, the level's HUD gone for good.
TEST_F(ScreenStates, ShowingAgainInTheHidesLastFrameKeepsTheScreen) {
    CountingScreen& screen = MakeScreen("Screen");
    screen.SetShowState(true);
    Frames(kSettle);

    screen.SetShowState(false);
    int frames = 0;
    // Steps frame by frame rather than by a fixed count, because the case depends on the exact
    // frame in which the transition into "Hide" is over. The counter fails the test on reaching
    // 120, so at most 119 frames are run.
    while (!(screen.Animator->CurrentStateName() == "Hide" && !screen.Animator->IsInTransition(0))) {
        ASSERT_LT(++frames, 3 * kSettle) << "the hide never ends";
        Frames(1);
    }
    // If the object were already inactive, the show below would start from a finished hide and the
    // overlap would go untested.
    ASSERT_TRUE(screen.GetObject().ActiveSelf()) << "the wait has not come round to the Hide state yet";
    screen.SetShowState(true);
    Frames(3 * kSettle);

    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    EXPECT_TRUE(screen.ScreenIsShow());
    EXPECT_EQ(screen.Animator->CurrentStateName(), "Show");
}

TEST_F(ScreenStates, HidingUnderAnInactiveParentLeavesTheScreensOwnFlag) {
    engine::SceneObject& parent = Scene().CreateObject("Parent");
    CountingScreen& screen = MakeScreen("Screen", &parent);
    screen.SetShowState(true);
    Frames(kSettle);
    // ActiveSelf is the object's own flag, so it stays true under an inactive parent. The hide
    // that follows still clears the shown flag and the animator's bool, but the object is not
    // switched off.
    parent.SetActive(false);

    screen.SetShowState(false);
    Frames(kSettle);

    EXPECT_TRUE(screen.GetObject().ActiveSelf());
    EXPECT_FALSE(screen.ScreenIsShow());
    EXPECT_FALSE(screen.Animator->GetBool(UIElement::IsShow));
}

TEST_F(ScreenStates, ShowingAShownScreenRaisesShowScreenAgain) {
    CountingScreen& screen = MakeScreen("Screen");
    // The counters subscribe in ManualStart, which Init brings about; without it Shows and Hides
    // would stay 0.
    screen.Init();

    screen.SetShowState(true);
    Frames(kSettle);
    screen.SetShowState(true);
    Frames(kSettle);

    EXPECT_EQ(screen.Shows, 2);
    EXPECT_EQ(screen.Hides, 0);
    EXPECT_TRUE(screen.ScreenIsShow());
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
}

TEST_F(ScreenStates, EventsWithoutAChangeOfVisibility) {
    CountingScreen& screen = MakeScreen("Screen");
    screen.Init();
    // Called directly, the two event methods reach the subscribers but leave the state alone: the
    // object is still active from its creation and the screen still counts as not shown.
    screen.OnShowScreen();
    screen.OnHideScreen();
    EXPECT_EQ(screen.Shows, 1);
    EXPECT_EQ(screen.Hides, 1);
    EXPECT_FALSE(screen.ScreenIsShow());
    EXPECT_TRUE(screen.GetObject().ActiveSelf());
}

// Builds the tree First, Second, Group with Nested below it, then Hint, under the GameUI object.
// The order of creation matters, since the Init test checks the screens by index.
class GameUITest : public testing::FrameworkScene {
protected:
    void SetUp() override {
        FrameworkScene::SetUp();
        root = &Scene().CreateObject("GameUI");
        ui = &root->AddComponent<GameUI>();
        data = &Scene().CreateObject("SharedData").AddComponent<SharedData>();
        first = &MakeScreen("First", root);
        // A screen that starts inactive, and one nested below a plain child.
        second = &MakeScreen("Second", root);
        second->GetObject().SetActive(false);
        engine::SceneObject& group = Scene().CreateObject("Group", root);
        nested = &MakeScreen("Nested", &group);
        tutorial = &MakeScreen<TutorialBaseScreen>("Hint", root);
        // DigIt is the one step given a screen, which leaves Movement and Booster free to stand
        // for steps without one.
        ui->TutorialsScreens.Set(TutorialStep::DigIt, engine::Ref<TutorialBaseScreen>(tutorial));
    }

    // Plain pointers that own nothing, filled in by SetUp for each test.
    engine::SceneObject* root = nullptr;
    GameUI* ui = nullptr;
    SharedData* data = nullptr;
    CountingScreen* first = nullptr;
    CountingScreen* second = nullptr;
    CountingScreen* nested = nullptr;
    TutorialBaseScreen* tutorial = nullptr;
};

TEST_F(GameUITest, InitSetsUpEveryScreenOnceInSceneOrderAndLeavesThemHidden) {
    // Shown before Init, so that the checks below prove Init resets a visible screen and not just
    // that screens begin hidden.
    first->SetShowState(true);

    ui->Init(*data);

    // The order is depth first: Nested comes before Hint although it lies one level deeper. Going
    // level by level would swap the last two. Second is listed although its object was inactive.
    ASSERT_EQ(ui->Screens().size(), 4u);
    EXPECT_EQ(ui->Screens()[0].Get(), first);
    EXPECT_EQ(ui->Screens()[1].Get(), second);
    EXPECT_EQ(ui->Screens()[2].Get(), nested);
    EXPECT_EQ(ui->Screens()[3].Get(), tutorial);
    for (CountingScreen* screen : {first, second, nested}) {
        SCOPED_TRACE(screen->GetObject().Name());
        EXPECT_EQ(screen->ManualStarts, 1);
        EXPECT_EQ(screen->Data.Get(), data);
        EXPECT_FALSE(screen->GetObject().ActiveSelf());
        EXPECT_FALSE(screen->ScreenIsShow());
    }
    // The screen that was inactive got its controller on the activation Init gave it.
    EXPECT_TRUE(second->Animator);
    EXPECT_TRUE(ui->IsUiEnabled());
}

TEST_F(GameUITest, TwoHideAllTogglesReactivateEveryScreenWithoutEvents) {
    ui->Init(*data);
    first->SetShowState(true);
    Frames(kSettle);
    // Kept for comparison, as the toggles must add no show event whatever the count is by now.
    int shows = first->Shows;

    ui->TriggerShowStateAllScreen();
    EXPECT_FALSE(ui->IsUiEnabled());
    EXPECT_FALSE(first->GetObject().ActiveSelf());
    // Switching back on activates each screen's object, even those of Second and Nested, which
    // were not shown before. Their shown flag stays false, so after this active and shown are
    // different things.
    ui->TriggerShowStateAllScreen();

    EXPECT_TRUE(ui->IsUiEnabled());
    for (CountingScreen* screen : {first, second, nested}) {
        SCOPED_TRACE(screen->GetObject().Name());
        EXPECT_TRUE(screen->GetObject().ActiveSelf());
        EXPECT_EQ(screen->Hides, 0);
    }
    EXPECT_EQ(first->Shows, shows);
    EXPECT_TRUE(first->ScreenIsShow());
    EXPECT_FALSE(second->ScreenIsShow());
}

TEST_F(GameUITest, TutorialScreensByStepIgnoreStepsWithoutOne) {
    ui->Init(*data);

    ui->ShowTutorialScreen(TutorialStep::Movement);
    EXPECT_FALSE(tutorial->ScreenIsShow());
    ui->ShowTutorialScreen(TutorialStep::DigIt);
    EXPECT_TRUE(tutorial->ScreenIsShow());
    EXPECT_TRUE(tutorial->GetObject().ActiveSelf());
    // Hiding a step without a screen must not fall back on the one that is up.
    ui->HideTutorialScreen(TutorialStep::Booster);
    EXPECT_TRUE(tutorial->ScreenIsShow());
    ui->HideTutorialScreen(TutorialStep::DigIt);
    EXPECT_FALSE(tutorial->ScreenIsShow());
}

TEST_F(GameUITest, WorldUiToggleSwitchesTheRegisteredLabelsOnly) {
    ui->Init(*data);
    engine::SceneObject& a = Scene().CreateObject("LabelA");
    engine::SceneObject& b = Scene().CreateObject("LabelB");
    engine::SceneObject& removed = Scene().CreateObject("Removed");
    ui->AddScreenToWorldUiScreens(a);
    ui->AddScreenToWorldUiScreens(removed);
    ui->AddScreenToWorldUiScreens(b);
    // Removed from between the two others, so the toggles below also show that both neighbours are
    // still registered.
    ui->RemoveScreenToWorldUiScreens(removed);
    ASSERT_EQ(ui->WorldUiScreens().size(), 2u);

    // Starts switched off, so the first toggle turns them on.
    a.SetActive(false);
    ui->TriggerShowStateAllWorldUiScreen();
    EXPECT_TRUE(ui->IsWorldUiEnabled());
    EXPECT_TRUE(a.ActiveSelf());
    ui->TriggerShowStateAllWorldUiScreen();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    // This object was active from the start, so only the second toggle, the one switching off,
    // could have revealed that it was still registered.
    EXPECT_TRUE(removed.ActiveSelf());
}

}  // namespace
}  // namespace game
